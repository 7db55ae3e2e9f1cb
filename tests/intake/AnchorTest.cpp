// The chat anchor: every line is taken once, whatever shape the transcript has.

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "styling/Announcer.h"
#include "tests/intake/IntakeFixture.h"

namespace qv::testing {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
  return text;
}

TEST_F(IntakeTest, FirstTickTakesCommandsStandingInTheRoomAfterItsFirstLine) {
  driver.transcript = Lines({"Cy:  /Zed send list", "Ann:  /Zed send list", "Bob:  /Zed send status"});
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {"Ann"}, {}, {"Bob"});
}

TEST_F(IntakeTest, AnchorIsTheLastFiveLinesAndTheNextTickReadsOnlyNewLines) {
  std::vector<std::string> eight;
  for (int i = 1; i <= 8; ++i) eight.push_back("P" + std::to_string(i) + ":  /Zed send list");
  driver.transcript = Lines(eight);
  Tick();
  EXPECT_EQ(state.Text6, "\r" + eight[3] + "\r" + eight[4] + "\r" + eight[5] + "\r" + eight[6] + "\r" +
                             eight[7]);
  EXPECT_EQ(state.List4.Count(), 7u);  // P1 stands before the first line break

  ServeAll();
  driver.Say("Ann", "/Zed send list");
  driver.Say("Bob", "/Zed send 3");
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({"(Bob),    Send 3"}, {"Ann"}, {}, {});

  ServeAll();
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {}, {}, {});
}

TEST_F(IntakeTest, EveryTranscriptShapeIsTakenOnce) {
  // The walk that moves the anchor seven line breaks at a time gives, for
  // these shapes, an anchor that stops the tick or lies before the end of the
  // transcript, so that served requests would come back tick after tick.
  const std::string longLast = "Ann:  /Zed find " + std::string(300, 'x');
  const std::string flood = "Cy:  /Zed send list";
  struct Case {
    std::string name;
    std::string transcript;
    std::string anchor;
    std::vector<std::string> list;  // list requests of the first tick
  };
  const Case cases[] = {
      {"one line", "Ann:  /Zed send list", "Ann:  /Zed send list", {}},
      {"two lines", Lines({"Room", "Ann:  /Zed send list"}), "\rAnn:  /Zed send list", {"Ann"}},
      {"three lines", Lines({"Room", "Ann:  /Zed send list", "Bob:  /Zed send list"}),
       "\rAnn:  /Zed send list\rBob:  /Zed send list", {"Ann", "Bob"}},
      {"four lines", Lines({"Room", "a:  1", "b:  2", "Ann:  /Zed send list"}),
       "\ra:  1\rb:  2\rAnn:  /Zed send list", {"Ann"}},
      {"five lines", Lines({"Room", "a:  1", "b:  2", "c:  3", "Ann:  /Zed send list"}),
       "\ra:  1\rb:  2\rc:  3\rAnn:  /Zed send list", {"Ann"}},
      {"six lines", Lines({"Room", "a:  1", "b:  2", "c:  3", "d:  4", "Ann:  /Zed send list"}),
       "\ra:  1\rb:  2\rc:  3\rd:  4\rAnn:  /Zed send list", {"Ann"}},
      {"long last line after short ones", Lines({"Room", "a", "b", "c", "d", "e", "f", longLast}),
       "\rc\rd\re\rf\r" + longLast, {}},
      {"ends with a line break", Lines({"Room", "Ann:  /Zed send list", ""}), "\rAnn:  /Zed send list\r",
       {"Ann"}},
      {"only line breaks", "\r\r\r\r\r\r\r", "\r\r\r\r\r", {}},
      // The anchor, five equal lines, stands in the transcript four times over.
      {"a flood of one line", Lines({"Room", flood, flood, flood, flood, flood, flood, flood, flood}),
       "\r" + flood + "\r" + flood + "\r" + flood + "\r" + flood + "\r" + flood, {"Cy"}},
  };
  for (const Case& c : cases) {
    state = ServerState{};
    state.Text15 = "Zed";
    SetMailCount(20);
    driver.transcript = c.transcript;
    EXPECT_EQ(Tick(), Flow::Continue) << c.name;
    EXPECT_EQ(state.Text6, c.anchor) << c.name;
    EXPECT_EQ(state.List4.Entries(), c.list) << c.name;

    ServeAll();
    driver.Say("New", "/Zed send status");
    EXPECT_EQ(Tick(), Flow::Continue) << c.name;
    ExpectQueues({}, {}, {}, {"New"}, c.name);

    ServeAll();
    EXPECT_EQ(Tick(), Flow::Continue) << c.name;
    ExpectQueues({}, {}, {}, {}, c.name);
  }
}

