// The window primitives, the waits and the screen name, on hand-built trees.

#include <gtest/gtest.h>

#include "tests/driver/DesktopFixture.h"

namespace qv::test {
namespace {

// Handles for one small tree that SetUp rebuilds for each test. MakeClient runs first, before the
// child windows are added. The search and sibling tests treat the order of the Add calls as
// sibling order: edit, aolEdit, icon1, icon2, tree. Inserting a child between them shifts the
// NextSibling results, and appending a sixth breaks the expectation that five steps from edit run
// off the end.
struct Primitives : DesktopFixture {
  Hwnd parent = 0;
  Hwnd edit = 0, aolEdit = 0, icon1 = 0, icon2 = 0, tree = 0;
  void SetUp() override {
    MakeClient();
    parent = AddChild("Chat");
    edit = Add(parent, "Edit", "plain");
    aolEdit = Add(parent, "_AOL_Edit", "Welcome, Zed Two!");
    icon1 = Add(parent, "_AOL_Icon", "Write Mail");
    icon2 = Add(parent, "_AOL_Icon", "second");
    tree = Add(parent, "_aol_tree", "tree");
  }
};

TEST_F(Primitives, ChildOfClassMatchesTheBeginningOfTheClassIgnoringCase) {
  struct Case {
    const char* pattern;
    // A pointer to member names the fixture field, and the loop reads the handle through this. A
    // null pointer becomes handle 0, the value ChildOfClass returns when nothing matches.
    Hwnd Primitives::*expected;  // nullptr: none
  };
  const Case cases[] = {
      {"_AOL_Edit", &Primitives::aolEdit},  // skips "Edit"
      {"_aol_edit", &Primitives::aolEdit},
      {"_AOL_Icon", &Primitives::icon1},    // first of two in z-order
      {"_AOL_Tree", &Primitives::tree},     // class in lower case
      {"_AOL", &Primitives::aolEdit},
      {"", &Primitives::edit},              // empty pattern: the first child
      {"_AOL_EditX", nullptr},              // class shorter than the pattern
      {"AOL", nullptr},                     // not at the beginning
      {"Edit", &Primitives::edit},
  };
  for (const Case& c : cases) {
    const Hwnd want = c.expected ? this->*c.expected : 0;
    EXPECT_EQ(driver().ChildOfClass(parent, c.pattern), want) << c.pattern;
  }
}

TEST_F(Primitives, ChildOfTitleMatchesTheBeginningOfTheTitleIgnoringCase) {
  struct Case {
    const char* pattern;
    Hwnd Primitives::*expected;
  };
  // "Mail" occurs inside "Write Mail" but not at its start, and "Write Mail and more" is longer
  // than the title it begins like, so neither may match. The empty pattern matches any title and
  // so gives the first child.
  const Case cases[] = {
      {"Welcome, ", &Primitives::aolEdit},
      {"write mail", &Primitives::icon1},
      {"WRITE", &Primitives::icon1},
      {"", &Primitives::edit},
      {"Mail", nullptr},
      {"Write Mail and more", nullptr},
  };
  for (const Case& c : cases) {
    const Hwnd want = c.expected ? this->*c.expected : 0;
    EXPECT_EQ(driver().ChildOfTitle(parent, c.pattern), want) << c.pattern;
  }
}

TEST_F(Primitives, HandleZeroAndGoneWindowsGiveNothing) {
  AolDriver& d = driver();
  EXPECT_EQ(d.ChildOfClass(0, ""), 0u);
  EXPECT_EQ(d.ChildOfTitle(0, ""), 0u);
  EXPECT_EQ(d.NextSibling(0, 1), 0u);
  EXPECT_EQ(d.WindowTitle(0), "");
  EXPECT_EQ(d.ControlText(0), "");
  EXPECT_EQ(d.WindowClassName(0), "");
  EXPECT_EQ(d.ListCount(0), 0);
  EXPECT_EQ(d.ListText(0, 0), "");
  // These three return nothing to compare; the test only asks that they come back when given
  // handle 0.
  d.PutControlText(0, "x");
  d.MouseClick(0);
  d.ShutWindow(0);

  // The variable edit keeps its old number after the window is gone, so these lines check that a
  // stale handle is treated like 0.
  desk.Destroy(edit);
  EXPECT_EQ(d.WindowTitle(edit), "");
  EXPECT_EQ(d.ChildOfClass(edit, ""), 0u);
  EXPECT_EQ(d.NextSibling(edit, 1), 0u);
}

TEST_F(Primitives, WindowTextsAndSiblingSteps) {
  AolDriver& d = driver();
  EXPECT_EQ(d.WindowTitle(aolEdit), "Welcome, Zed Two!");
  EXPECT_EQ(d.ControlText(edit), "plain");
  // A lone carriage return and a byte above 127 must come back unchanged, so neither line-end nor
  // character-set conversion may happen on the way in or out.
  d.PutControlText(edit, std::string("a\rb\xE9"));
  EXPECT_EQ(d.ControlText(edit), std::string("a\rb\xE9"));

  // The class name comes back as a fixed 250 characters: the 9 of "_AOL_Edit" and then 241 NULs.
  // Comparing the whole string with "_AOL_Edit" would therefore fail, and callers have to compare
  // the beginning. Handle 0 is different and gives a truly empty string.
  const std::string cls = d.WindowClassName(aolEdit);
  ASSERT_EQ(cls.size(), 250u);
  EXPECT_EQ(cls.substr(0, 9), "_AOL_Edit");
  EXPECT_EQ(cls.find_first_not_of('\0', 9), std::string::npos);

  // Zero steps give the window itself. Two steps from edit pass aolEdit and reach icon1, four
  // reach tree, and anything further gives 0 instead of stopping at the last sibling.
  EXPECT_EQ(d.NextSibling(edit, 0), edit);
  EXPECT_EQ(d.NextSibling(edit, 2), icon1);
  EXPECT_EQ(d.NextSibling(edit, 4), tree);
  EXPECT_EQ(d.NextSibling(edit, 5), 0u);
  EXPECT_EQ(d.NextSibling(edit, 50), 0u);
}

// All callbacks append to one list, so the final comparison checks the order and the number of
// messages as well as their kind. SpaceClick must arrive as a single key-down of 32 with no click,
// and SelectListEntry must add nothing to the list.
TEST_F(Primitives, ClicksKeysAndCloseReachTheControl) {
  auto h = std::make_shared<ScriptedHandler>();
  std::vector<std::string> seen;
  h->click = [&](Hwnd) { seen.push_back("click"); };
  h->chr = [&](Hwnd, unsigned char c) { seen.push_back("char " + std::to_string(c)); };
  h->keyDown = [&](Hwnd, int k) { seen.push_back("key " + std::to_string(k)); };
  // With this handler returning true the window outlives ShutWindow: the list calls further down
  // still get answers from it.
  h->close = [&](Hwnd) {
    seen.push_back("close");
    return true;
  };
  h->entries = {"a\tb\tc", "second"};
  const Hwnd w = Add(parent, "_AOL_Tree", "", h);
  AolDriver& d = driver();
  d.MouseClick(w);
  d.SpaceClick(w);
  d.TypeChar(w, 13);
  d.PressHome(w);
  d.ShutWindow(w);
  d.SelectListEntry(w, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"click", "key 32", "char 13", "key 36", "close"}));
  EXPECT_EQ(h->curSel, 1);
  EXPECT_EQ(d.ListCount(w), 2);
  EXPECT_EQ(d.ListText(w, 0), "a\tb\tc");
  // Valid entries run from 0 to ListCount - 1. Index 2 equals the count here and -1 lies below the
  // range, and both read as empty text.
  EXPECT_EQ(d.ListText(w, 2), "");
  EXPECT_EQ(d.ListText(w, -1), "");
}

