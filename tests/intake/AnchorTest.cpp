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
      {"empty anchor: from the first line break", "", Lines({"A:  /Zed send list", "B:  /Zed send list"}),
       Flow::Continue, {"B"}},
      {"anchor at the very end", "\rB:  /Zed send list", Lines({"A:  /Zed send list", "B:  /Zed send list"}),
       Flow::Continue, {}},
      // The same lines said again stand before the anchor's own place: the
      // lines after the first copy were taken already.
      {"anchor standing twice: after its last copy", "\rC:  hi\rC:  hi",
       Lines({"R", "C:  hi", "C:  hi", "A:  /Zed send list", "C:  hi", "C:  hi", "B:  /Zed send list"}),
       Flow::Continue, {"B"}},
      // An anchor that is not there counts as found at 0: the new text
      // begins at its length, and a shorter transcript ends the tick.
      {"anchor gone", "\rGone:  x", Lines({"Room", "B:  hello there", "A:  /Zed send list"}),
       Flow::Continue, {"A"}},
      {"anchor gone, transcript as long as the cut", "Text6", "abcd", Flow::Continue, {}},
      {"anchor gone, transcript shorter", "Text6", "abc", Flow::EndTick, {}},
      {"no room", "Text6", "", Flow::EndTick, {}},
      {"no room, one-character anchor", "x", "", Flow::Continue, {}},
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

TEST_F(IntakeTest, RoomGoneAtTheSecondReadingTakesNoLineTwice) {
  const std::string room = Lines({"Room", "Old:  x", "Bob:  hello there", "Ann:  /Zed send list"});
  driver.readScript = {room, ""};
  state.Text6 = "\rOld:  x";
  EXPECT_EQ(Tick(), Flow::Continue);
  EXPECT_EQ(state.List4.Entries(), std::vector<std::string>{"Ann"});
  EXPECT_EQ(state.Text6, "\rOld:  x\rBob:  hello there\rAnn:  /Zed send list");

  // Ann is served; the room is back in front with nothing new in it.
  ServeAll();
  driver.transcript = room;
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

TEST_F(IntakeTest, AnchorComesFromTheRoomAsItIsWhenTheReadTailIsGone) {
  // The operator changed rooms during the intake: the next tick must not read
  // the new room's standing lines as new.
  driver.readScript = {Lines({"Room", "Bob:  hello there", "Ann:  /Zed send list"}),
                       Lines({"Other room", "Dee:  /Zed send status", "Eve:  hi"})};
  state.Text6 = "\rOld:  x";
  EXPECT_EQ(Tick(), Flow::Continue);
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {"Ann"}, {}, {});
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
      {"requests turned off", [](ServerState& s) { s.Command4 = kCaptionRequestsOff; },
       {"(Ann),    Send 5"}, {}},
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

}  // namespace
}  // namespace qv::testing
