// The user32 window system on windows of this process: finders and readers,
// Windows-1252 text, list entries, timers from the pump, and waits that block.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/AolDriver.h"
#include "driver/win32/Win32WindowSystem.h"

namespace qv {
namespace {

// The literal is split before "deal" because a hex escape takes in every hex digit that follows:
// in one piece, d, e and a would join \xAB into a value too large for a char.
constexpr char kList0[] = "10/04/99\tMailPal\tCaf\xE9 \xAB" "deal\xBB";  // Windows-1252 bytes

// A list window of this process that answers the list-box messages in ANSI.
LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static const char* const kEntries[] = {kList0, "second"};
  const int count = 2;
  switch (msg) {
    case LB_GETCOUNT:
      return count;
    case LB_GETTEXTLEN:
      // WPARAM is unsigned, so an index of -1 compares as a huge number and gets LB_ERR just as
      // index 2 does.
      return wParam < static_cast<WPARAM>(count) ? static_cast<LRESULT>(std::strlen(kEntries[wParam])) : LB_ERR;
    case LB_GETTEXT:
      if (wParam >= static_cast<WPARAM>(count)) return LB_ERR;
      // Writes the closing NUL too, so the buffer must hold one byte more than LB_GETTEXTLEN
      // reports.
      std::strcpy(reinterpret_cast<char*>(lParam), kEntries[wParam]);
      return static_cast<LRESULT>(std::strlen(kEntries[wParam]));
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

class Win32WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs for each test, but window classes outlive the windows. From the second test in a
    // process on, RegisterClassA fails because the name is taken; the result is ignored, as the
    // first registration still serves.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    for (const char* name : {"QvTestFrame", "_AOL_Edit", "Edit_AOL", "_AOL_Icon"}) {
      wc.lpszClassName = name;
      RegisterClassA(&wc);
    }
    // Only this class answers list messages. The others keep DefWindowProcA, which stores their
    // text and returns 0 for LB_GETCOUNT.
    wc.lpfnWndProc = ListProc;
    wc.lpszClassName = "_AOL_Tree";
    RegisterClassA(&wc);
    frame_ = CreateWindowExA(0, "QvTestFrame", "Test Frame \xE9", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                             nullptr, wc.hInstance, nullptr);
    // The order matters: tests pick children_[1] as the "_AOL_Edit" and children_[3] as the
    // "_AOL_Tree", and the walk test expects this same sequence.
    for (const char* cls : {"Edit_AOL", "_AOL_Edit", "_AOL_Icon", "_AOL_Tree"}) {
      children_.push_back(CreateWindowExA(0, cls, cls, WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame_, nullptr,
                                          wc.hInstance, nullptr));
    }
  }
  // Destroying the frame destroys its child windows with it, so children_ needs no loop of its
  // own.
  void TearDown() override { DestroyWindow(frame_); }

  static Hwnd H(HWND w) { return reinterpret_cast<Hwnd>(w); }

  Win32WindowSystem windows_;
  HWND frame_ = nullptr;
  std::vector<HWND> children_;
};

TEST_F(Win32WindowSystemTest, FindsTopLevelWindowsByClassAndExactTitle) {
  EXPECT_EQ(windows_.FindTopLevel("QvTestFrame", "Test Frame \xE9", false), H(frame_));
  EXPECT_EQ(windows_.FindTopLevel("QvTestFrame", "", true), H(frame_));
  // With false the whole title has to match: "Test Frame" is only the start of the frame's title.
  // With true, as above, the empty title finds the frame anyway.
  EXPECT_EQ(windows_.FindTopLevel("QvTestFrame", "Test Frame", false), 0u);
  EXPECT_EQ(windows_.FindTopLevel("NoSuchClass", "", true), 0u);
}

TEST_F(Win32WindowSystemTest, WalksChildrenInCreationOrder) {
  std::vector<Hwnd> walked;
  for (Hwnd c = windows_.FirstChild(H(frame_)); c; c = windows_.NextSibling(c)) walked.push_back(c);
  std::vector<Hwnd> expected;
  for (HWND c : children_) expected.push_back(H(c));
  EXPECT_EQ(walked, expected);
}

