// The main window's lists and text fields on real (or Wine's) user32, each
// over a plain hidden parent window. Windows only.
#ifdef _WIN32

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ListBox.h"
#include "windows/EntryBox.h"
#include "windows/ListBoxView.h"
#include "windows/SkinPart.h"

namespace qv {
namespace {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// A hidden top-level window to hold the controls under test.
class Parent {
 public:
  Parent() {
    // STATIC is a class the system provides, so nothing has to be registered first. Without
    // WS_VISIBLE the window stays hidden.
    hwnd_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, Instance(), nullptr);
  }
  ~Parent() { Destroy(); }
  HWND get() const { return hwnd_; }
  // Takes the child controls down with the window. Clearing the handle lets a test call this early
  // and the destructor call it again without effect.
  void Destroy() {
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }

 private:
  HWND hwnd_ = nullptr;
};

std::vector<std::string> Items(HWND list) {
  std::vector<std::string> items;
  const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // One byte more than the text length, for the NUL that LB_GETTEXT writes; the resize below
    // cuts it off again.
    std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
    const auto n = SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    items.push_back(text);
  }
  return items;
}

class ListBoxViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The SkinPart class has to exist before the counter is created, and the counter is set up
    // before the view that is given its address.
    SkinPart::Register(Instance());
    SkinPartDesc counter;
    counter.place = {0, 0, 17, 17};
    counter.caption = "?";
    counter_.Create(Instance(), parent_.get(), 1, std::move(counter));
    ListBoxViewDesc desc;
    desc.model = &model_;
    desc.place = {0, 20, 150, 57};
    desc.counter = &counter_;
    // Records the model's selection at the moment of the call, which shows whether it was updated
    // before the handler ran.
    desc.onDblClick = [this] { dblClicked_.push_back(model_.Selected()); };
    view_.Create(Instance(), parent_.get(), 2, std::move(desc));
  }
  HWND List() const { return view_.Handle(); }

  // Members are destroyed in reverse order: the view goes before the counter and the model it
  // points to, and the parent window goes last.
  Parent parent_;
  ListBox model_;
  SkinPart counter_;
  ListBoxView view_;
  std::vector<int> dblClicked_;
};

