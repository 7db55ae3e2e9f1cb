// The main window's load and unload, the stored mailbox choice, and the text
// rules they use.

#include "ConsoleFixture.h"
#include "console/SoundPath.h"
#include "console/TimeText.h"
#include "styling/Phrases.h"

namespace qv::test {
namespace {

using LoadUnload = ConsoleFixture;

// The stored text is matched exactly, letter case and blanks included: "Flash" and "new " mark
// neither menu item. With nothing stored at all, the load falls back to new mail. The unload
// writes back from the marks, not from the text that was read, so an unknown text does not survive
// a run.
TEST_F(LoadUnload, StoredChoiceMarksTheMenu) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    bool newmail, incoming;
    std::string writtenBack;
  };
  const Case cases[] = {
      {nullptr, true, false, "new"}, {"new", true, false, "new"},  {"flash", false, true, "flash"},
      {"Flash", false, false, ""},   {"new ", false, false, ""},   {"", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
    // Each case has its own state and store, so what one case writes at its unload cannot mark the
    // menu of the next.
    ServerState s;
    RecordingDriver d;
    Announcer a{d};
    RecordingWindow w;
    InMemorySettingsStore st;
    if (c.stored) st.Write("Quorvane", "server", "mail", c.stored);
    Console con{{s, d, a, w, st, [] { return std::string("9:05:07 PM"); }}};
    con.Form_Load();
    EXPECT_EQ(s.newmailChecked, c.newmail);
    EXPECT_EQ(s.incomingChecked, c.incoming);
    EXPECT_EQ(s.Text15, "Oper");
    EXPECT_EQ(d.log, (std::vector<std::string>{"top:77"}));
    con.Form_Unload();
    EXPECT_EQ(st.Find("Quorvane", "server", "mail"), c.writtenBack);
  }
}

TEST_F(LoadUnload, ChoiceMadeInTheRunIsStoredAndReadBack) {
  console.Form_Load();
  console.incoming_Click();
  // Closing the window instead of calling Form_Unload also covers the way from the close to the
  // stored choice.
  window.Close();
  EXPECT_EQ(settings.Find("Quorvane", "server", "mail"), "flash");

  // The second console shares only the store, driver and window with the first. Its ServerState is
  // new, so the incoming mark can have come from nowhere but the stored "flash". It is only
  // loaded, and gets {} in place of a clock.
  ServerState next;
  Announcer nextAnnouncer{driver};
  Console again{{next, driver, nextAnnouncer, window, settings, {}}};
  again.Form_Load();
  EXPECT_TRUE(next.incomingChecked);
  EXPECT_FALSE(next.newmailChecked);
}

TEST_F(LoadUnload, UnloadSaysThreeLinesOnceWhateverClosesTheWindow) {
  longTime = "11:30:00 AM";
  driver.signedOnName = "abc";
  console.Label11_Click();
  console.Image7_Click();  // the window is gone: no second unload
  console.Form_Unload();
  EXPECT_EQ(driver.said,
            StyledAll({phrases::kBanner,
                       std::string("    ") + phrases::kFrameOpen + "Unloaded By: abc" + phrases::kFrameClose,
                       std::string("    ") + phrases::kFrameOpen + "Unloaded At: 11:30 AM" +
                           phrases::kFrameClose}));
}

TEST_F(LoadUnload, NoClientGivesEmptyNameInTheUnloadLine) {
  driver.signedOnName = "";
  console.Form_Unload();
  ASSERT_EQ(driver.said.size(), 3u);
  EXPECT_EQ(driver.said[1],
            Styled(std::string("    ") + phrases::kFrameOpen + "Unloaded By: " + phrases::kFrameClose));
}

TEST(ShortTimeText, CutsSixAndKeepsTheSuffix) {
  // The last six characters are cut, then a blank and the last two characters of the input are
  // added. "9:05:07 PM" leaves "9:05" and gains " PM"; "21:05:07" leaves "21" and gains " 07".
  // With fewer than six characters nothing is left before the blank, so "12345" gives " 45".
  const std::pair<const char*, const char*> cases[] = {
      {"9:05:07 PM", "9:05 PM"}, {"11:30:00 AM", "11:30 AM"}, {"21:05:07", "21 07"},
      {"12345", " 45"},          {"", " "},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ShortTimeText(in), out) << in;
}

TEST(LongTimeText, TwelveHourClock) {
  // Seconds wrap at the day in both directions: 90000 is 3600 into the next day, and -1 is the
  // last second of the day before. Hours 0 and 12 both show as 12, and only minutes and seconds
  // are padded, so 307 seconds past 21:00 read 9:05:07 PM.
  const std::pair<long long, const char*> cases[] = {
      {0, "12:00:00 AM"},         {59, "12:00:59 AM"},         {9 * 3600 + 5 * 60 + 7, "9:05:07 AM"},
      {12 * 3600, "12:00:00 PM"}, {21 * 3600 + 307, "9:05:07 PM"}, {86400 + 3600, "1:00:00 AM"},
      {-1, "11:59:59 PM"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(LongTimeText(seconds), text) << seconds;
}

TEST(ParseLongTime, AcceptsOnlyTheLongFormat) {
  const std::pair<const char*, long long> good[] = {
      {"9:05:07 PM", 21 * 3600 + 307}, {"12:00:00 AM", 0}, {"12:30:00 PM", 12 * 3600 + 1800}, {"01:02:03 AM", 3723}};
  for (const auto& [text, seconds] : good) {
    // Starting at -1 shows that midnight's 0 was really written by the parser.
    long long parsed = -1;
    EXPECT_TRUE(ParseLongTime(text, parsed)) << text;
    EXPECT_EQ(parsed, seconds) << text;
  }
  // The hour must be 1 to 12 and may have one or two digits; minutes need two digits and stay
  // below 60. One blank and capital AM or PM must end the text, with nothing before or after it.
  for (const char* bad : {"", "9:05 PM", "13:00:00 PM", "0:00:00 AM", "9:60:00 AM", "9:05:07 pm",
                          "9:05:07PM", "9:05:07 PM ", "9:5:07 PM", "x9:05:07 PM"}) {
    long long parsed = 0;
    EXPECT_FALSE(ParseLongTime(bad, parsed)) << bad;
  }
}

TEST(ClickSoundPath, OneBackslashBeforeTheName) {
  // A backslash is added only when the folder does not end in one. Those already there are kept,
  // so a folder ending in two still has two before the name.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Server", "C:\\Server\\Quorv1"}, {"C:\\", "C:\\Quorv1"}, {"", "\\Quorv1"},
      {"C:\\a\\\\", "C:\\a\\\\Quorv1"},
  };
  for (const auto& [folder, path] : cases) EXPECT_EQ(ClickSoundPath(folder), path) << folder;
}

}  // namespace
}  // namespace qv::test