TEST_F(Primitives, WindowStates) {
  AolDriver& d = driver();
  const Hwnd mail = AddChild("Zed's Online Mailbox");
  d.Minimize(mail);
  EXPECT_EQ(desk.State(mail), ShowState::Minimized);
  d.ShowNormal(mail);
  EXPECT_EQ(desk.State(mail), ShowState::Normal);
  // The restored mailbox must be the first "AOL Child" found under mdi, so it has to stand ahead
  // of any other child of that class.
  EXPECT_EQ(d.ChildOfClass(mdi, "AOL Child"), mail);
  d.KeepOnTop(own);
  EXPECT_TRUE(desk.IsTopmost(own));
}

TEST_F(Primitives, ClientFrameAndMdiArea) {
  AolDriver& d = driver();
  EXPECT_EQ(d.ClientFrameWindow(), frame);
  EXPECT_EQ(d.ClientMdiArea(), mdi);
  // Both lookups succeeded just before, so this also shows that they may not go on returning a
  // remembered handle once the frame is gone.
  desk.Destroy(frame);
  EXPECT_EQ(d.ClientFrameWindow(), 0u);
  EXPECT_EQ(d.ClientMdiArea(), 0u);
}

// --- Waiting ---------------------------------------------------------------------------

struct Waiting : DesktopFixture {};

