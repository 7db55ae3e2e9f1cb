// SayInChat, ReadTranscript and LocateChatRoom on a hand-built chat room whose
// entry box reacts as the test says: in its own time, slowly, or never.

#include <gtest/gtest.h>

#include "tests/driver/DesktopFixture.h"

namespace qv::test {
namespace {

struct Chat : DesktopFixture {
  Hwnd room = 0, transcript = 0, box = 0;
  std::shared_ptr<ScriptedHandler> boxHandler = std::make_shared<ScriptedHandler>();
  std::vector<std::string> sent;  // lines the room received
  std::vector<double> sentAt;
  int enters = 0;
  double reaction = 0.05;         // the client's time to take an Enter
  bool stuck = false;             // the client never takes an Enter
  // A rate limit: at most `limitLines` lines in any `limitSeconds`; an Enter
  // beyond it leaves the line in the box (0: no limit).
  int limitLines = 0;
  double limitSeconds = 0;

  void SetUp() override {
    MakeClient();
    room = AddChild("Lobby");
    transcript = Add(room, "RICHCNTL", "\rAnn:\thi");
    Add(room, "_AOL_Combobox");
    Add(room, "_AOL_Listbox");
    AddMany(room, "_AOL_Static", 3);
    box = Add(room, "RICHCNTL", "", boxHandler);
    Add(room, "_AOL_Icon");
    boxHandler->chr = [this](Hwnd, unsigned char c) {
      if (c != 13) return;
      ++enters;
      if (stuck) return;
      desk.After(reaction, [this] { TakeLine(); });
    };
  }

  bool Limited() {
    if (limitLines == 0) return false;
    int recent = 0;
    for (double t : sentAt) recent += t > desk.Now() - limitSeconds ? 1 : 0;
    return recent >= limitLines;
  }