// Every change of the model leaves the list box holding exactly the model's
// entries, however the new entries relate to what it showed before.
TEST_F(ListBoxViewTest, ShowsTheModelAfterEveryKindOfChange) {
  struct Case {
    const char* what;
    std::vector<std::string> before, after;
  };
  const Case cases[] = {
      {"append to an empty list", {}, {"a"}},
      {"append", {"a", "b"}, {"a", "b", "c", "d"}},
      {"longer, but an entry changed", {"a", "b"}, {"a", "x", "c"}},
      {"same length, one entry changed", {"a", "b"}, {"a", "x"}},
      {"head removed", {"a", "b", "c"}, {"b", "c"}},
      {"middle removed", {"a", "b", "c"}, {"a", "c"}},
      {"emptied", {"a", "b"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_.Replace(c.before);
    ASSERT_EQ(Items(List()), c.before);
    // Adds entries singly only when the old list is a true prefix of the new one: {"a", "b"} to
    // {"a", "b", "c", "d"} adds "c" and "d", while {"a", "x", "c"} goes through Replace. The size
    // test comes first so that std::equal cannot read past the end of the shorter list.
    if (c.after.size() > c.before.size() &&
        std::equal(c.before.begin(), c.before.end(), c.after.begin())) {
      for (std::size_t i = c.before.size(); i < c.after.size(); ++i) model_.Add(c.after[i]);
    } else {
      model_.Replace(c.after);
    }
    EXPECT_EQ(Items(List()), c.after);
    EXPECT_EQ(counter_.Caption(), std::to_string(c.after.size()));
  }
}

TEST_F(ListBoxViewTest, KeepsTheOperatorsScrollPositionWhenEntriesGo) {
  std::vector<std::string> entries;
  // Thirty entries are far more than the box can show at once, so it can scroll to index 10.
  for (int i = 0; i < 30; ++i) entries.push_back("entry " + std::to_string(i));
  model_.Replace(entries);
  SendMessageA(List(), LB_SETTOPINDEX, 10, 0);
  ASSERT_EQ(SendMessageA(List(), LB_GETTOPINDEX, 0, 0), 10);
  model_.RemoveAt(0);
  // The index stays, not the entry: the top line showed "entry 10" and now shows "entry 11".
  EXPECT_EQ(SendMessageA(List(), LB_GETTOPINDEX, 0, 0), 10);
  EXPECT_EQ(Items(List()).front(), "entry 1");
}

TEST_F(ListBoxViewTest, SelectionGoesBothWaysAndADoubleClickSelectsFirst) {
  model_.Replace({"a", "b", "c"});
  model_.Select(2);
  EXPECT_EQ(SendMessageA(List(), LB_GETCURSEL, 0, 0), 2);
  model_.Select(-1);
  EXPECT_EQ(SendMessageA(List(), LB_GETCURSEL, 0, 0), LB_ERR);

  // LB_SETCURSEL sends the parent no notification, so the test passes LBN_SELCHANGE to the view
  // itself.
  SendMessageA(List(), LB_SETCURSEL, 1, 0);
  view_.OnCommand(LBN_SELCHANGE);
  EXPECT_EQ(model_.Selected(), 1);
  EXPECT_TRUE(dblClicked_.empty());

  SendMessageA(List(), LB_SETCURSEL, 0, 0);
  view_.OnCommand(LBN_DBLCLK);
  // The model still had 1 selected from the step before; a recorded 0 proves that the view copied
  // the new selection before calling the handler.
  EXPECT_EQ(dblClicked_, std::vector<int>{0});
}

TEST_F(ListBoxViewTest, LetsGoOfTheModelWhenTheWindowOrTheViewIsGone) {
  parent_.Destroy();
  view_.Forget();
  model_.Add("after the window");  // reaches a view without a list box
  // The model has one entry now, yet the counter keeps the "0" that had replaced its first caption
  // "?": the change no longer gets through.
  EXPECT_EQ(counter_.Caption(), "0");
  {
    ListBox model;
    {
      ListBoxView view;
      ListBoxViewDesc desc;
      desc.model = &model;
      // Declared after the view and so destroyed before it: the window goes first, then the view,
      // while the model outlives both.
      Parent parent;
      view.Create(Instance(), parent.get(), 3, std::move(desc));
    }
    // A handler left behind here would call into the destroyed view at the model's next change.
    EXPECT_FALSE(model.onChange);
  }
}

class EntryBoxTest : public ::testing::Test {
 protected:
  void Make(std::function<bool(unsigned char)> onKey) {
    EntryBoxDesc desc;
    desc.place = {0, 0, 120, 20};
    desc.style = ES_AUTOHSCROLL;
    desc.onKey = std::move(onKey);
    box_.Create(Instance(), parent_.get(), std::move(desc));
    ASSERT_TRUE(box_.Handle());
  }
  void Type(const std::string& text) {
    // The cast keeps \xE9 at 0xE9; where char is signed, it would otherwise be widened to a
    // negative value.
    for (char c : text) SendMessageA(box_.Handle(), WM_CHAR, static_cast<unsigned char>(c), 0);
  }

  Parent parent_;
  EntryBox box_;
};

TEST_F(EntryBoxTest, TheHandlerSeesEveryCharacterFirstAndMaySwallowIt) {
  std::string seen;
  Make([&](unsigned char key) {
    seen += static_cast<char>(key);
    // False swallows the key: 'x' is seen by the handler but never reaches the text.
    return key != 'x';
  });
  Type("axbx\xE9");
  EXPECT_EQ(seen, "axbx\xE9");
  EXPECT_EQ(box_.Text(), "ab\xE9");
}

TEST_F(EntryBoxTest, SetTextPutsTheCaretAfterIt) {
  Make(nullptr);
  box_.SetText("Bob");
  DWORD from = 0, to = 0;
  SendMessageA(box_.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  // Start and end of the selection are equal, so nothing is selected and the caret stands after
  // the third character.
  EXPECT_EQ(from, 3u);
  EXPECT_EQ(to, 3u);
  Type("!");
  EXPECT_EQ(box_.Text(), "Bob!");
}

// A command held back behind an announcement reads the box after the window
// has closed: it gets what the operator had typed.
TEST_F(EntryBoxTest, KeepsItsTextWhenTheWindowCloses) {
  Make(nullptr);
  Type("hello room");
  parent_.Destroy();
  EXPECT_EQ(box_.Handle(), nullptr);
  EXPECT_EQ(box_.Text(), "hello room");
  // With the window gone, SetText has to change the text the box kept.
  box_.SetText("");
  EXPECT_EQ(box_.Text(), "");
}

}  // namespace
}  // namespace qv

#endif  // _WIN32