TEST_F(Win32WindowSystemTest, ReadsClassNamesAndTitlesWithinTheirCapacity) {
  const Hwnd edit = H(children_[1]);
  struct Case {
    std::size_t capacity;
    std::string cls;
  } cases[] = {{250, "_AOL_Edit"}, {10, "_AOL_Edit"}, {5, "_AOL"}, {1, ""}, {0, ""}};
  // The capacity counts the closing NUL. "_AOL_Edit" has 9 characters and just fits in 10; a
  // capacity of 5 leaves room for 4, and 1 or 0 for none.
  for (const Case& c : cases) EXPECT_EQ(windows_.ClassName(edit, c.capacity), c.cls) << c.capacity;

  EXPECT_EQ(windows_.TitleLength(H(frame_)), 12u);
  // 12 characters and the NUL make 13, the smallest capacity that gives the title uncut.
  EXPECT_EQ(windows_.Title(H(frame_), 13), "Test Frame \xE9");
  EXPECT_EQ(windows_.Title(H(frame_), 5), "Test");
}

TEST_F(Win32WindowSystemTest, SetsAndGetsWindows1252TextByMessage) {
  const Hwnd edit = H(children_[1]);
  // Bytes above 0x7F and a lone CR must come back unchanged, with neither a code page conversion
  // nor a line break repair on the way.
  const std::string text = "\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane\r\xE9)";
  windows_.SetText(edit, text);
  EXPECT_EQ(windows_.GetTextLength(edit), text.size());
  EXPECT_EQ(windows_.GetText(edit, text.size() + 1), text);
  EXPECT_EQ(windows_.GetText(edit, 4), text.substr(0, 3));
}

TEST_F(Win32WindowSystemTest, ReadsListEntriesAsWindows1252) {
  const Hwnd tree = H(children_[3]);
  EXPECT_EQ(windows_.ListCount(tree), 2);
  EXPECT_EQ(windows_.ListTextLength(tree, 0), std::strlen(kList0));
  EXPECT_EQ(windows_.ListText(tree, 0), kList0);
  EXPECT_EQ(windows_.ListText(tree, 1), "second");
  // Index 2 is one past the end and -1 lies before the start. The list window answers both with
  // LB_ERR, which has to arrive as an empty text.
  EXPECT_EQ(windows_.ListText(tree, 2), "");
  EXPECT_EQ(windows_.ListText(tree, -1), "");
  EXPECT_EQ(windows_.ListCount(H(children_[1])), 0);  // not a list
}

