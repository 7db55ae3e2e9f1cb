// quorvane-check.exe: looks at and pokes the program's windows from outside,
// for the smoke test and the demo under Wine. Runs its commands in order,
// stops at the first that fails (exit 1). `serve` instead reads commands from
// standard input, one run a line with its words separated by tabs, and ends
// each run's output with a line "@done 0" (all done) or "@done 1" (failed);
// it ends with its input. Commands:
//   wait CLASS SECONDS        a visible top-level window of CLASS appears; prints it
//   gone CLASS SECONDS        no window of CLASS is left
//   click CLASS X Y           a left click at client point X, Y, given to the
//                             child window under it (or the window itself)
//   close CLASS               WM_CLOSE to the window
//   children CLASS            prints the child windows: class, place, caption
//   expect CLASS W H          the window's outer size is W x H
//   expectchild CLASS X Y W H CHILDCLASS   a child of that class lies at that place
//   type CLASS X Y TEXT       types TEXT, then Enter, into the child at X, Y
//   expecttext CLASS X Y TEXT SECONDS      the child at X, Y comes to show TEXT
//   iconic CLASS TITLE SECONDS the window is minimized, with that title
//   restore CLASS SECONDS     restores it; then it must have no title and its size again
//   drag CLASS X Y DX DY BUTTONS   presses BUTTONS (L, R or LR) at client point
//                             X, Y of the window itself, moves the pointer by DX, DY
//                             with them held, lets go
//   at CLASS LEFT TOP SECONDS the window's outer top left corner comes to be there
//   key CLASS VK              a key press (virtual-key code, decimal) to the window's queue
//   title CLASS TEXT SECONDS  the window's title comes to be TEXT
//   dlgitem CLASS ID TEXT SECONDS   the dialog item ID comes to show TEXT
//   settext CLASS ID TEXT     puts TEXT into the dialog item ID
//   count CLASS N             exactly N top-level windows of CLASS exist

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

HWND Find(const char* cls) { return FindWindowA(cls, nullptr); }

std::string ClassOf(HWND hwnd) {
  char buffer[256] = {};
  GetClassNameA(hwnd, buffer, sizeof buffer);
  return buffer;
}

// WM_GETTEXT, not GetWindowText: for another program's text field only the
// message gives what the field holds.
std::string TextOf(HWND hwnd) {
  char buffer[512] = {};
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                           SMTO_ABORTIFHUNG, 2000, &got))
    return {};
  return std::string(buffer, std::min<std::size_t>(got, sizeof buffer - 1));
}

// Sleeps in small steps until `done` or the time is up.
template <typename F>
bool WaitFor(F done, double seconds) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    if (done()) return true;
    if (static_cast<LONG>(GetTickCount() - end) >= 0) return false;
    Sleep(50);
  }
}

void Describe(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  std::printf("%s at %ld,%ld size %ldx%ld title \"%s\" topmost %d\n", ClassOf(hwnd).c_str(), r.left, r.top,
              r.right - r.left, r.bottom - r.top, TextOf(hwnd).c_str(),
              (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
}

BOOL CALLBACK PrintChild(HWND child, LPARAM parent) {
  if (GetParent(child) != reinterpret_cast<HWND>(parent)) return TRUE;
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&r), 2);
  std::printf("  %-18s %4ld %4ld %4ld %4ld %s \"%s\"\n", ClassOf(child).c_str(), r.left, r.top,
              r.right - r.left, r.bottom - r.top, IsWindowVisible(child) ? "shown " : "hidden",
              TextOf(child).c_str());
  return TRUE;
}

struct ChildQuery {
  HWND parent;
  RECT place;
  std::string cls;
  bool found;
};

BOOL CALLBACK MatchChild(HWND child, LPARAM data) {
  auto* q = reinterpret_cast<ChildQuery*>(data);
  if (GetParent(child) != q->parent) return TRUE;
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, q->parent, reinterpret_cast<POINT*>(&r), 2);
  if (EqualRect(&r, &q->place) && ClassOf(child) == q->cls) q->found = true;
  return TRUE;
}

