// The main window's last words: the unload's three lines come whole also when
// the window closes in the middle of an announcement, nothing is said after
// them, and a session that ends says what is left at once. And the two text
// boxes: Enter takes the text as it stands at that Enter.

#include <algorithm>

#include "ConsoleFixture.h"
#include "styling/Phrases.h"

namespace qv::test {
namespace {

struct LastWords : ConsoleFixture {
  LastWords() { console.OnUnloaded([this] { driver.log.push_back("end"); }); }

  std::vector<std::string> UnloadLines() {
    return StyledAll({phrases::kBanner,
                      std::string("    ") + phrases::kFrameOpen + "Unloaded By: Oper" + phrases::kFrameClose,
                      std::string("    ") + phrases::kFrameOpen + "Unloaded At: 9:05 PM" + phrases::kFrameClose});
  }
  // The lines said from the first unload line on.
  std::vector<std::string> FromUnload() {
    const auto first = std::find(driver.said.begin(), driver.said.end(), Styled(phrases::kBanner));
    return {first, driver.said.end()};
  }
};

// While the advertisement's first line goes out, a pending command and the
// window's close come in (as a tick, a click and a WM_CLOSE would, from the
// pumps inside the announcement).
TEST_F(LastWords, CloseDuringAnAnnouncementSaysAllThreeLinesAndNothingAfter) {
  struct Case {
    const char* what;
    std::function<void(Console&)> close;
  };
  const Case cases[] = {
      {"close message from outside", [](Console& c) { c.Form_Unload(); }},
      {"close area", [](Console& c) { c.Label11_Click(); }},
      {"Exit area", [](Console& c) { c.Image7_Click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleWorld world;
    auto& [s, d, a, w, st, longTime, con] = world;
    w.onClose = [&] { con.Form_Unload(); };
    con.OnUnloaded([&] { d.log.push_back("end"); });
    con.Form_Load();
    int says = 0;
    d.onSay = [&](std::string_view) {
      ++says;
      if (says == 1) c.close(con);
      // A command held back during the last unload line.
      if (says == 4) con.Command1_Click();
    };
    con.ad_Click();
    ASSERT_GE(d.said.size(), 4u);
    // The advertisement's first line, then the unload, then nothing.
    const std::vector<std::string> after(d.said.begin() + 1, d.said.end());
    EXPECT_EQ(after, UnloadLines());
    ASSERT_FALSE(d.log.empty());
    EXPECT_EQ(d.log.back(), "end");
    EXPECT_EQ(st.Find("Quorvane", "server", "mail"), "new");
    // After the end nothing more is said, whatever is clicked.
    con.ad_Click();
    con.Command1_Click();
    EXPECT_EQ(d.said.size(), 4u);
  }
}

TEST_F(LastWords, SessionEndingInTheMiddleOfAnAnnouncementSaysTheRestAtOnce) {
  console.Form_Load();
  console.newmail_Click();
  int says = 0;
  driver.onSay = [&](std::string_view) {
    if (++says == 1) console.SessionEnding();
  };
  console.incoming_Click();
  console.ad_Click();
  // The first advertisement line is under way when the session ends: the
  // choice is stored and the unload lines go out before it returns.
  EXPECT_EQ(settings.Find("Quorvane", "server", "mail"), "flash");
  ASSERT_EQ(driver.said.size(), 4u);
  EXPECT_EQ(FromUnload(), UnloadLines());
  EXPECT_EQ(driver.log.back(), "end");
  // The window's own unload afterwards finds nothing left to do.
  console.Form_Unload();
  EXPECT_EQ(driver.said.size(), 4u);
}

TEST_F(LastWords, SessionEndingGoesOnFromAnUnloadUnderWay) {
  console.Form_Load();
  int says = 0;
  driver.onSay = [&](std::string_view) {
    if (++says == 2) console.SessionEnding();
  };
  console.Form_Unload();
  EXPECT_EQ(driver.said, UnloadLines());
}

TEST_F(LastWords, SessionEndingBeforeTheWindowLoadedStoresNothing) {
  settings.Write("Quorvane", "server", "mail", "flash");
  console.SessionEnding();
  EXPECT_EQ(settings.Find("Quorvane", "server", "mail"), "flash");
  EXPECT_TRUE(driver.said.empty());
}

// Enter while an announcement goes out: the command waits for its end, and
// the operator types on meanwhile.
TEST_F(LastWords, EnterTakesTheTextAsItStoodAtThatEnter) {
  struct Case {
    const char* what;
    bool banBox;
    std::string atEnter, typedOn;
    std::string boxAfter;
  };
  const Case cases[] = {
      {"ban box", true, "Bob", "Bobby", "Bobby"},
      {"ban box, nothing typed on", true, "Bob", "Bob", ""},
      {"operator line box", false, "hi all", "hi all, again", "hi all, again"},
      {"operator line box, emptied meanwhile", false, "hi", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleWorld world;
    auto& [s, d, a, w, st, longTime, con] = world;
    std::string& box = c.banBox ? w.banBox : w.chatBox;
    bool entered = false;
    d.onSay = [&](std::string_view) {
      if (entered) return;
      entered = true;
      box = c.atEnter;
      if (c.banBox)
        con.RichText1_KeyPress(13);
      else
        con.Chat_KeyPress(13);
      box = c.typedOn;
    };
    con.Command1_Click();
    ASSERT_EQ(d.said.size(), 2u);
    if (c.banBox) {
      EXPECT_EQ(s.List5.Entries(), (std::vector<std::string>{c.atEnter}));
      EXPECT_EQ(d.said[1], Styled(std::string(phrases::kReplyPrefix) + c.atEnter + phrases::kBannedTail));
    } else {
      EXPECT_EQ(d.said[1], c.atEnter);
    }
    EXPECT_EQ(box, c.boxAfter);
  }
}

}  // namespace
}  // namespace qv::test