  void TakeLine() {
    std::string text = desk.TitleOf(box);
    const auto cr = text.rfind('\r');
    const std::string line = cr == std::string::npos ? text : text.substr(cr + 1);
    if (line.empty() || Limited()) return;
    sent.push_back(line);
    sentAt.push_back(desk.Now());
    desk.SetTitle(transcript, desk.TitleOf(transcript) + "\rZed:\t" + line);
    desk.SetTitle(box, "");
  }
};

TEST_F(Chat, ALineGoesOutOnceAndTheCallReturnsAfterItsPause) {
  driver().SayInChat("hello room");
  EXPECT_EQ(sent, std::vector<std::string>{"hello room"});
  EXPECT_NEAR(desk.Now(), reaction + limits.afterChatLine, limits.pollInterval + 1e-9);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(driver().ReadTranscript(), "\rAnn:\thi\rZed:\thello room");
}

TEST_F(Chat, TheEntryBoxIsFlushedFirst) {
  struct Case {
    const char* box;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"half a li", {"half a li", "mine"}},       // the operator's half line goes first
      {"old\rhalf", {"half", "mine"}},            // only what follows the last CR counts
      {"done\r", {"mine"}},                        // ends with CR: empty, no flush
      {"", {"mine"}},
  };
  for (const Case& c : cases) {
    sent.clear();
    desk.SetTitle(box, c.box);
    driver().SayInChat("mine");
    EXPECT_EQ(sent, c.sent) << c.box;
  }
}

TEST_F(Chat, TheEmptyTextStillGetsItsEnter) {
  driver().SayInChat("");
  EXPECT_TRUE(sent.empty());  // the client sends no empty line
  EXPECT_EQ(enters, 1);
}

TEST_F(Chat, ASlowClientGetsOneEnterForTheHalfLineNotOneEveryLook) {
  reaction = 0.3;  // far longer than the poll interval
  desk.SetTitle(box, "half");
  driver().SayInChat("mine");
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(sent, (std::vector<std::string>{"half", "mine"}));
}

// A client that holds lines back beyond its rate limit: every line of a burst
// still goes out, once each and in order, within the bound the limit allows.
TEST_F(Chat, LinesHeldBackByARateLimitAllGoOutInOrder) {
  struct Case {
    int lines;
    double seconds;
  };
  const Case cases[] = {{3, 1.0}, {1, 1.0}, {2, 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines in " + std::to_string(c.seconds) + " s");
    sent.clear();
    sentAt.clear();
    limitLines = c.lines;
    limitSeconds = c.seconds;
    desk.RunUntil(desk.Now() + c.seconds);  // the last case's lines are out of the window
    std::vector<std::string> said;
    for (int i = 0; i < 8; ++i) {
      said.push_back("line " + std::to_string(i));
      driver().SayInChat(said.back());
    }
    EXPECT_EQ(sent, said);
    EXPECT_EQ(desk.TitleOf(box), "");
  }
}

// A box the client never empties: the call gives up after its bound and puts
// nothing in over the text it holds.
TEST_F(Chat, AStuckEntryBoxIsNeverOverwritten) {
  stuck = true;
  desk.SetTitle(box, "held line");
  const double real = RealSeconds([&] { driver().SayInChat("mine"); });
  EXPECT_EQ(desk.TitleOf(box), "held line");
  EXPECT_NEAR(desk.Now(), limits.chatLineWait + limits.afterChatLine, limits.pollInterval + 1e-6);
  // Enter again every interval, not on every look.
  EXPECT_LE(enters, static_cast<int>(limits.chatLineWait / limits.chatEnterInterval) + 1);
  EXPECT_GE(enters, static_cast<int>(limits.chatLineWait / limits.chatEnterInterval) - 1);
  EXPECT_LT(real, kRealSecondsBound);

  // Once the client takes lines again, the held one goes first.
  stuck = false;
  driver().SayInChat("mine");
  EXPECT_EQ(sent, (std::vector<std::string>{"held line", "mine"}));
}

// A client that hangs gives no answer: its entry box is not taken for empty,
// and the line is put in only once the box answers. A hang that outlasts the
// wait for the box leaves the box as it is and the line not taken.
TEST_F(Chat, AHungClientsEntryBoxIsNotTakenForEmpty) {
  struct Case {
    const char* what;
    double hang;
    ChatLine fared;
    std::vector<std::string> sent;  // by the end of the hang and a second more
  };
  const Case cases[] = {
      {"short hang", 3, ChatLine::Went, {"half", "mine"}},
      {"hang past the wait for the box", limits.chatLineWait + 10, ChatLine::NotTaken, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sent.clear();
    desk.SetTitle(box, "half");
    desk.Hang(kClientProgram, c.hang);
    EXPECT_EQ(driver().SayInChat("mine"), c.fared);
    desk.RunUntil(desk.HungUntil(kClientProgram) + 1);
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(desk.TitleOf(box), c.fared == ChatLine::Went ? "" : "half");
  }
}

// A room the client is still building: its entry box comes after the rest.
TEST_F(Chat, AnEntryBoxThatComesLateStillGetsTheLine) {
  const Hwnd late = AddChild("Lobby 2");
  const Hwnd lateTranscript = Add(late, "RICHCNTL");
  Add(late, "_AOL_Combobox");
  Add(late, "_AOL_Listbox");
  auto lateHandler = std::make_shared<ScriptedHandler>();
  Hwnd lateBox = 0;
  lateHandler->chr = [&](Hwnd, unsigned char c) {
    if (c != 13) return;
    sent.push_back(desk.TitleOf(lateBox));
    desk.SetTitle(lateBox, "");
  };
  desk.Schedule(0.5, [&] {
    AddMany(late, "_AOL_Static", 3);
    lateBox = Add(late, "RICHCNTL", "", lateHandler);
  });
  EXPECT_EQ(driver().LocateChatRoom(), late);
  driver().SayInChat("mine");
  EXPECT_EQ(sent, std::vector<std::string>{"mine"});
  EXPECT_EQ(driver().ReadTranscript(), desk.TitleOf(lateTranscript));
}

TEST_F(Chat, NoRoomInFrontMeansNothingIsSent) {
  const Hwnd mailbox = AddChild("Zed's Online Mailbox");
  EXPECT_EQ(driver().LocateChatRoom(), 0u);
  EXPECT_EQ(driver().ReadTranscript(), "");
  driver().SayInChat("lost");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(enters, 0);
  EXPECT_NEAR(desk.Now(), limits.afterChatLine, 1e-9);

  desk.MoveToBack(mailbox);
  EXPECT_EQ(driver().LocateChatRoom(), room);
}

TEST_F(Chat, ARoomNeedsItsThreeControls) {
  for (const char* missing : {"RICHCNTL", "_AOL_Combobox", "_AOL_Listbox"}) {
    const Hwnd other = AddChild("Other");
    for (const char* cls : {"RICHCNTL", "_AOL_Combobox", "_AOL_Listbox"})
      if (std::string(cls) != missing) Add(other, cls);
    EXPECT_EQ(driver().LocateChatRoom(), 0u) << missing;
    desk.Destroy(other);
  }
  EXPECT_EQ(driver().LocateChatRoom(), room);
}

TEST_F(Chat, ARoomWithoutAnEntryBoxDropsTheLineAfterTheBound) {
  const Hwnd small = AddChild("Small");
  Add(small, "RICHCNTL", "text");
  Add(small, "_AOL_Combobox");
  Add(small, "_AOL_Listbox");
  driver().SayInChat("nowhere");
  EXPECT_TRUE(sent.empty());
  EXPECT_NEAR(desk.Now(), limits.chatLineWait + limits.afterChatLine, limits.pollInterval + 1e-6);
}

TEST(ChatWithoutClient, SayOnlyWaits) {
  Desktop desk;
  AolDriver driver(desk);
  driver.SayInChat("x");
  EXPECT_NEAR(desk.Now(), 0.15, 1e-9);
  EXPECT_EQ(driver.ReadTranscript(), "");
}

}  // namespace
}  // namespace qv::test