// The topmost visible child of `w` under its client point `p`, as the mouse
// would meet it (or `w` itself).
HWND TopChildAt(HWND w, POINT p) {
  for (HWND child = GetWindow(w, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
    if (PtInRect(&r, p)) return child;
  }
  return w;
}

// The child of `cls`'s window under its client point X, Y (or the window).
HWND ChildAt(const char* cls, const char* x, const char* y) {
  HWND w = Find(cls);
  if (!w) return nullptr;
  return TopChildAt(w, POINT{std::atoi(x), std::atoi(y)});
}

struct Count {
  std::string cls;
  int n;
};

BOOL CALLBACK CountWindow(HWND hwnd, LPARAM data) {
  auto* c = reinterpret_cast<Count*>(data);
  if (ClassOf(hwnd) == c->cls) ++c->n;
  return TRUE;
}

int Fail(const std::string& what) {
  std::printf("FAILED: %s\n", what.c_str());
  return 1;
}

// Runs the commands argv[1] .. argv[argc - 1]: 0 when all are done, 1 at the
// first that fails.
int Run(int argc, const char* const* argv) {
  for (int i = 1; i < argc;) {
    const std::string cmd = argv[i];
    auto arg = [&](int k) -> const char* { return i + k < argc ? argv[i + k] : ""; };
    if (cmd == "wait") {
      const char* cls = arg(1);
      if (!WaitFor([&] { HWND w = Find(cls); return w && IsWindowVisible(w); }, std::atof(arg(2))))
        return Fail(std::string("no window of class ") + cls);
      Describe(Find(cls));
      i += 3;
    } else if (cmd == "gone") {
      const char* cls = arg(1);
      if (!WaitFor([&] { return Find(cls) == nullptr; }, std::atof(arg(2))))
        return Fail(std::string("window still there: ") + cls);
      std::printf("%s gone\n", cls);
      i += 3;
    } else if (cmd == "click") {
      HWND w = Find(arg(1));
      if (!w) return Fail(std::string("nothing to click: ") + arg(1));
      POINT p{std::atoi(arg(2)), std::atoi(arg(3))};
      HWND target = TopChildAt(w, p);
      MapWindowPoints(w, target, &p, 1);
      const LPARAM at = MAKELPARAM(p.x, p.y);
      PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
      PostMessageA(target, WM_LBUTTONUP, 0, at);
      std::printf("clicked %s at %s,%s (%s)\n", arg(1), arg(2), arg(3), ClassOf(target).c_str());
      i += 4;
    } else if (cmd == "close") {
      HWND w = Find(arg(1));
      if (!w) return Fail(std::string("nothing to close: ") + arg(1));
      PostMessageA(w, WM_CLOSE, 0, 0);
      std::printf("closing %s\n", arg(1));
      i += 2;
    } else if (cmd == "children") {
      HWND w = Find(arg(1));
      if (!w) return Fail(std::string("no window: ") + arg(1));
      Describe(w);
      EnumChildWindows(w, &PrintChild, reinterpret_cast<LPARAM>(w));
      i += 2;
    } else if (cmd == "expect") {
      HWND w = Find(arg(1));
      if (!w) return Fail(std::string("no window: ") + arg(1));
      RECT r;
      GetWindowRect(w, &r);
      if (r.right - r.left != std::atoi(arg(2)) || r.bottom - r.top != std::atoi(arg(3)))
        return Fail(std::string("size of ") + arg(1) + " is " + std::to_string(r.right - r.left) + "x" +
                    std::to_string(r.bottom - r.top));
      std::printf("%s is %sx%s\n", arg(1), arg(2), arg(3));
      i += 4;
    } else if (cmd == "expectchild") {
      HWND w = Find(arg(1));
      if (!w) return Fail(std::string("no window: ") + arg(1));
      const int x = std::atoi(arg(2)), y = std::atoi(arg(3));
      ChildQuery q{w, {x, y, x + std::atoi(arg(4)), y + std::atoi(arg(5))}, arg(6), false};
      EnumChildWindows(w, &MatchChild, reinterpret_cast<LPARAM>(&q));
      if (!q.found)
        return Fail(std::string("no ") + arg(6) + " at " + arg(2) + "," + arg(3) + " " + arg(4) + "x" + arg(5));
      i += 7;
    } else if (cmd == "type") {
      HWND target = ChildAt(arg(1), arg(2), arg(3));
      if (!target) return Fail(std::string("nothing to type into: ") + arg(1));
      for (const char* c = arg(4); *c; ++c)
        PostMessageA(target, WM_CHAR, static_cast<unsigned char>(*c), 1);
      PostMessageA(target, WM_CHAR, 13, 1);
      std::printf("typed \"%s\" and Enter into %s\n", arg(4), ClassOf(target).c_str());
      i += 5;
    } else if (cmd == "expecttext") {
      // Looked up afresh at every look: another control may come to lie there.
      HWND target = nullptr;
      const std::string want = arg(4);
      auto shows = [&] {
        target = ChildAt(arg(1), arg(2), arg(3));
        return target && TextOf(target) == want;
      };
      if (!WaitFor(shows, std::atof(arg(5))))
        return Fail(std::string("text at ") + arg(2) + "," + arg(3) + " is \"" +
                    (target ? TextOf(target) : std::string()) + "\", not \"" + want + "\"");
      std::printf("%s at %s,%s shows \"%s\"\n", ClassOf(target).c_str(), arg(2), arg(3), want.c_str());
      i += 6;
    } else if (cmd == "iconic") {
      HWND w = Find(arg(1));
      const std::string title = arg(2);
      if (!w || !WaitFor([&] { return IsIconic(w) && TextOf(w) == title; }, std::atof(arg(3))))
        return Fail(std::string("not minimized with its title: ") + arg(1) + " \"" + (w ? TextOf(w) : "") + "\"");
      std::printf("%s minimized, title \"%s\"\n", arg(1), title.c_str());
      i += 4;
    } else if (cmd == "restore") {
      HWND w = Find(arg(1));
      if (!w) return Fail(std::string("no window: ") + arg(1));
      ShowWindowAsync(w, SW_RESTORE);
      if (!WaitFor([&] { return !IsIconic(w) && IsWindowVisible(w) && TextOf(w).empty(); }, std::atof(arg(2))))
        return Fail(std::string("not restored without title: \"") + TextOf(w) + "\"");
      Describe(w);
      i += 3;
    } else if (cmd == "drag") {
      HWND w = Find(arg(1));
      if (!w) return Fail(std::string("nothing to drag: ") + arg(1));
      const int x = std::atoi(arg(2)), y = std::atoi(arg(3));
      const std::string buttons = arg(6);
      const bool left = buttons.find('L') != std::string::npos;
      const bool right = buttons.find('R') != std::string::npos;
      const WPARAM held = (left ? MK_LBUTTON : 0) | (right ? MK_RBUTTON : 0);
      if (left) PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      if (right) PostMessageA(w, WM_RBUTTONDOWN, held, MAKELPARAM(x, y));
      PostMessageA(w, WM_MOUSEMOVE, held, MAKELPARAM(x + std::atoi(arg(4)), y + std::atoi(arg(5))));
      if (right) PostMessageA(w, WM_RBUTTONUP, held & ~MK_RBUTTON, MAKELPARAM(x, y));
      if (left) PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
      std::printf("dragged %s with %s by %s,%s\n", arg(1), arg(6), arg(4), arg(5));
      i += 7;
    } else if (cmd == "at") {
      HWND w = Find(arg(1));
      const int left = std::atoi(arg(2)), top = std::atoi(arg(3));
      RECT r{};
      if (!w || !WaitFor([&] { GetWindowRect(w, &r); return r.left == left && r.top == top; }, std::atof(arg(4))))
        return Fail(std::string(arg(1)) + " is at " + std::to_string(r.left) + "," + std::to_string(r.top));
      std::printf("%s at %d,%d\n", arg(1), left, top);
      i += 5;
    } else if (cmd == "key") {
      HWND w = Find(arg(1));
      if (!w) return Fail(std::string("no window: ") + arg(1));
      const WPARAM vk = static_cast<WPARAM>(std::atoi(arg(2)));
      PostMessageA(w, WM_KEYDOWN, vk, 1);
      PostMessageA(w, WM_KEYUP, vk, 0xC0000001);
      std::printf("key %s to %s\n", arg(2), arg(1));
      i += 3;
    } else if (cmd == "title") {
      HWND w = Find(arg(1));
      const std::string want = arg(2);
      if (!w || !WaitFor([&] { return TextOf(w) == want; }, std::atof(arg(3))))
        return Fail(std::string("title of ") + arg(1) + " is \"" + (w ? TextOf(w) : "") + "\"");
      std::printf("%s titled \"%s\"\n", arg(1), want.c_str());
      i += 4;
    } else if (cmd == "dlgitem") {
      HWND w = Find(arg(1));
      HWND item = w ? GetDlgItem(w, std::atoi(arg(2))) : nullptr;
      const std::string want = arg(3);
      if (!item || !WaitFor([&] { return TextOf(item) == want; }, std::atof(arg(4))))
        return Fail(std::string("item ") + arg(2) + " of " + arg(1) + " shows \"" + (item ? TextOf(item) : "") + "\"");
      std::printf("item %s of %s shows \"%s\"\n", arg(2), arg(1), want.c_str());
      i += 5;
    } else if (cmd == "settext") {
      HWND w = Find(arg(1));
      HWND item = w ? GetDlgItem(w, std::atoi(arg(2))) : nullptr;
      if (!item) return Fail(std::string("no item ") + arg(2) + " of " + arg(1));
      DWORD_PTR ignored = 0;
      SendMessageTimeoutA(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(arg(3)), SMTO_ABORTIFHUNG, 2000, &ignored);
      std::printf("item %s of %s set to \"%s\"\n", arg(2), arg(1), arg(3));
      i += 4;
    } else if (cmd == "count") {
      Count c{arg(1), 0};
      EnumWindows(&CountWindow, reinterpret_cast<LPARAM>(&c));
      if (c.n != std::atoi(arg(2)))
        return Fail(std::to_string(c.n) + " windows of class " + arg(1));
      std::printf("%d window(s) of class %s\n", c.n, arg(1));
      i += 3;
    } else {
      return Fail("unknown command " + cmd);
    }
    std::fflush(stdout);
  }
  return 0;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> words;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    words.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return words;
    from = tab + 1;
  }
}

int Serve() {
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = SplitTabs(line);
    std::vector<const char*> args{"serve"};
    for (const auto& word : words) args.push_back(word.c_str());
    const int result = Run(static_cast<int>(args.size()), args.data());
    std::printf("@done %d\n", result);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "serve") return Serve();
  return Run(argc, argv);
}
