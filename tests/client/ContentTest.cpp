// Rich text, edit and view controls keep their content apart from their
// caption: another program that reads them through GetWindowText gets the
// empty caption, through WM_GETTEXT their text.

#include <functional>
#include <string>

#include "driver/AolDriver.h"
#include "tests/client/ClientFixture.h"

namespace qv::testing {
namespace {

struct ContentWorld : ClientWorld {};

TEST_F(ContentWorld, TextsAreReadOnlyThroughWmGetText) {
  ClientConfig c = Config();
  c.refused = {"Bob"};
  Start(c);
  client->MemberSays("Ann", "hello");
  client->OpenMailbox(Mailbox::NewMail);
  Hwnd mailbox = Topmost();
  ws.ListSetCurSel(NewMailTree(mailbox), 1);
  Click(ChildOfClass(mailbox, "_AOL_Icon"));
  Wait(0.1);
  Hwnd mail = Topmost();
  Click(ToolbarIcon(1));
  Wait(0.1);
  Form f = FrontForm(18);
  Fill(f, "Bob", "Hi", "Body text");
  Click(f.send);
  Wait(0.1);
  Hwnd error = ChildOfTitle(Mdi(), "Error");
  ASSERT_NE(error, 0u) << Dump();

  struct Case {
    const char* what;
    Hwnd window;
    std::string content;  // a part of what WM_GETTEXT gives
  };
  client->BringChatToFront();
  const Case cases[] = {
      {"transcript", ChildOfClass(ChatRoom(), "RICHCNTL"), "Ann:  hello"},
      {"mail text", ChildOfClass(mail, "RICHCNTL"), "From: MailPal"},
      {"recipient field", f.recipient, "Bob"},
      {"subject field", f.subject, "Hi"},
      {"mail body", f.text, "Body text"},
      {"error text", ChildOfClass(error, "_AOL_View"), "Bob - mailbox is full"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_NE(k.window, 0u) << Dump();
    EXPECT_NE(Text(k.window).find(k.content), std::string::npos) << Text(k.window);
    EXPECT_EQ(ws.TitleLength(k.window), 0u);
    EXPECT_EQ(Title(k.window), "");
  }
}

TEST_F(ContentWorld, SettingTheTextLeavesTheCaptionAndOtherControlsShowTheirCaption) {
  Start();
  Hwnd box = EntryBox();
  ws.SetText(box, "typed");
  EXPECT_EQ(Text(box), "typed");
  EXPECT_EQ(Title(box), "");
  // A window without content of its own: its text is its caption.
  Hwnd people = ChildOfClass(ChatRoom(), "_AOL_Static");
  EXPECT_EQ(Text(people), "People Here");
  EXPECT_EQ(Title(people), "People Here");
  EXPECT_EQ(Title(ChatRoom()), "Lobby 12");
  EXPECT_EQ(Text(ChatRoom()), "Lobby 12");
}

// The driver reads the transcript and the error text as a program outside
// the client must: a read through the caption would come back empty.
TEST_F(ContentWorld, DriverReadsTranscriptAndErrorTextThroughTheirContent) {
  ClientConfig c = Config();
  c.refused = {"annlee99"};
  Start(c);
  AolDriver driver(desktop);
  client->MemberSays("Ann", "/zed send 1");
  EXPECT_EQ(driver.ReadTranscript(), "Ann:  /zed send 1");
  const MailResult refused = driver.ComposeMail("(AnnLee99),", "Find", "results");
  EXPECT_EQ(refused.outcome, MailOutcome::Refused);
  EXPECT_NE(refused.errorText.find("AnnLee99 - mailbox is full"), std::string::npos) << refused.errorText;
}

}  // namespace
}  // namespace qv::testing
