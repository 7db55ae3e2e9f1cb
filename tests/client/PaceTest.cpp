// With a pace, every window the client opens after its start comes piece by
// piece: the window with its title first, then its controls in z-order, one
// every pace, each with its text already in it.

#include <string>
#include <vector>

#include "tests/client/ClientFixture.h"

namespace qv::testing {
namespace {

struct PaceWorld : ClientWorld {
  // The classes and texts of a window's children, front to back.
  std::vector<std::string> Pieces(Hwnd window) {
    std::vector<std::string> out;
    for (Hwnd h = ws.FirstChild(window); h; h = ws.NextSibling(h)) out.push_back(ws.ClassName(h, 250) + "=" + Text(h));
    return out;
  }
};

TEST_F(PaceWorld, ComposeWindowComesTitleFirstThenOneControlPerPace) {
  ClientConfig c = Config();
  c.pace = 0.5;
  c.delay = 0.05;
  Start(c);
  ASSERT_NE(ToolbarIcon(7), 0u) << "the windows of the start are whole at once";
  Click(ToolbarIcon(1));
  Wait(0.06);
  Hwnd compose = Topmost();
  ASSERT_EQ(Title(compose), "Write Mail");
  EXPECT_TRUE(Pieces(compose).empty()) << "found by its title, still without controls";
  const std::vector<std::string> expected = {"_AOL_Static=Send To:", "_AOL_Edit=", "_AOL_Static=Copy To:", "_AOL_Edit="};
  for (std::size_t n = 1; n <= expected.size(); ++n) {
    Wait(0.5);
    std::vector<std::string> pieces = Pieces(compose);
    EXPECT_EQ(pieces, std::vector<std::string>(expected.begin(), expected.begin() + static_cast<long>(n)));
  }
  // The send icon (first icon +18) is the 26th control.
  Form f = FrontForm(18);
  EXPECT_EQ(f.send, 0u);
  Wait(0.5 * 21);
  f = FrontForm(18);
  EXPECT_EQ(f.send, 0u);
  Wait(0.5);
  f = FrontForm(18);
  EXPECT_NE(f.send, 0u) << Dump();
}

TEST_F(PaceWorld, EachPieceComesWithItsText) {
  ClientConfig c = Config();
  c.pace = 0.25;
  c.refused = {"Bob"};
  Start(c);
  client->OpenMailbox(Mailbox::NewMail);
  Hwnd mailbox = Topmost();
  EXPECT_EQ(Title(mailbox), "Zed's Online Mailbox");
  EXPECT_EQ(NewMailTree(mailbox), 0u);
  ASSERT_TRUE(WaitUntil([&] { return Step(ChildOfClass(mailbox, "_AOL_Icon"), 3) != 0; }, 10));
  Hwnd tree = NewMailTree(mailbox);
  EXPECT_EQ(ws.ListCount(tree), 3) << "the tree comes with its entries";
  ws.ListSetCurSel(tree, 2);
  Click(ChildOfClass(mailbox, "_AOL_Icon"));
  Hwnd mail = 0;
  ASSERT_TRUE(WaitUntil([&] { return (mail = Topmost()) != mailbox; }));
  EXPECT_EQ(Title(mail), "Third mail");
  EXPECT_EQ(ChildOfClass(mail, "RICHCNTL"), 0u);
  ASSERT_TRUE(WaitUntil([&] { return ChildOfClass(mail, "RICHCNTL") != 0; }));
  EXPECT_NE(Text(ChildOfClass(mail, "RICHCNTL")).find("Third mail"), std::string::npos);
}

TEST_F(PaceWorld, WindowClosedWhileItIsBuiltGetsNoMorePieces) {
  ClientConfig c = Config();
  c.pace = 0.5;
  Start(c);
  client->OpenMailbox(Mailbox::FlashMail);
  Hwnd mailbox = Topmost();
  const std::size_t before = desktop.Children(Mdi()).size();
  Wait(0.6);
  ws.Close(mailbox);
  Wait(5);
  EXPECT_EQ(desktop.Children(Mdi()).size(), before - 1) << Dump();
}

}  // namespace
}  // namespace qv::testing