// The event is due at time 0, which is already now, so any pump at all would run it. A zero or
// negative wait must return before pumping.
TEST_F(Waiting, WaitZeroReturnsAtOnceWithoutRunningEvents) {
  bool ran = false;
  desk.Schedule(0.0, [&] { ran = true; });
  driver().Wait(0);
  driver().Wait(-1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(desk.Now(), 0.0);
}

TEST_F(Waiting, WaitRunsEventsAndReturnsAfterItsTime) {
  std::vector<double> ran;
  desk.Schedule(0.1, [&] { ran.push_back(desk.Now()); });
  desk.Schedule(0.2, [&] { ran.push_back(desk.Now()); });
  // The end of this wait falls between the two events: the one at 0.1 runs, and the one at 0.2
  // stays queued for the next wait.
  driver().Wait(0.15);
  EXPECT_GE(desk.Now(), 0.15);
  EXPECT_LT(desk.Now(), 0.16);
  EXPECT_EQ(ran, std::vector<double>{0.1});
  // A nested wait inside an event keeps the outer one going to its own end.
  desk.After(0.05, [&] { driver().Wait(1.0); });
  // The outer wait starts at about 0.15 and would end at 0.25. At 0.20 its event starts a wait of
  // 1.0, so control returns to the outer one only at about 1.20, well past its own end.
  driver().Wait(0.1);
  EXPECT_GE(desk.Now(), 1.2);
}

TEST_F(Waiting, WaitEndsOnTimeFromAnyStartingTime) {
  // (start + seconds) - start is not always `seconds` in floating point; a
  // wait must end all the same once the clock has reached its deadline.
  for (double start : {2.0, 7.3, 1e6 / 3, 86399.9}) {
    for (double seconds : {0.15, 0.2, 0.3, 1.0}) {
      // From the second wait on, the clock has already passed start, so the length is measured
      // from the clock's reading and not from start.
      desk.RunUntil(start);
      const double from = desk.Now();
      driver().Wait(seconds);
      EXPECT_NEAR(desk.Now() - from, seconds, 1e-6) << start << " " << seconds;
    }
  }
}

TEST_F(Waiting, WaitUntilLooksAfterEveryPumpAndStopsWhenTheConditionHolds) {
  bool flag = false;
  // With looks every 0.02 the neighbouring ticks are 0.36 and 0.38. Ending at 0.37 is possible
  // only if the condition is looked at right after the event runs.
  desk.Schedule(0.37, [&] { flag = true; });
  const bool held = driver().WaitUntil([&] { return flag; }, 5.0, 0.02);
  EXPECT_TRUE(held);
  EXPECT_NEAR(desk.Now(), 0.37, 1e-9);  // woken by the event, not by the next tick
}

TEST_F(Waiting, WaitUntilGivesUpAfterItsLimitWithoutSpinning) {
  struct Case {
    double limit, interval;
  };
  const Case cases[] = {{1.0, 0.02}, {30.0, 0.02}, {0.5, 0.0}, {0.5, -1.0}, {0.0, 0.02}};
  for (const Case& c : cases) {
    const double start = desk.Now();
    long looks = 0;
    // The comma expression counts the look and then reports false, so the limit is what ends the
    // wait.
    const bool held = driver().WaitUntil([&] { return ++looks, false; }, c.limit, c.interval);
    EXPECT_FALSE(held);
    EXPECT_NEAR(desk.Now() - start, c.limit, 1e-9) << c.limit;
    // An interval of zero or less falls back to limits.pollInterval, which keeps such a wait from
    // looping without advancing the clock. The bound allows two looks beyond the whole steps: 1.0
    // / 0.02 gives 50, so at most 52. A limit of 0 still looks at least once.
    const double step = c.interval > 0 ? c.interval : limits.pollInterval;
    EXPECT_LE(looks, static_cast<long>(c.limit / step) + 2) << c.limit << " " << c.interval;
    EXPECT_GE(looks, 1);
  }
}

TEST_F(Waiting, ALongWaitTakesMillisecondsOfRealTime) {
  // The 30 seconds pass on the desktop's simulated clock, while RealSeconds measures what the run
  // really costs. A wait that slept in real time would exceed the bound.
  const double real =
      RealSeconds([&] { driver().WaitUntil([] { return false; }, 30.0, 0.02); });
  EXPECT_NEAR(desk.Now(), 30.0, 1e-9);
  EXPECT_LT(real, kRealSecondsBound);
  RecordProperty("real_ms", static_cast<int>(real * 1000));
}

// --- Screen name -----------------------------------------------------------------------

TEST_F(Primitives, SignedOnNameFromTheWelcomeWindow) {
  struct Case {
    std::string title, name;
  };
  // The name is the text between "Welcome, " and the first "!", and without a "!" it is empty. The
  // prefix takes 9 characters, so 189 letters put the "!" at character 199, the last one read, and
  // 190 letters push it out.
  const std::vector<Case> cases = {
      {"Welcome, Zed!", "Zed"},
      {"Welcome, Ann Lee!", "Ann Lee"},
      {"Welcome, !", ""},
      {"Welcome, Zed", ""},
      {"Welcome, A!B!", "A"},
      {"welcome, zed!", "zed"},
      {"Welcome, " + std::string(189, 'x') + "!", std::string(189, 'x')},
      {"Welcome, " + std::string(190, 'x') + "!", ""},  // "!" beyond the 199 characters read
  };
  for (const Case& c : cases) {
    const Hwnd welcome = AddChild(c.title);
    EXPECT_EQ(driver().SignedOnName(), c.name) << c.title;
    // Each case removes its window so that the next one cannot find an earlier title.
    desk.Destroy(welcome);
  }
}

// Uses a bare Desktop, since the fixture's SetUp would already build a client. The name must be
// empty with no window at all, and also with a frame that has no children.
TEST(SignedOnNameWithoutClient, IsEmpty) {
  Desktop desk;
  AolDriver driver(desk);
  EXPECT_EQ(driver.SignedOnName(), "");
  desk.Create({"AOL Frame25", "America  Online"});
  EXPECT_EQ(driver.SignedOnName(), "");
}

}  // namespace
}  // namespace qv::test
