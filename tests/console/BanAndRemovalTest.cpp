// The ban entry box and the double-click removals.

#include "ConsoleFixture.h"
#include "styling/Phrases.h"

namespace qv::test {
namespace {

using BanBox = ConsoleFixture;

// Plays the part of the text box: a character goes in only when the handler returns true. The loop
// variable is unsigned so that accented letters arrive as codes above 127 and not as negative
// numbers.
void TypeAndEnter(Console& console, RecordingWindow& window, const std::string& text) {
  for (unsigned char c : text)
    if (console.RichText1_KeyPress(c)) window.banBox += static_cast<char>(c);
  EXPECT_FALSE(console.RichText1_KeyPress(13));  // Enter never reaches the box
}

// Builds the announcement before styling; a comparison with what was said has to put it through
// Styled first.
std::string BannedLine(const std::string& name) {
  return std::string(phrases::kReplyPrefix) + name + phrases::kBannedTail;
}

struct BanCase {
  const char* what;
  std::vector<std::string> typed;      // each typed then Enter
  std::vector<std::string> banList;    // List5 afterwards
  std::string banText;                 // Text10 afterwards
  std::vector<std::string> announced;  // unstyled texts said
};

// A name counts as banned already if it differs only in letter case or blanks, and is then neither
// added nor announced. The first spelling is stored as typed, so "Bob " keeps its blank. In the
// ban text every name has a blank before it and a comma after it.
TEST_F(BanBox, Table) {
  const BanCase cases[] = {
      {"two names", {"abc", "xyz"}, {"abc", "xyz"}, " abc, xyz,", {BannedLine("abc"), BannedLine("xyz")}},
      {"same name in other case and with blanks", {"abc", " ABC "}, {"abc"}, " abc,", {BannedLine("abc")}},
      {"trailing blank is kept", {"Bob "}, {"Bob "}, " Bob ,", {BannedLine("Bob ")}},
      {"empty box bans the empty name once", {"", ""}, {""}, " ,", {BannedLine("")}},
      {"accented letters compare without case", {"\xC9ric", "\xE9RIC"}, {"\xC9ric"}, " \xC9ric,",
       {BannedLine("\xC9ric")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleWorld world;
    // Binds the members of ConsoleWorld by position, so the names must match their number and
    // order there.
    auto& [s, d, a, w, st, longTime, con] = world;
    for (const auto& name : c.typed) {
      TypeAndEnter(con, w, name);
      EXPECT_EQ(w.banBox, "");
    }
    EXPECT_EQ(s.List5.Entries(), c.banList);
    EXPECT_EQ(s.Text10, c.banText);
    EXPECT_EQ(Counter(s.List5), std::to_string(c.banList.size()));
    std::vector<std::string> expected;
    for (const auto& text : c.announced) expected.push_back(Styled(text));
    EXPECT_EQ(d.said, expected);
  }
}

TEST_F(BanBox, BanTextFollowsOnlyAfterTheAnnouncement) {
  std::string banTextDuringSay;
  std::vector<std::string> listDuringSay;
  // Runs inside the console's call to the driver and so sees the state halfway through the
  // handler: the list already has the name, the ban text does not yet.
  driver.onSay = [&](std::string_view) {
    banTextDuringSay = state.Text10;
    listDuringSay = state.List5.Entries();
  };
  window.banBox = "abc";
  console.RichText1_KeyPress(13);
  EXPECT_EQ(listDuringSay, (std::vector<std::string>{"abc"}));
  EXPECT_EQ(banTextDuringSay, "");
  EXPECT_EQ(state.Text10, " abc,");
}

TEST_F(BanBox, OtherCharactersAreLeftToTheBox) {
  EXPECT_TRUE(console.RichText1_KeyPress('a'));
  EXPECT_TRUE(console.Chat_KeyPress('a'));
  EXPECT_TRUE(driver.log.empty());
  EXPECT_TRUE(state.List5.Empty());
}

// Handler and list are member pointers, so one loop serves all three queues. Each row must pair a
// handler with the list it works on.
struct RemoveCase {
  const char* what;
  void (Console::*handler)();
  ListBox ServerState::*list;
  std::vector<std::string> before;
  int selected;
  std::vector<std::string> after;
};

TEST_F(BanBox, DoubleClickRemovesTheSelectedEntry) {
  const RemoveCase cases[] = {
      {"send queue", &Console::List2_dblClick, &ServerState::List2,
       {"(Ann),    Send 1", "(Bob),    Send 2"}, 1, {"(Ann),    Send 1"}},
      {"list queue head", &Console::List4_DblClick, &ServerState::List4, {"Ann", "Bob"}, 0, {"Bob"}},
      {"find queue", &Console::List7_DblClick, &ServerState::List7, {"(Ann),    Find x"}, 0, {}},
      {"nothing selected", &Console::List2_dblClick, &ServerState::List2, {"(Ann),    Send 1"}, -1,
       {"(Ann),    Send 1"}},
      {"empty list", &Console::List4_DblClick, &ServerState::List4, {}, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleWorld world;
    auto& [s, d, a, w, st, longTime, con] = world;
    ListBox& list = s.*c.list;
    for (const auto& e : c.before) list.Add(e);
    // An index of -1 stands for no selection; the handler must then leave both the list and its
    // counter alone.
    list.Select(c.selected);
    (con.*c.handler)();
    EXPECT_EQ(list.Entries(), c.after);
    EXPECT_EQ(Counter(list), std::to_string(c.after.size()));
    EXPECT_TRUE(d.said.empty());
  }
}

TEST_F(BanBox, UnbanRebuildsTheBanTextAndLeavesABlankWhenEmpty) {
  for (const char* name : {"abc", "xyz"}) {
    window.banBox = name;
    console.RichText1_KeyPress(13);
  }
  // Forgets the two ban announcements, so that the last check shows that lifting a ban says
  // nothing in the room.
  driver.said.clear();
  state.List5.Select(0);
  console.List5_DblClick();
  EXPECT_EQ(state.Text10, " xyz,");
  EXPECT_EQ(Counter(state.List5), "1");
  console.List5_DblClick();  // the selection went with the entry
  EXPECT_EQ(state.List5.Count(), 1u);
  state.List5.Select(0);
  console.List5_DblClick();
  // The rebuilt text starts with a blank, which remains when no name follows. It differs from the
  // empty text before the first ban.
  EXPECT_EQ(state.Text10, " ");
  EXPECT_EQ(Counter(state.List5), "0");
  EXPECT_TRUE(driver.said.empty());
}

}  // namespace
}  // namespace qv::test
