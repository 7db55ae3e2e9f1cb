/*
 * Plays a chat session through the client's windows: text goes into the entry box, character 13
 * sends it, MemberSays adds the lines of others, and the outcome is read from the transcript
 * control and the client's record. The record keeps two lists, said for own lines as they were
 * typed and room for lines as the room showed them. An own line enters said at once but reaches
 * the transcript only after the client's delay, so tests wait before reading it. Handles are found
 * through the topmost child window, which means that the room must be in front when its controls
 * are looked up.
 */
#include <string>
#include <vector>

#include "tests/client/ClientFixture.h"

namespace qv::testing {
namespace {

using ChatRoomTest = ClientWorld;

TEST_F(ChatRoomTest, IsTheTopmostChildWithItsThreeControlsAndEntryBoxAtPlusSix) {
  Start();
  Hwnd room = ChatRoom();
  ASSERT_NE(room, 0u) << Dump();
  Hwnd transcript = ChildOfClass(room, "RICHCNTL");
  // Transcript and entry box share the class RICHCNTL and ChildOfClass stops at the first, so the
  // entry box has to be reached by counting siblings.
  Hwnd entry = Step(transcript, 6);
  ASSERT_NE(entry, 0u);
  EXPECT_NE(entry, transcript);
  EXPECT_EQ(ws.ClassName(entry, 250), "RICHCNTL");
  EXPECT_EQ(Transcript(), "");
  EXPECT_EQ(ChildOfTitle(Mdi(), "Welcome, "), Step(room, 1)) << "the welcome window is behind the room";
}

TEST_F(ChatRoomTest, SentLineEmptiesTheBoxAtOnceAndShowsAfterTheDelay) {
  ClientConfig c = Config();
  c.delay = 0.4;
  Start(c);
  Say("<b><font face=\"Arial Narrow\"><font color=#006060>Hi<font color=#600060>!");
  EXPECT_EQ(Text(EntryBox()), "") << "the box is empty right after Enter";
  ASSERT_EQ(client->Record().said.size(), 1u);
  EXPECT_EQ(client->Record().said[0].text, "<b><font face=\"Arial Narrow\"><font color=#006060>Hi<font color=#600060>!")
      << "said keeps the mark-up";
  // 0.39 and then 0.01 land exactly on the delay of 0.4: the line must show at that moment and not
  // before.
  Wait(0.39);
  EXPECT_EQ(Transcript(), "") << "not before the client's delay";
  Wait(0.01);
  EXPECT_EQ(Transcript(), "Zed:  Hi!");
  ASSERT_EQ(client->Record().room.size(), 1u);
  EXPECT_EQ(client->Record().room[0].name, "Zed");
  EXPECT_EQ(client->Record().room[0].text, "Hi!");
  EXPECT_DOUBLE_EQ(client->Record().room[0].t, 0.4);
}

TEST_F(ChatRoomTest, TranscriptLinesAfterTheFirstBeginWithCharacter13) {
  Start();
  client->MemberSays("Ann Lee", "/Zed send 12");
  Say("one");
  // A member's line shows at once, an own line after the delay; without this wait Bob's line could
  // come before "one".
  Wait(0.15);
  client->MemberSays("Bob", "<i>two</i>");
  EXPECT_EQ(Transcript(), "Ann Lee:  /Zed send 12\rZed:  one\rBob:  two");
  // Read as the engine reads a line: name before the first ":", message after
  // the colon and the two characters that follow it.
  const std::string t = "\r" + Transcript();
  std::vector<std::string> names, messages;
  for (std::size_t a = 0; a < t.size();) {
    // The search starts at a + 1 because a itself stands on the "\r" that opens the line.
    std::size_t b = t.find('\r', a + 1);
    if (b == std::string::npos) b = t.size();
    const std::string line = t.substr(a, b - a);
    const std::size_t c = line.find(':');
    names.push_back(line.substr(1, c - 1));
    // In "\rZed:  one" the colon is at 4, so the name is the 3 characters from 1 and the message
    // starts at 7.
    messages.push_back(line.substr(c + 3));
    a = b;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Ann Lee", "Zed", "Bob"}));
  EXPECT_EQ(messages, (std::vector<std::string>{"/Zed send 12", "one", "two"}));
}

TEST_F(ChatRoomTest, HalfTypedLineIsSentByTheFirstEnterAndAnEmptyBoxSendsNothing) {
  Start();
  Hwnd box = EntryBox();
  for (char c : std::string("hal")) ws.Char(box, static_cast<unsigned char>(c));
  ws.Char(box, 'x');
  ws.Char(box, 8);  // backspace
  EXPECT_EQ(Text(box), "hal");
  ws.Char(box, 13);
  ws.Char(box, 13);  // the flush looks again: the box is empty now
  ws.SetText(box, "");
  ws.Char(box, 13);
  Wait(1.0);
  ASSERT_EQ(client->Record().said.size(), 1u);
  EXPECT_EQ(client->Record().said[0].text, "hal");
  EXPECT_EQ(Transcript(), "Zed:  hal");
}

TEST_F(ChatRoomTest, SendIconSendsTheBoxLikeEnter) {
  Start();
  ws.SetText(EntryBox(), "by icon");
  // The send icon is the sibling right after the entry box.
  Click(Step(EntryBox(), 1));
  Wait(0.1);
  EXPECT_EQ(Transcript(), "Zed:  by icon");
}

TEST_F(ChatRoomTest, LineWithLineBreaksStaysOneTranscriptLine) {
  Start();
  Say("a\rb\nc");
  Wait(0.1);
  EXPECT_EQ(client->Record().said.at(0).text, "a\rb\nc");
  // Transcript lines are separated by "\r", so a break kept inside a message would read as a new
  // line without a name.
  EXPECT_EQ(Transcript(), "Zed:  a b c");
}

TEST_F(ChatRoomTest, OwnLinesWithoutSignOnAreTheGuestsAndThereIsNoWelcomeWindow) {
  ClientConfig c = Config();
  c.screenName.clear();
  Start(c);
  EXPECT_EQ(ChildOfTitle(Mdi(), "Welcome, "), 0u);
  Say("hi");
  Wait(0.1);
  EXPECT_EQ(Transcript(), "Guest:  hi");
}

TEST_F(ChatRoomTest, RoomBehindAnotherWindowIsNotFoundUntilItComesBack) {
  Start();
  ASSERT_TRUE(client->OpenMailbox(Mailbox::NewMail));
  // ChatRoom() looks at the topmost child only, and that is now the mailbox.
  EXPECT_EQ(ChatRoom(), 0u);
  client->MemberSays("Ann", "still heard");
  client->BringChatToFront();
  ASSERT_NE(ChatRoom(), 0u);
  EXPECT_EQ(Transcript(), "Ann:  still heard");
}

TEST_F(ChatRoomTest, PeopleHereListsWhoSpoke) {
  Start();
  client->MemberSays("Ann", "x");
  client->MemberSays("Ann", "y");
  client->MemberSays("Bob", "z");
  Hwnd people = ChildOfClass(ChatRoom(), "_AOL_Listbox");
  // Ann counts once for her two lines, and Zed is listed without having spoken.
  ASSERT_EQ(ws.ListCount(people), 3);
  EXPECT_EQ(ws.ListText(people, 0), "Zed");
  EXPECT_EQ(ws.ListText(people, 2), "Bob");
}

TEST_F(ChatRoomTest, LinesAfterTheRoomClosedAreNeitherShownNorRecorded) {
  Start();
  Say("going");
  // The own line is already in said, but its showing is still pending when the room goes, so room
  // stays empty.
  ws.Close(ChatRoom());
  Wait(0.1);
  client->MemberSays("Ann", "nobody hears");
  EXPECT_TRUE(client->Record().room.empty());
  EXPECT_EQ(client->Record().said.size(), 1u);
}

TEST_F(ChatRoomTest, ChatLimitHoldsLinesBackUntilTheLimitAllows) {
  // At most 2 lines in any 3 seconds: lines at 0 and 1 go, the third Enter
  // (at 2) leaves its line in the box, Enter again at 2.9 still does, at 3.0
  // the first line has left the window and the held line goes.
  ClientConfig c = Config();
  c.chatLimitLines = 2;
  c.chatLimitSeconds = 3;
  Start(c);
  struct Step {
    double at;
    const char* typed;  // nullptr: Enter on what the box holds
    std::vector<std::string> said;
    const char* box;
  };
  // "four" is held at 3.5 because the lines sent at 1.0 and 3.0 fill the window; at 4.0 the one
  // from 1.0 has left it.
  const Step steps[] = {
      {0.0, "one", {"one"}, ""},
      {1.0, "two", {"one", "two"}, ""},
      {2.0, "three", {"one", "two"}, "three"},
      {2.9, nullptr, {"one", "two"}, "three"},
      {3.0, nullptr, {"one", "two", "three"}, ""},
      {3.5, "four", {"one", "two", "three"}, "four"},
      {4.0, nullptr, {"one", "two", "three", "four"}, ""},
  };
  for (const Step& k : steps) {
    SCOPED_TRACE(k.at);
    desktop.RunUntil(k.at);
    // Setting the text would replace the held line, so the nullptr rows press Enter only.
    if (k.typed) ws.SetText(EntryBox(), k.typed);
    ws.Char(EntryBox(), 13);
    std::vector<std::string> said;
    for (const auto& line : client->Record().said) said.push_back(line.text);
    EXPECT_EQ(said, k.said);
    EXPECT_EQ(Text(EntryBox()), k.box);
  }
}

}  // namespace
}  // namespace qv::testing