TEST_F(IntakeTest, WhereTheNewTextBegins) {
  struct Case {
    std::string name;
    std::string anchor;
    std::string transcript;
    Flow flow;
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {"after the anchor", "\rA:  1\rB:  2", Lines({"A:  /Zed send list", "A:  1", "B:  2", "C:  /Zed send list"}),
       Flow::Continue, {"C"}},
      // A first partial match must not hide the one that follows it.
      {"after a partial match", "\rA:  /Zed send list\rA:  /Zed send list\rA:  y",
       Lines({"R", "A:  /Zed send list", "A:  /Zed send list", "A:  /Zed send list",
              "A:  /Zed send list", "A:  y", "B:  /Zed send list"}),
       Flow::Continue, {"B"}},
      // An empty anchor marks a room read from its start: its first line too.
      {"empty anchor: the whole room", "", Lines({"A:  /Zed send list", "B:  /Zed send list"}),
       Flow::Continue, {"A", "B"}},
      {"anchor at the very end", "\rB:  /Zed send list", Lines({"A:  /Zed send list", "B:  /Zed send list"}),
       Flow::Continue, {}},
      // The same lines said again stand before the anchor's own place: the
      // lines after the first copy were taken already.
      {"anchor standing twice: after its last copy", "\rC:  hi\rC:  hi",
       Lines({"R", "C:  hi", "C:  hi", "A:  /Zed send list", "C:  hi", "C:  hi", "B:  /Zed send list"}),
       Flow::Continue, {"B"}},
      // An anchor that is not there, nor any tail of it: the room is read
      // from its first line break.
      {"anchor gone", "\rGone:  x", Lines({"Room", "B:  hello there", "A:  /Zed send list"}),
       Flow::Continue, {"A"}},
      {"anchor gone, no line break", "Text6", "abcd", Flow::Continue, {}},
      {"anchor gone, transcript shorter than it", "Text6", "abc", Flow::Continue, {}},
      // A room that reads empty while the anchor holds text does not answer.
      {"empty room", "Text6", "", Flow::EndTick, {}},
      {"empty room, one-character anchor", "x", "", Flow::EndTick, {}},
  };
  for (const Case& c : cases) {
    state = ServerState{};
    state.Text15 = "Zed";
    state.Text6 = c.anchor;
    driver.transcript = c.transcript;
    EXPECT_EQ(Tick(), c.flow) << c.name;
    EXPECT_EQ(state.List4.Entries(), c.list) << c.name;
    if (c.flow == Flow::EndTick || c.transcript.empty()) {
      EXPECT_EQ(state.Text6, c.anchor) << c.name;
    }
  }
}

TEST_F(IntakeTest, RoomGoneBeforeTheAnchorMovesTakesNoLineTwice) {
  const std::string room = Lines({"Room", "Old:  x", "Bob:  hello there", "Ann:  /Zed send list"});
  driver.transcript = room;
  state.Text6 = "\rOld:  x";
  // The mailbox comes in front while the intake runs.
  driver.pending.push_back([this] { driver.roomInFront = false; });
  EXPECT_EQ(Tick(), Flow::Continue);
  EXPECT_EQ(state.List4.Entries(), std::vector<std::string>{"Ann"});
  EXPECT_EQ(state.Text6, "\rOld:  x\rBob:  hello there\rAnn:  /Zed send list");

  // Ann is served; the room is back in front with nothing new in it.
  ServeAll();
  driver.roomInFront = true;
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {}, {}, {});
}

TEST_F(IntakeTest, LinesThatComeWhileTheIntakeRunsAreTakenByTheNextTick) {
  const std::string before = Lines({"Room", "Bob:  hello there", "Ann:  /Zed send list"});
  const std::string after = before + "\rCy:  /Zed send status";
  // Cy's line arrives between the intake's reading and the anchor's.
  driver.readScript = {before, after};
  state.Text6 = "\rOld:  x";
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {"Ann"}, {}, {});

  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {"Ann"}, {}, {"Cy"});
  EXPECT_EQ(Tick(), Flow::Continue);  // and only once
  ExpectQueues({}, {"Ann"}, {}, {"Cy"});
}

