// Which chat lines become which queue entries.

#include <string>
#include <vector>

#include "driver/Text.h"
#include "tests/intake/IntakeFixture.h"

namespace qv::testing {
namespace {

// Writes chat lines into a scripted room, runs the intake and the anchor move, and compares the
// request queues with what the lines should have left there. The table tests keep one fixture for
// all their rows, so each row replaces the whole server state first and sets the trigger after it,
// as a later reset would wipe it. Where a test looks for lines read twice, it empties the queues
// between ticks, because equal requests are queued once and a repeat would stay hidden.
constexpr const char* kRoomOpening = "*** You are in \"Lobby 12\". ***";

// Makes 0xE9 one byte whatever the encoding of the source file. The codes are ints because 0xE9
// does not fit a signed char, and a braced list of chars would refuse it.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

struct CommandCase {
  std::string trigger;
  std::string message;  // said by "Ann Lee"
  std::vector<std::string> send, list, find, status;
};

// The verb gets one fixed spelling in the entry while the argument stays as typed: "/zed SEND 12"
// gives "Send 12", "0020" keeps its zeros and "Recipes Old" its capitals.
TEST_F(IntakeTest, RecognisesTheFourCommands) {
  // One letter in small and capital form, as Latin-1 encodes it. The last row has 0xE9 in the
  // trigger and 0xC9 in the message, so ignoring letter case has to reach beyond ASCII.
  const std::string eAcute = Bytes({0xE9});
  const std::string eAcuteUpper = Bytes({0xC9});
  const CommandCase cases[] = {
      {"Zed", "/Zed send 12", {"(Ann Lee),    Send 12"}, {}, {}, {}},
      {"Zed", "/zed SEND 12", {"(Ann Lee),    Send 12"}, {}, {}, {}},
      {"Zed", "/ZED send 1", {"(Ann Lee),    Send 1"}, {}, {}, {}},
      {"Zed", "/Zed send 20", {"(Ann Lee),    Send 20"}, {}, {}, {}},
      {"Zed", "/Zed send 0020", {"(Ann Lee),    Send 0020"}, {}, {}, {}},
      {"Ann Lee", "/Ann Lee send 12", {"(Ann Lee),    Send 12"}, {}, {}, {}},
      {"Ann Lee", "/ann lee send 3", {"(Ann Lee),    Send 3"}, {}, {}, {}},
      {"Zed", "/Zed send list", {}, {"Ann Lee"}, {}, {}},
      {"Zed", "/zed SEND LIST", {}, {"Ann Lee"}, {}, {}},
      {"Zed", "/Zed send status", {}, {}, {}, {"Ann Lee"}},
      {"Zed", "/Zed find recipes", {}, {}, {"(Ann Lee),    Find recipes"}, {}},
      {"Zed", "/ZED FIND Recipes Old", {}, {}, {"(Ann Lee),    Find Recipes Old"}, {}},
      {"Zed", "/Zed find ", {}, {}, {"(Ann Lee),    Find "}, {}},
      {"Zed", "/Zed find *[x", {}, {}, {"(Ann Lee),    Find *[x"}, {}},
      {"Zed", "/Zed find cr" + eAcute + "me", {}, {}, {"(Ann Lee),    Find cr" + eAcute + "me"}, {}},
      // Not commands, or send commands with a value that is not a mail number.
      {"Zed", "/Zed send list ", {}, {}, {}, {}},
      {"Zed", "/Zed send status ", {}, {}, {}, {}},
      {"Zed", "/Zed send 0", {}, {}, {}, {}},
      {"Zed", "/Zed send 21", {}, {}, {}, {}},
      {"Zed", "/Zed send 12345", {}, {}, {}, {}},
      {"Zed", "/Zed send 3a", {}, {}, {}, {}},
      {"Zed", "/Zed send -1", {}, {}, {}, {}},
      {"Zed", "/Zed send  3", {}, {}, {}, {}},
      {"Zed", "/Zed send ", {}, {}, {}, {}},
      {"Zed", "/Zed send", {}, {}, {}, {}},
      {"Zed", "/Zed find", {}, {}, {}, {}},
      {"Zed", "/Zedd send 1", {}, {}, {}, {}},
      {"Zed", "Zed send 1", {}, {}, {}, {}},
      {"Zed", "hi /Zed send 1", {}, {}, {}, {}},
      {"Zed", " /Zed send 1", {}, {}, {}, {}},
      {"Zed", "", {}, {}, {}, {}},
      // The trigger word goes into the patterns as it is.
      {"Z#d", "/Z5d send 4", {"(Ann Lee),    Send 4"}, {}, {}, {}},
      {"Z#d", "/Zed send 4", {}, {}, {}, {}},
      {"[Zed", "/[zed send list", {}, {"Ann Lee"}, {}, {}},
      {"Zo" + eAcute, "/ZO" + eAcuteUpper + " send 2", {"(Ann Lee),    Send 2"}, {}, {}, {}},
  };
  for (const CommandCase& c : cases) {
    state = ServerState{};
    state.Text15 = c.trigger;
    SetMailCount(20);
    driver.transcript = kRoomOpening;
    driver.Say("Ann Lee", c.message);
    EXPECT_EQ(Tick(), Flow::Continue) << c.message;
    ExpectQueues(c.send, c.list, c.find, c.status, "trigger " + c.trigger + ", message " + c.message);
  }
}

// The number is compared by value but queued as typed: with 7 mails "007" goes in with its zeros,
// with 6 it is one too high. With no mails even 1 is refused.
TEST_F(IntakeTest, SendNumberIsCheckedAgainstTheMailCount) {
  struct Case {
    int mails;
    std::string number;
    bool queued;
  };
  const Case cases[] = {
      {0, "1", false},  {1, "1", true},   {1, "2", false},  {6, "007", false},
      {7, "007", true}, {9999, "9999", true}, {9999, "10000", false}, {3, "03", true},
  };
  for (const Case& c : cases) {
    state = ServerState{};
    state.Text15 = "Zed";
    SetMailCount(c.mails);
    driver.transcript = kRoomOpening;
    driver.Say("Bob", "/Zed send " + c.number);
    Tick();
    const std::vector<std::string> expected =
        c.queued ? std::vector<std::string>{"(Bob),    Send " + c.number} : std::vector<std::string>{};
    EXPECT_EQ(state.List2.Entries(), expected) << c.mails << " mails, number " << c.number;
  }
}

TEST_F(IntakeTest, BanTextDropsSendListAndFindButNotStatus) {
  struct Case {
    std::string banText;
    std::string name;
    bool banned;
  };
  // A name is banned when the text holds it with a space before and a comma after. In " Ann Lee,
  // Bob," the name Ann fails because a space follows it, and in " Bobby," Bob fails because
  // another b does. B* becomes the pattern " B*," and so finds " Bob,".
  const Case cases[] = {
      {"", "Bob", false},
      {" Bob,", "Bob", true},
      {" Ann Lee, Bob,", "Ann Lee", true},
      {" Ann Lee, Bob,", "Ann", false},
      {" Mr Bob, Ann,", "Bob", true},   // " Bob," stands in the text
      {" Mr Bob, Ann,", "ann", false},  // letter case counts
      {" Bob, Ann,", "BOB", false},
      {" Bobby,", "Bob", false},
      {" B*b,", "B*b", true},
      {" Bob,", "B*", true},            // the name goes into the pattern as it is
      {" Bob,", "[B", false},           // and a malformed one is harmless
  };
  for (const Case& c : cases) {
    state = ServerState{};
    state.Text15 = "Zed";
    state.Text10 = c.banText;
    SetMailCount(20);
    driver.transcript = kRoomOpening;
    // All four requests share one tick, so a banned row also shows that dropped lines do not keep
    // the status request after them from being taken.
    driver.Say(c.name, "/Zed send 5");
    driver.Say(c.name, "/Zed send list");
    driver.Say(c.name, "/Zed find cats");
    driver.Say(c.name, "/Zed send status");
    Tick();
    const std::string what = "ban text \"" + c.banText + "\", name " + c.name;
    if (c.banned) {
      ExpectQueues({}, {}, {}, {c.name}, what);
    } else {
      ExpectQueues({"(" + c.name + "),    Send 5"}, {c.name}, {"(" + c.name + "),    Find cats"},
                   {c.name}, what);
    }
  }
}

// Entries are compared without regard to letter case, and the first spelling stays. 12 and 012 are
// two requests although both mean mail 12, while a closing space after "cats" does not make a new
// one.
TEST_F(IntakeTest, EqualRequestsAreQueuedOnce) {
  driver.transcript = kRoomOpening;
  driver.Say("Ann Lee", "/Zed send 12");
  driver.Say("Ann Lee", "/ZED SEND 12");
  driver.Say("ann lee", "/zed send 12");
  driver.Say("Ann Lee", "/Zed send 012");
  driver.Say("Bob", "/Zed send 12");
  driver.Say("Bob", "/Zed send list");
  driver.Say("BOB", "/Zed send list");
  driver.Say("Bob", "/Zed find Cats");
  driver.Say("Bob", "/Zed find cats");
  driver.Say("Bob", "/Zed find cats ");
  driver.Say("Bob", "/Zed send status");
  driver.Say("Bob", "/Zed send status");
  Tick();
  ExpectQueues({"(Ann Lee),    Send 12", "(Ann Lee),    Send 012", "(Bob),    Send 12"}, {"Bob"},
               {"(Bob),    Find Cats"}, {"Bob"});

  // A list request from a name already waiting adds nothing.
  driver.Say("bob", "/Zed send list");
  // The queues are not emptied before this tick, so "bob" has to be matched with the entry left by
  // the tick before.
  Tick();
  EXPECT_EQ(state.List4.Entries(), std::vector<std::string>{"Bob"});
  EXPECT_EQ(Counter(state.List4), "1");
}

TEST_F(IntakeTest, LinesWithoutAUsableSpeakerOrMessageTakeNoCommand) {
  // Each odd line stands between two good ones: it takes nothing, and
  // neither stops the tick nor keeps the anchor from moving.
  struct Case {
    std::string name;
    std::string oddLine;
  };
  const Case cases[] = {
      {"empty line", "\r"},
      {"one character", "\rx"},
      {"colon last", "\rAnn:"},
      {"one character after the colon", "\rAnn:x"},
      {"command without a colon", "\rx/Zed send list"},
      {"command with nothing before the colon", "\r:  /Zed send list"},
      {"two line breaks", "\r\r"},
  };
  for (const Case& c : cases) {
    state = ServerState{};
    state.Text15 = "Zed";
    SetMailCount(20);
    driver.transcript = kRoomOpening;
    driver.Say("Ann", "/Zed send list");
    driver.transcript += c.oddLine;
    driver.Say("Bob", "/Zed send list");
    EXPECT_EQ(Tick(), Flow::Continue) << c.name;
    EXPECT_EQ(state.List4.Entries(), (std::vector<std::string>{"Ann", "Bob"})) << c.name;

    // Lines after the odd one are not read again once served.
    ServeAll();
    // The queues are empty now, so a second reading of the old lines would put Ann and Bob back in
    // the list queue.
    driver.Say("Cy", "/Zed send status");
    EXPECT_EQ(Tick(), Flow::Continue) << c.name;
    ExpectQueues({}, {}, {}, {"Cy"}, c.name);
  }
}

TEST_F(IntakeTest, TranscriptEndingInALineBreakIsTakenOnce) {
  driver.transcript = kRoomOpening;
  driver.Say("Ann", "/Zed send list");
  driver.transcript += "\r";
  EXPECT_EQ(Tick(), Flow::Continue);
  EXPECT_EQ(state.List4.Entries(), std::vector<std::string>{"Ann"});
  // Without this, Ann would still be waiting, and a second reading of her line would be dropped as
  // an equal request and go unnoticed.
  ServeAll();
  EXPECT_EQ(Tick(), Flow::Continue);
  ExpectQueues({}, {}, {}, {});
}

TEST_F(IntakeTest, NewTextWithoutLineBreakIsOneLineFromItsFirstCharacter) {
  state.Text6 = "Room";
  driver.transcript = "RoomAnn:  /Zed send list";
  Tick();
  // The new text starts with A where a line break would otherwise stand. The name is read from the
  // second character up to the colon, which leaves "nn", while Text2 keeps the A.
  EXPECT_EQ(state.List4.Entries(), std::vector<std::string>{"nn"});
  EXPECT_EQ(state.Text2, "Ann:  /Zed send list");
}

// The anchor and every tail of it are gone from the room it belongs to: the
// room is read from its first line break. The text before it is no line to
// take: read as one from the middle, its screen name would be a stranger's,
// who would get the mail.
TEST_F(IntakeTest, AfterALostAnchorAPieceOfALineIsNoLine) {
  struct Row {
    const char* transcript;
    std::vector<std::string> list;
  };
  // The first row has neither the anchor nor a line break, so there is no place to begin. In the
  // second, reading begins at the break: Ann is taken and Raj17P is not.
  const Row rows[] = {
      {"Raj17P:  /Zed send list", {}},
      {"Raj17P:  /Zed send list\rAnn:  /Zed send list", {"Ann"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.transcript);
    state = ServerState();
    state.Text15 = "Zed";
    state.Text6 = "\rQx";  // not there
    driver.transcript = row.transcript;
    Tick();
    EXPECT_EQ(state.List4.Entries(), row.list);
  }
}

TEST_F(IntakeTest, LineScratchKeepsTheLastLineRead) {
  driver.transcript = kRoomOpening;
  driver.Say("Ann", "/Zed send list");
  driver.Say("Bob", "hello all");
  Tick();
  // The last line is plain talk, yet Text2 holds it: the scratch is written whether or not the
  // line queues anything.
  EXPECT_EQ(state.Text2, ChatLine("Bob", "hello all"));
}

}  // namespace
}  // namespace qv::testing
