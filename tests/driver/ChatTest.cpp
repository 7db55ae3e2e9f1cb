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
  int enters = 0;
  double reaction = 0.05;         // the client's time to take an Enter
  bool stuck = false;             // the client never takes an Enter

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
      desk.After(reaction, [this] {
        std::string text = desk.TitleOf(box);
        const auto cr = text.rfind('\r');
        const std::string line = cr == std::string::npos ? text : text.substr(cr + 1);
        sent.push_back(line);
        desk.SetTitle(transcript, desk.TitleOf(transcript) + "\rZed:\t" + line);
        desk.SetTitle(box, "");
      });
    };
  }
};

TEST_F(Chat, ALineGoesOutOnceAndTheCallReturnsAfterItsPause) {
  driver().SayInChat("hello room");
  EXPECT_EQ(sent, std::vector<std::string>{"hello room"});
  EXPECT_NEAR(desk.Now(), limits.afterChatLine, 1e-9);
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

TEST_F(Chat, TheEmptyTextIsStillSentAsALine) {
  driver().SayInChat("");
  EXPECT_EQ(sent, std::vector<std::string>{""});
  EXPECT_EQ(enters, 1);
}

TEST_F(Chat, ASlowClientGetsOneEnterForTheHalfLineNotOneEveryLook) {
  reaction = 0.3;  // far longer than the poll interval
  desk.SetTitle(box, "half");
  driver().SayInChat("mine");
  EXPECT_EQ(enters, 2);
  // The system's line is sent in the client's time, after the call returned.
  desk.RunUntil(desk.Now() + 1);
  EXPECT_EQ(sent, (std::vector<std::string>{"half", "mine"}));
}

TEST_F(Chat, AStuckEntryBoxHoldsTheCallOnlyForTheFlushBound) {
  stuck = true;
  desk.SetTitle(box, "stuck text");
  const double real = RealSeconds([&] { driver().SayInChat("mine"); });
  EXPECT_EQ(enters, limits.chatFlushPasses + 1);
  EXPECT_NEAR(desk.Now(), limits.chatFlushPasses * limits.chatFlushWait + limits.afterChatLine,
              1e-6);
  EXPECT_LE(desk.Now(), 2.5);
  EXPECT_EQ(desk.TitleOf(box), "mine");  // the line is put in over the stuck text
  EXPECT_LT(real, kRealSecondsBound);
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

TEST_F(Chat, ARoomWithoutAnEntryBoxDropsTheLineQuietly) {
  const Hwnd small = AddChild("Small");
  Add(small, "RICHCNTL", "text");
  Add(small, "_AOL_Combobox");
  Add(small, "_AOL_Listbox");
  driver().SayInChat("nowhere");
  EXPECT_TRUE(sent.empty());
  EXPECT_NEAR(desk.Now(), limits.afterChatLine, 1e-9);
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