TEST_F(IntakeTest, LinesReadWhileRequestsAreOffArePassedOverForGood) {
  driver.transcript = Lines({"Room", "Ann:  /Zed send list", "Bob:  /Zed send status"});
  state.Command4 = kCaptionRequestsOff;
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {}, {}, {});
  EXPECT_EQ(state.Text2, "\rAnn:  /Zed send list");  // the loop stopped at the first line

  state.Command4 = kCaptionRequestsOn;
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {}, {}, {});
  driver.Say("Cy", "/Zed send list");
  Tick();
  ExpectQueues({}, {"Cy"}, {}, {});
}

// Requests go off from the operator's click: lines said before it are taken
// whenever the intake reads them, even with requests off by then (a tick
// busy with a mail, the room behind another window); lines said after it
// are passed over for good.
TEST_F(IntakeTest, LinesSaidBeforeRequestsWentOffAreStillTaken) {
  using Step = std::function<void()>;
  const auto say = [this](std::string name) { return [this, name] { driver.Say(name, "/Zed send list"); }; };
  const Step off = [this] {
    MarkRequestsOff(state, driver);
    state.Command4 = kCaptionRequestsOff;
  };
  const Step on = [this] {
    state.Command4 = kCaptionRequestsOn;
    state.requestsOffMarks.clear();
  };
  const Step tick = [this] { Tick(); };
  const Step behind = [this] { driver.roomInFront = false; };
  const Step front = [this] { driver.roomInFront = true; };
  const Step newRoom = [this] { driver.EnterNewRoom(); };
  const Step hangs = [this] { driver.roomAnswers = false; };
  const Step answers = [this] { driver.roomAnswers = true; };
  const Step scrolledAway = [this] { driver.transcript = ChatLine("Room", "later").substr(1); };
  struct Case {
    std::string name;
    std::vector<Step> steps;
    std::vector<std::string> taken;
  };
  const std::vector<Case> cases = {
      {"said, then requests off before the next reading", {say("Ann"), off, say("Bob"), tick, say("Cy"), tick},
       {"Ann"}},
      {"said while the room was behind another window",
       {behind, say("Ann"), tick, off, say("Bob"), tick, front, tick}, {"Ann"}},
      {"said in a room never read", {newRoom, say("Ann"), off, say("Bob"), tick}, {"Ann"}},
      {"the room left for another before requests went off",
       {say("Ann"), newRoom, say("Bob"), off, say("Cy"), tick}, {"Bob"}},
      {"requests on again before the reading", {say("Ann"), off, say("Bob"), on, say("Cy"), tick},
       {"Ann", "Bob", "Cy"}},
      {"off, on and off again: the last click counts",
       {say("Ann"), off, say("Bob"), on, say("Cy"), off, say("Dee"), tick}, {"Ann", "Bob", "Cy"}},
      {"the mark is used once", {say("Ann"), off, tick, say("Bob"), tick}, {"Ann"}},
      // A hung client shows the lines said meanwhile, and the room hears
      // that requests are off, only once it answers again.
      {"the client hung at the click", {say("Ann"), hangs, off, say("Bob"), tick, answers, tick, say("Cy"), tick},
       {"Ann", "Bob"}},
      // Where the lines of the click scrolled away, nothing tells what came
      // before it: the lines are passed over, as any read with requests off.
      {"the lines of the click scrolled away", {say("Ann"), off, scrolledAway, say("Bob"), tick}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state = ServerState{};
    state.Text15 = "Zed";
    driver = FakeDriver{};
    driver.Say("Room", "hello");
    Tick();
    for (const Step& step : c.steps) step();
    EXPECT_EQ(state.List4.Entries(), c.taken);
  }
}

TEST_F(IntakeTest, OperatorCommandsBetweenLinesApplyFromTheNextLine) {
  // Pending events run once per line: what the operator changes there counts
  // for the lines after it.
  struct Case {
    std::string name;
    std::function<void(ServerState&)> change;  // runs right after Ann's line
    std::vector<std::string> send, list;
  };
  const Case cases[] = {
      {"nothing changed", [](ServerState&) {}, {"(Ann),    Send 5"}, {"Bob"}},
      // Every line of this reading was said before requests went off.
      {"requests turned off", [](ServerState& s) { s.Command4 = kCaptionRequestsOff; },
       {"(Ann),    Send 5"}, {"Bob"}},
      {"mail list refilled",
       [](ServerState& s) { s.List1.Replace(std::vector<std::string>(30, "n.)     Mail")); },
       {"(Ann),    Send 5", "(Bob),    Send 25"}, {"Bob"}},
      {"trigger word changed", [](ServerState& s) { s.Text15 = "Max"; }, {"(Ann),    Send 5"},
       {"Cy"}},
      {"Bob banned", [](ServerState& s) { s.Text10 = " Bob,"; }, {"(Ann),    Send 5"}, {}},
  };
  for (const Case& c : cases) {
    state = ServerState{};
    state.Text15 = "Zed";
    SetMailCount(20);
    const std::string annLine = ChatLine("Ann", "/Zed send 5");
    driver.transcript = "Room" + annLine;
    driver.Say("Bob", "/Zed send 25");
    driver.Say("Bob", "/Zed send list");
    driver.Say("Cy", "/Max send list");
    bool changed = false;
    driver.onPump = [&] {
      if (!changed && state.Text2 == annLine) {
        changed = true;
        c.change(state);
      }
    };
    Tick();
    driver.onPump = nullptr;
    EXPECT_TRUE(changed) << c.name;
    EXPECT_EQ(state.List2.Entries(), c.send) << c.name;
    EXPECT_EQ(state.List4.Entries(), c.list) << c.name;
  }
}

TEST_F(IntakeTest, TickEndsQuietlyWithoutARoomAndResumesWhenItIsBack) {
  // Without a room the cut at the anchor fails, so the tick ends before any
  // service: the waiting status request is neither answered nor removed.
  Announcer announcer(driver);
  Engine engine(state, driver, announcer);
  state.List8.Add("Cy");
  driver.Say("Ann", "/Zed send list");
  driver.roomInFront = false;
  engine.Timer1_Timer();
  EXPECT_EQ(state.List8.Entries(), std::vector<std::string>{"Cy"});
  EXPECT_TRUE(state.List4.Empty());
  EXPECT_TRUE(driver.said.empty());
  EXPECT_EQ(state.Text6, kAnchorPlaceholder);

  driver.roomInFront = true;
  driver.Say("Bob", "/Zed send list");
  engine.Timer1_Timer();
  EXPECT_EQ(state.Text6, ChatLine("Bob", "/Zed send list"));
}

// Rooms are known by their windows. Each case runs steps (something happens
// in the client, then a tick) and checks every request the intake took, in
// the order it took them: each line once, none lost where the room shows it.
TEST_F(IntakeTest, EveryRoomWindowIsReadOnce) {
  using Step = std::function<void(FakeDriver&)>;
  auto say = [](std::string name, std::string message) {
    return [=](FakeDriver& d) { d.Say(name, message); };
  };
  auto requests = [&](int from, int to) {
    return [=](FakeDriver& d) {
      for (int i = from; i <= to; ++i) d.Say("P" + std::to_string(i), "/Zed send status");
    };
  };
  auto names = [](int from, int to) {
    std::vector<std::string> all;
    for (int i = from; i <= to; ++i) all.push_back("P" + std::to_string(i));
    return all;
  };
  auto both = [](Step a, Step b) {
    return [=](FakeDriver& d) {
      a(d);
      b(d);
    };
  };
  auto concat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  Hwnd first = 0, second = 0;
  auto remember = [&](Hwnd& room) { return [&room](FakeDriver& d) { room = d.chatRoom; }; };
  auto newRoom = [&](Hwnd& room) {
    return [&room](FakeDriver& d) { room = d.EnterNewRoom(); };
  };
  auto back = [](Hwnd& room) { return [&room](FakeDriver& d) { d.ShowRoom(room); }; };
  // A client that started again: the old room window is gone with it, and a
  // new one, empty, comes in front.
  auto restarted = [](FakeDriver& d) {
    const Hwnd old = d.chatRoom;
    d.EnterNewRoom("Lobby 12");
    d.Remove(old);
  };
  // Older lines scroll away: the room keeps its last `keep` lines.
  auto trimmed = [](std::size_t keep) {
    return [keep](FakeDriver& d) {
      std::size_t cut = d.transcript.size();
      for (std::size_t n = 0; n < keep && cut != std::string::npos && cut > 0; ++n)
        cut = d.transcript.rfind('\r', cut - 1);
      if (cut != std::string::npos) d.transcript.erase(0, cut + 1);
    };
  };
  const Step nothing = [](FakeDriver&) {};
  // Lines said; at the room's line cap as many scroll off its top.
  using Said = std::vector<std::pair<std::string, std::string>>;
  auto saying = [](Said lines, bool atCap = false) {
    return [lines, atCap](FakeDriver& d) {
      for (const auto& [name, message] : lines) d.Say(name, message);
      std::size_t cut = 0;
      for (std::size_t n = 0; atCap && n < lines.size(); ++n) cut = d.transcript.find('\r', cut) + 1;
      d.transcript.erase(0, cut);
    };
  };

  struct Case {
    std::string name;
    std::vector<Step> steps;  // a tick after each
    std::vector<std::string> taken;
  };
  const std::vector<Case> cases = {
      {"a restart, twelve requests said one a tick in the new room",
       [&] {
         std::vector<Step> steps{requests(1, 8), restarted};
         for (int i = 9; i <= 20; ++i) steps.push_back(requests(i, i));
         return steps;
       }(),
       names(2, 20)},
      {"a restart, twelve requests said before the first tick in the new room",
       {requests(1, 8), restarted, requests(9, 20), nothing}, names(2, 20)},
      {"a restart, the new room read while still empty", {requests(1, 8), restarted, nothing, requests(9, 20)},
       names(2, 20)},
      {"a room change with lines already said there",
       {requests(1, 6), both(newRoom(second), requests(7, 9)), requests(10, 11)}, names(2, 11)},
      {"a room change and back: the first room's old lines stay taken",
       {requests(1, 6), newRoom(second), requests(7, 8), both(back(first), requests(9, 9)), nothing},
       names(2, 9)},
      {"two rooms taking turns, lines said in each while the other is in front",
       {both(remember(first), requests(1, 6)), both(newRoom(second), requests(7, 8)),
        both(back(first), requests(9, 10)), both(back(second), requests(11, 11)),
        both(back(first), requests(12, 12)), both(back(second), requests(13, 13))},
       names(2, 13)},
      {"the top trimmed past the anchor's first lines", {requests(1, 8), both(requests(9, 10), trimmed(4))},
       names(2, 10)},
      {"the anchor pushed out whole: read from the first line break",
       {requests(1, 8), both(requests(9, 20), trimmed(8))}, concat(names(2, 8), names(14, 20))},
      {"the room's window filled with another room",
       {requests(1, 8), [](FakeDriver& d) { d.RetitleRoom("Town Square", "P9:  /Zed send status"); },
        requests(10, 11)},
       names(2, 11)},
      {"the room's window retitled, its conversation going on", {requests(1, 8),
        [&](FakeDriver& d) {
          d.RetitleRoom("Lobby 12 (9)", d.transcript);
          requests(9, 9)(d);
        }},
       names(2, 9)},
      {"the room's window shows another room, empty at first",
       {requests(1, 8), [](FakeDriver& d) { d.RetitleRoom("Town Square", ""); }, requests(9, 10)},
       names(2, 10)},
      // The room's last lines said once more: the anchor stands twice, and
      // only the first copy has the lines of the previous reading before it.
      {"a question and its answer said again in a room at its line cap",
       {saying({{"Ann", "hi"}, {"Bob", "hello"}, {"Cy", "hey"}, {"Dee", "yo"}, {"Host", "0 total"}, {"Zoe", "/Zed send status"},
                {"Host", "Zoe, 0 pending"}, {"Host", "0 total"}, {"Zoe", "/Zed send status"}}),
        saying({{"Host", "Zoe, 0 pending"}, {"Host", "0 total"}, {"Zoe", "/Zed send status"}}, true)},
       {"Zoe", "Zoe"}},
      // The worst case: the lines that repeat the anchor's tail are passed over.
      {"the anchor's tail said again in a trimmed room", {requests(1, 8), both(requests(7, 8), trimmed(4)), say("Z", "x")},
       names(2, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state = ServerState{};
    state.Text15 = "Zed";
    driver = FakeDriver{};
    first = driver.chatRoom;
    std::vector<std::string> taken;
    for (const Step& step : c.steps) {
      step(driver);
      Tick();
      for (const std::string& name : state.List8.Entries()) taken.push_back(name);
      ServeAll();
    }
    EXPECT_EQ(taken, c.taken);
  }
}

TEST_F(IntakeTest, ARoomWindowThatChangesDuringTheReadingGivesNoLines) {
  driver.Say("Room", "hello");
  Tick();
  driver.Say("Ann", "/Zed send list");
  // Between the look-up and the reading another room comes in front, and
  // the first one is back by the next tick.
  const Hwnd lobby = driver.chatRoom;
  Hwnd other = 0;
  int reads = 0;
  const std::string before = driver.transcript;
  driver.readHook = [&] {
    if (++reads == 1) other = driver.EnterNewRoom();
  };
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {}, {}, {});
  driver.readHook = nullptr;
  driver.ShowRoom(lobby);
  EXPECT_EQ(driver.transcript, before);
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {"Ann"}, {}, {});
  ServeAll();
  driver.ShowRoom(other);
  driver.Say("Bob", "/Zed send list");
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {"Bob"}, {}, {});
}

}  // namespace
}  // namespace qv::testing