TEST_F(Win32WindowSystemTest, GoneOrNullWindowsGiveNothing) {
  HWND gone = CreateWindowExA(0, "_AOL_Edit", "x", WS_CHILD, 0, 0, 1, 1, frame_, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  // A null handle and one whose window is already destroyed must act alike. SetText and Close have
  // no result to compare; they only have to return without throwing.
  for (Hwnd w : {Hwnd{0}, H(gone)}) {
    EXPECT_EQ(windows_.FirstChild(w), 0u);
    EXPECT_EQ(windows_.NextSibling(w), 0u);
    EXPECT_EQ(windows_.ClassName(w, 250), "");
    EXPECT_EQ(windows_.Title(w, 250), "");
    EXPECT_EQ(windows_.GetText(w, 250), "");
    EXPECT_EQ(windows_.ListCount(w), 0);
    EXPECT_EQ(windows_.ListText(w, 0), "");
    windows_.SetText(w, "no effect");
    windows_.Close(w);
  }
}

TEST_F(Win32WindowSystemTest, TimersTickFromThePumpAndNeverReenter) {
  int ticks = 0;
  int depth = 0;
  int deepest = 0;
  // Declared ahead of the timer because the tick captures it by reference and passes it to
  // StopTimer. Ticks come from the pump, so StartTimer has returned and set it before the first
  // one runs.
  int id = 0;
  id = windows_.StartTimer(0.02, [&] {
    ++ticks;
    // Depth is 1 in a plain tick; a tick started by the nested pump below would make it 2 and
    // leave that in deepest.
    deepest = std::max(deepest, ++depth);
    // A nested pump inside the tick, long enough for the timer to fall due again.
    const double until = windows_.Now() + 0.06;
    while (windows_.Now() < until) {
      windows_.WaitForEvents(until);
      windows_.ProcessPendingEvents();
    }
    --depth;
    // Stops the timer from inside its own tick. The outer loop still pumps until its 2 s are up,
    // so a fourth tick would show in the count.
    if (ticks == 3) windows_.StopTimer(id);
  });
  ASSERT_GT(id, 0);
  const double deadline = windows_.Now() + 2.0;
  while (windows_.Now() < deadline) {
    windows_.WaitForEvents(deadline);
    windows_.ProcessPendingEvents();
  }
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(deepest, 1);
}

TEST_F(Win32WindowSystemTest, ATickThatThrowsSurfacesFromThePump) {
  const int id = windows_.StartTimer(0.01, [] { throw std::runtime_error("tick failed"); });
  const double deadline = windows_.Now() + 2.0;
  bool thrown = false;
  // The pump has to pass the tick's exception on to its caller. The loop ends at the first one
  // with the right message, or fails the test after 2 s.
  while (!thrown && windows_.Now() < deadline) {
    windows_.WaitForEvents(deadline);
    try {
      windows_.ProcessPendingEvents();
    } catch (const std::runtime_error& e) {
      thrown = std::string(e.what()) == "tick failed";
    }
  }
  windows_.StopTimer(id);
  EXPECT_TRUE(thrown);
}

// CPU time of this process, in seconds.
double ProcessCpu() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](FILETIME t) {
    ULARGE_INTEGER v;
    // A FILETIME is a count of 100 ns units in two 32-bit halves. Joined and divided by 1e7 it
    // gives seconds: 15,000,000 units are 1.5 s.
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return static_cast<double>(v.QuadPart) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

TEST_F(Win32WindowSystemTest, WaitsBlockUntilTheDeadlineOrAMessage) {
  double start = windows_.Now();
  windows_.WaitForEvents(start + 0.3);
  // Leaves 10 ms of slack for a wait that wakes slightly early.
  EXPECT_GE(windows_.Now() - start, 0.29);

  // Posted before the wait begins, so the wait must notice a message that is already queued rather
  // than sleep out its 5 s.
  PostMessageA(frame_, WM_NULL, 0, 0);
  start = windows_.Now();
  windows_.WaitForEvents(start + 5.0);
  EXPECT_LT(windows_.Now() - start, 1.0);
  windows_.ProcessPendingEvents();
}

TEST_F(Win32WindowSystemTest, WaitingForAWindowThatNeverComesBarelyUsesTheProcessor) {
  AolDriver driver(windows_);  // the product's own time limits and poll interval
  const double wall = 3.0;
  const double cpu0 = ProcessCpu();
  const double t0 = windows_.Now();
  const bool found =
      driver.WaitUntil([&] { return driver.ChildOfTitle(driver.ClientMdiArea(), "Write Mail") != 0; }, wall,
                       driver.Limits().pollInterval);
  const double elapsed = windows_.Now() - t0;
  // CPU time over wall time: at the limit of 0.02, three seconds of waiting may cost at most about
  // 60 ms of processor time.
  const double share = (ProcessCpu() - cpu0) / elapsed;
  std::printf("waiting %.2f s for a window that never comes: %.2f%% of one core\n", elapsed, share * 100);
  EXPECT_FALSE(found);
  EXPECT_GE(elapsed, wall - 0.01);
  EXPECT_LT(share, 0.02);
}

TEST_F(Win32WindowSystemTest, AQueuedQuitNeitherEndsNorSpinsTheWaits) {
  AolDriver driver(windows_);
  // The quit is pending before the wait starts. A wait that left it in the queue could be woken by
  // it again and again, which the CPU share below would show; one that obeyed it would end before
  // the second is over.
  PostQuitMessage(7);
  const double cpu0 = ProcessCpu();
  const double t0 = windows_.Now();
  driver.Wait(1.0);
  const double elapsed = windows_.Now() - t0;
  const double share = (ProcessCpu() - cpu0) / elapsed;
  std::printf("waiting 1 s with a quit queued: %.2f%% of one core\n", share * 100);
  EXPECT_GE(elapsed, 0.99);
  EXPECT_LT(share, 0.05);
  // The quit must be remembered with its code, not just swallowed, so that the caller can still
  // act on it after the wait.
  EXPECT_TRUE(windows_.QuitRequested());
  EXPECT_EQ(windows_.QuitCode(), 7);
}

}  // namespace
}  // namespace qv
