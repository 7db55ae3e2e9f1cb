/*
 * Checks the Desktop's window tree: sibling order, destruction, message delivery, text reads and
 * the foreground window. Windows are made with Create, which takes a class, a title and optionally
 * a parent, a front flag and an activate flag, plus a handler that receives the window's messages.
 * The tests send messages or change windows through the Desktop, then compare the handler's log or
 * the order of the windows with what is expected. Handles of windows that do not exist must be
 * accepted by every call tried here and have no effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/Desktop.h"

namespace qv {
namespace {

// Records every message it is sent; optionally handles WM_CLOSE itself.
class Recorder : public WindowHandler {
 public:
  std::vector<std::string> log;
  // Returned from OnClose: true tells the desktop that the close was dealt with and the window
  // stays, false lets it be destroyed.
  bool keepOnClose = false;
  // The rows this handler reports for a list window; the desktop asks for them through ListCount
  // and ListText.
  std::vector<std::string> entries;

  bool OnClose(Hwnd) override {
    log.push_back("close");
    return keepOnClose;
  }
  void OnKeyDown(Hwnd, int vk) override { log.push_back("down " + std::to_string(vk)); }
  void OnKeyUp(Hwnd, int vk) override { log.push_back("up " + std::to_string(vk)); }
  void OnChar(Hwnd, unsigned char c) override { log.push_back("char " + std::to_string(c)); }
  void OnLButtonDown(Hwnd) override { log.push_back("lbdown"); }
  void OnLButtonUp(Hwnd) override { log.push_back("lbup"); }
  void OnSetCheck(Hwnd, bool on) override { log.push_back(on ? "check" : "uncheck"); }
  void OnTextSet(Hwnd) override { log.push_back("text"); }
  void OnKeys(Hwnd, std::string_view keys) override { log.push_back("keys " + std::string(keys)); }
  int ListCount(Hwnd) override { return static_cast<int>(entries.size()); }
  // at() throws for an index outside entries, and a negative one turns into a huge size_t. The
  // reads of rows 2 and -1 below would therefore fail the test if that exception got out of the
  // desktop.
  std::string ListText(Hwnd, int i) override { return entries.at(static_cast<std::size_t>(i)); }
  void ListSetCurSel(Hwnd, int i) override { log.push_back("cursel " + std::to_string(i)); }
};

// Lists the titles of parent's children from front to back by following NextSibling. Parent 0
// means the top-level windows, and then at least one must exist, because front() on an empty
// vector is undefined.
std::vector<std::string> Titles(Desktop& d, Hwnd parent) {
  std::vector<std::string> out;
  for (Hwnd h = parent ? d.FirstChild(parent) : d.Children(0).front(); h; h = d.NextSibling(h))
    out.push_back(d.TitleOf(h));
  return out;
}

// Gives each test a frame with an MDI area in it. The members are initialized in the order they
// are declared, so d must stay before frame, and frame before mdi, which uses it as its parent.
struct MdiFixture : ::testing::Test {
  Desktop d;
  Hwnd frame = d.Create({"AOL Frame25", "Frame"});
  Hwnd mdi = d.Create({"MDIClient", "", frame});
  Hwnd Child(const std::string& title, bool front = false) {
    return d.Create({"AOL Child", title, mdi, front});
  }
};

TEST_F(MdiFixture, ChildrenComeAtTheBackOrTheFrontAsAsked) {
  Child("a");
  Child("b");
  Child("c", true);
  // "a" and "b" are each added at the back, then "c" goes in front of both.
  EXPECT_EQ(Titles(d, mdi), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(MdiFixture, MinimizingBringsTheNextInFrontRestoringBringsItBack) {
  Hwnd a = Child("a");
  Hwnd b = Child("b");
  Child("c");
  // Minimizing moves the window behind its siblings, so a, b, c becomes b, c, a. Doing the same to
  // b gives c, a, b, and restoring a lifts it to the front again.
  d.ShowMinimized(a);
  EXPECT_EQ(Titles(d, mdi), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(d.State(a), ShowState::Minimized);
  d.ShowMinimized(b);
  EXPECT_EQ(Titles(d, mdi), (std::vector<std::string>{"c", "a", "b"}));
  d.ShowNormal(a);
  EXPECT_EQ(Titles(d, mdi), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(d.State(a), ShowState::Normal);
}

TEST_F(MdiFixture, DestroyTakesDescendantsAndTheNextSiblingComesFirst) {
  Hwnd a = Child("a");
  // A child of a, to show that destroying a takes its whole subtree along.
  Hwnd inner = d.Create({"_AOL_Icon", "x", a});
  Child("b");
  d.Destroy(a);
  EXPECT_FALSE(d.Exists(a));
  EXPECT_FALSE(d.Exists(inner));
  EXPECT_EQ(Titles(d, mdi), std::vector<std::string>{"b"});
}

TEST_F(MdiFixture, CloseDestroysUnlessTheHandlerKeepsTheWindow) {
  auto keeper = std::make_shared<Recorder>();
  keeper->keepOnClose = true;
  Hwnd kept = d.Create({"AOL Child", "kept", mdi}, keeper);
  auto plain = std::make_shared<Recorder>();
  Hwnd gone = d.Create({"AOL Child", "gone", mdi}, plain);
  // This window has no handler, so nothing can object to the close and it is destroyed.
  Hwnd bare = Child("bare");
  d.Close(kept);
  d.Close(gone);
  d.Close(bare);
  EXPECT_TRUE(d.Exists(kept));
  EXPECT_FALSE(d.Exists(gone));
  EXPECT_FALSE(d.Exists(bare));
  EXPECT_EQ(keeper->log, std::vector<std::string>{"close"});
  EXPECT_EQ(plain->log, std::vector<std::string>{"close"});
}

// A handler that destroys its own window (and so drops the desktop's
// reference to itself) while handling a message.
class SelfDestroyer : public WindowHandler {
 public:
  explicit SelfDestroyer(Desktop& d) : d_(d) {}
  void OnLButtonUp(Hwnd self) override {
    // Destroy drops the desktop's stored reference to this object, so the write below is valid
    // only if the desktop holds another one for the length of the call.
    d_.Destroy(self);
    clicked = true;  // still alive here
  }
  bool clicked = false;

 private:
  Desktop& d_;
};

TEST_F(MdiFixture, HandlerMayDestroyItsOwnWindowWhileHandling) {
  auto h = std::make_shared<SelfDestroyer>(d);
  std::weak_ptr<SelfDestroyer> watch = h;
  // The handler is moved in, which leaves the test with just the weak pointer. Keeping a
  // shared_ptr here would stop watch from ever expiring.
  Hwnd w = d.Create({"_AOL_Icon", "", mdi}, std::move(h));
  d.LButtonUp(w);
  EXPECT_FALSE(d.Exists(w));
  EXPECT_TRUE(watch.expired()) << "the handler is freed once the call returned";
}

TEST_F(MdiFixture, MessagesReachTheHandlerInOrder) {
  auto r = std::make_shared<Recorder>();
  r->entries = {"one", "two"};
  Hwnd w = d.Create({"_AOL_Tree", "", mdi}, r);
  d.LButtonDown(w);
  d.LButtonUp(w);
  d.KeyDown(w, kVkSpace);
  d.KeyUp(w, kVkSpace);
  d.Char(w, 13);
  d.SetCheck(w, true);
  d.SetCheck(w, false);
  d.ListSetCurSel(w, 1);
  d.SetText(w, "new");
  // The log shows that a text change arrived but not its value, so the new text is read back with
  // GetText below.
  EXPECT_EQ(r->log, (std::vector<std::string>{"lbdown", "lbup", "down 32", "up 32", "char 13", "check",
                                              "uncheck", "cursel 1", "text"}));
  EXPECT_EQ(d.GetText(w, 100), "new");
  EXPECT_EQ(d.ListCount(w), 2);
  EXPECT_EQ(d.ListText(w, 1), "two");
  EXPECT_EQ(d.ListTextLength(w, 0), 3u);
  // Rows outside 0 to 1 read as empty, with length 0, instead of failing.
  EXPECT_EQ(d.ListText(w, 2), "");
  EXPECT_EQ(d.ListText(w, -1), "");
  EXPECT_EQ(d.ListTextLength(w, 7), 0u);
}

TEST(DesktopReads, CapacityCountsTheClosingNul) {
  Desktop d;
  Hwnd w = d.Create({"_AOL_Checkbox", "Welcome, Zed!"});
  struct Case {
    std::size_t capacity;
    const char* title;
    const char* cls;
  };
  // The capacity includes the closing NUL, so 9 leaves room for 8 characters, "Welcome,". The
  // 13-character title needs 14, and 0 and 1 both give nothing.
  for (const Case& c : {Case{0, "", ""}, Case{1, "", ""}, Case{2, "W", "_"}, Case{9, "Welcome,", "_AOL_Che"},
                        Case{14, "Welcome, Zed!", "_AOL_Checkbox"}, Case{250, "Welcome, Zed!", "_AOL_Checkbox"}}) {
    SCOPED_TRACE(c.capacity);
    EXPECT_EQ(d.Title(w, c.capacity), c.title);
    EXPECT_EQ(d.GetText(w, c.capacity), c.title);
    EXPECT_EQ(d.ClassName(w, c.capacity), c.cls);
  }
  // The lengths leave out the NUL, so a caller has to ask for one more than this to get the whole
  // title.
  EXPECT_EQ(d.TitleLength(w), 13u);
  EXPECT_EQ(d.GetTextLength(w), 13u);
}

TEST(DesktopReads, MissingWindowsGiveNothingAndTakeNothing) {
  Desktop d;
  Hwnd gone = d.Create({"AOL Child", "x"});
  d.Destroy(gone);
  for (Hwnd h : {Hwnd{0}, gone, Hwnd{0xdead}}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(d.FirstChild(h), 0u);
    EXPECT_EQ(d.NextSibling(h), 0u);
    EXPECT_EQ(d.ClassName(h, 250), "");
    EXPECT_EQ(d.Title(h, 250), "");
    EXPECT_EQ(d.TitleLength(h), 0u);
    EXPECT_EQ(d.GetText(h, 250), "");
    EXPECT_EQ(d.ListCount(h), 0);
    EXPECT_EQ(d.ListText(h, 0), "");
    d.SetText(h, "x");
    d.Close(h);
    d.KeyDown(h, kVkHome);
    d.KeyUp(h, kVkHome);
    d.Char(h, 13);
    d.LButtonDown(h);
    d.LButtonUp(h);
    d.SetCheck(h, true);
    d.ListSetCurSel(h, 0);
    d.ShowNormal(h);
    d.ShowMinimized(h);
    d.SetTopmost(h);
    d.Activate(h);
    // 0 is left out because as a parent it means the top level, where Create would succeed and
    // spoil the checks after the loop.
    if (h != 0) {
      EXPECT_EQ(d.Create({"x", "y", h}), 0u) << "no child of a missing parent";
    }
  }
  EXPECT_EQ(d.Foreground(), 0u);
  EXPECT_TRUE(d.Children(0).empty());
}

TEST(DesktopTopLevel, FindsByClassAndExactTitleInZOrder) {
  Desktop d;
  Hwnd box = d.Create({"#32770", "America Online"});
  // Two spaces in this title and one in the dialog's: an exact comparison is what tells them
  // apart.
  Hwnd frame = d.Create({"AOL Frame25", "America  Online"});
  Hwnd modal = d.Create({"_AOL_Modal", "Mail Preferences"});
  // With the last argument true, the empty title matches any title.
  EXPECT_EQ(d.FindTopLevel("AOL Frame25", "", true), frame);
  EXPECT_EQ(d.FindTopLevel("#32770", "America Online", false), box);
  EXPECT_EQ(d.FindTopLevel("#32770", "america online", false), 0u) << "titles compare exactly";
  EXPECT_EQ(d.FindTopLevel("_AOL_Modal", "Mail", false), 0u);
  EXPECT_EQ(d.FindTopLevel("_AOL_Modal", "", true), modal);
  EXPECT_EQ(d.FindTopLevel("AOL Frame", "", true), 0u) << "class names compare whole";
}

TEST(DesktopTopLevel, TopmostWindowsStayInFrontOfActivatedOnes) {
  Desktop d;
  Hwnd main = d.Create({"ThunderRT6FormDC", "Quorvane"});
  d.SetTopmost(main);
  Hwnd frame = d.Create({"AOL Frame25", "America  Online"});
  Hwnd modal = d.Create({"_AOL_Modal", "Mail Preferences", 0, false, true});
  // The topmost window comes first although it is not in the foreground. The modal, created as
  // active, goes in front of the frame but stays behind main.
  EXPECT_EQ(d.Children(0), (std::vector<Hwnd>{main, modal, frame}));
  EXPECT_EQ(d.Foreground(), modal);
  EXPECT_TRUE(d.ActivateByTitle("America  Online"));
  EXPECT_EQ(d.Foreground(), frame);
  // Activating the frame lifts it over the modal, still behind the topmost main.
  EXPECT_EQ(d.Children(0), (std::vector<Hwnd>{main, frame, modal}));
  EXPECT_FALSE(d.ActivateByTitle("America"));
  EXPECT_EQ(d.Foreground(), frame);
  d.Activate(main);
  EXPECT_EQ(d.Foreground(), main);
  EXPECT_TRUE(d.IsTopmost(main));
}

TEST(DesktopTopLevel, KeysGoToTheForegroundWindowAndItsSuccessorAfterItGoes) {
  Desktop d;
  auto frameKeys = std::make_shared<Recorder>();
  auto boxKeys = std::make_shared<Recorder>();
  Hwnd frame = d.Create({"AOL Frame25", "America  Online", 0, false, true}, frameKeys);
  Hwnd box = d.Create({"#32770", "America Online", 0, false, true}, boxKeys);
  d.SendKeys("p");
  d.Destroy(box);
  EXPECT_EQ(d.Foreground(), frame);
  d.SendKeys("^i");
  // Empty keys must not reach the handler, so the frame's log ends with "^i" alone.
  d.SendKeys("");
  EXPECT_EQ(boxKeys->log, std::vector<std::string>{"keys p"});
  EXPECT_EQ(frameKeys->log, std::vector<std::string>{"keys ^i"});
}

TEST(DesktopTopLevel, DumpNamesEveryWindowForFailureMessages) {
  Desktop d;
  Hwnd frame = d.Create({"AOL Frame25", "America  Online"});
  Hwnd mdi = d.Create({"MDIClient", "", frame});
  Hwnd mailbox = d.Create({"AOL Child", "Zed's Online Mailbox", mdi});
  d.ShowMinimized(mailbox);
  const std::string dump = d.Dump();
  EXPECT_NE(dump.find("\"AOL Frame25\" \"America  Online\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("    "), std::string::npos) << "children are indented";
  // The state follows directly after the closing quote of the title.
  EXPECT_NE(dump.find("Mailbox\" minimized"), std::string::npos) << dump;
}

}  // namespace
}  // namespace qv
