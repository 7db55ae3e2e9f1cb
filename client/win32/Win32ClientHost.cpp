/*
 * Shows the client's windows as real Win32 windows and feeds their messages back to the client's
 * objects. Create files a record in windows_ under the new HWND and stores the host in
 * GWLP_USERDATA; from then on Proc finds the host, and Handle answers from the record until
 * WM_NCDESTROY removes it. Delayed reactions wait in due_, ordered by time, and a single timer on
 * a hidden window runs them. Reactions and deferred titles therefore need a message loop pumping
 * on the thread that made the host.
 */
#include "client/win32/Win32ClientHost.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

namespace {

constexpr char kSinkClass[] = "QvAolSimSink";
constexpr char kMdiClass[] = "MDIClient";
constexpr UINT_PTR kReactionTimer = 1;

HWND ToHwnd(WindowId id) { return reinterpret_cast<HWND>(id); }
WindowId FromHwnd(HWND hwnd) { return reinterpret_cast<WindowId>(hwnd); }

std::string ClassOf(HWND hwnd) {
  char buffer[256] = {};
  int n = GetClassNameA(hwnd, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string TextOf(HWND hwnd) {
  int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  // One byte more than the length, because GetWindowTextA also writes a terminating zero; the
  // resize below cuts it off again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int n = GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

bool IsButtonLike(const std::string& cls) { return cls == "_AOL_Icon" || cls == "_AOL_Button"; }

// Height of a control of this class when laid out in its parent.
int HeightOf(const std::string& cls, bool firstRich) {
  if (cls == "RICHCNTL") return firstRich ? 180 : 48;
  if (cls == "_AOL_Tree" || cls == "_AOL_View") return 110;
  if (cls == "_AOL_Listbox") return 70;
  if (cls == "_AOL_TabControl") return 150;
  return 22;
}

}  // namespace

Win32ClientHost::Win32ClientHost() : instance_(GetModuleHandleA(nullptr)) {
  QueryPerformanceFrequency(&frequency_);
  QueryPerformanceCounter(&start_);
  WNDCLASSA wc{};
  wc.lpfnWndProc = &Win32ClientHost::Proc;
  wc.hInstance = instance_;
  wc.lpszClassName = kSinkClass;
  RegisterClassA(&wc);
  // A message-only window is never shown and is there to receive the reaction timer.
  sink_ = CreateWindowExA(0, kSinkClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, nullptr);
  // Set after sink_, since Handle recognises the timer window by comparing with sink_. Messages
  // during creation get default handling.
  SetWindowLongPtrA(sink_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32ClientHost::~Win32ClientHost() {
  // Windows still open are not destroyed here. With the pointer cleared, Proc no longer calls into
  // this object for them.
  for (auto& [hwnd, record] : windows_) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  if (sink_) {
    KillTimer(sink_, kReactionTimer);
    SetWindowLongPtrA(sink_, GWLP_USERDATA, 0);
    DestroyWindow(sink_);
  }
}

void Win32ClientHost::Register(const std::string& className) {
  if (className == kMdiClass || className.empty() || className[0] == '#') return;  // the system's own
  if (registered_.count(className)) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = &Win32ClientHost::Proc;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour used as a class brush is given as its index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className.c_str();
  RegisterClassA(&wc);
  registered_.insert(className);
}

// Gives the next child its place and moves the parent's layout position on, so it must run once
// for each child, in the order they are made. The position never moves back: the room of a
// destroyed control is not used again.
RECT Win32ClientHost::PlaceChild(HWND parent, const std::string& cls) {
  RECT area{};
  GetClientRect(parent, &area);
  const int width = std::max(200, static_cast<int>(area.right - area.left));
  const std::string parentClass = ClassOf(parent);
  Record& p = windows_[parent];
  if (parentClass == "AOL Frame25") {
    // The frame: the toolbar strip, then the MDI area below it.
    if (cls == "AOL Toolbar") return RECT{0, 0, width, 34};
    return RECT{0, 34, width, std::max(300, static_cast<int>(area.bottom))};
  }
  if (parentClass == "AOL Toolbar") return RECT{0, 0, width, 32};
  if (cls == "_AOL_TabPage") return RECT{2, 2, width - 2, 146};
  // Inside a window: controls one under the other, icons in rows.
  if (IsButtonLike(cls)) {
    // iconX 0 means that no icon row is open. In a parent 200 wide, icons go to x 4 and 82; the
    // next would start at 160 and end at 234, so it opens a new row 26 lower.
    if (p.iconX == 0 || p.iconX + 74 > width) {
      p.rowY = p.nextY;
      p.iconX = 4;
      p.nextY = p.rowY + 26;
    }
    RECT r{p.iconX, p.rowY, p.iconX + 74, p.rowY + 22};
    p.iconX += 78;
    return r;
  }
  // Any other control ends the icon row, so a later icon starts a fresh row below this control.
  p.iconX = 0;
  const int h = HeightOf(cls, cls == "RICHCNTL" && !p.hadRich);
  if (cls == "RICHCNTL") p.hadRich = true;
  RECT r{4, p.nextY, width - 4, p.nextY + h};
  p.nextY += h + 4;
  return r;
}

WindowId Win32ClientHost::Create(const NewWindow& desc, std::shared_ptr<ClientWindow> events) {
  HWND parent = ToHwnd(desc.parent);
  if (desc.parent && !Exists(desc.parent)) return 0;
  Register(desc.className);
  const bool mdiChild = parent && ClassOf(parent) == kMdiClass;
  // Remembered before the new window exists, because creating an MDI child activates it and brings
  // it to the front.
  HWND front = mdiChild ? GetWindow(parent, GW_CHILD) : nullptr;
  // A window that others find by its title gets it once its controls are
  // made, at the next pump: a window found by title is complete.
  const bool deferTitle = (!parent || mdiChild) && !desc.title.empty() && !desc.keepsContent;
  const char* title = deferTitle || desc.keepsContent ? "" : desc.title.c_str();
  HWND hwnd = nullptr;
  if (!parent) {
    // Neither top-level style has WS_VISIBLE: these windows are shown at the end of Create, when
    // their record is complete.
    const bool frame = desc.className == "AOL Frame25";
    const DWORD style = frame ? WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN : WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const int w = frame ? 800 : 380, h = frame ? 700 : 240;
    const int x = frame ? 10 : 200, y = frame ? 10 : 180;
    hwnd = CreateWindowExA(0, desc.className.c_str(), title, style, x, y, w, h, nullptr, nullptr,
                           instance_, nullptr);
  } else if (desc.className == kMdiClass) {
    // The system's MDI client class requires this structure as its creation parameter; the ids of
    // its child windows count up from idFirstChild.
    CLIENTCREATESTRUCT ccs{};
    ccs.idFirstChild = 50000;
    RECT r = PlaceChild(parent, desc.className);
    hwnd = CreateWindowExA(WS_EX_CLIENTEDGE, kMdiClass, desc.title.c_str(),
                           WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent, nullptr, instance_, &ccs);
    // Kept in the parent's record so that Default can hand the frame's messages to DefFrameProcA,
    // which needs this handle.
    if (hwnd) windows_[parent].mdiClient = hwnd;
  } else if (mdiChild) {
    hwnd = CreateWindowExA(WS_EX_MDICHILD, desc.className.c_str(), title,
                           WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                           CW_USEDEFAULT, 600, 500, parent, nullptr, instance_, nullptr);
  } else {
    RECT r = PlaceChild(parent, desc.className);
    hwnd = CreateWindowExA(0, desc.className.c_str(), title, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, instance_, nullptr);
  }
  if (!hwnd) return 0;
  Record& record = windows_[hwnd];
  record.events = std::move(events);
  record.mdiChild = mdiChild;
  record.keepsContent = desc.keepsContent;
  if (desc.keepsContent) record.content = desc.title;
  if (deferTitle) {
    record.pendingTitle = desc.title;
    record.titlePending = true;
    // The window is looked up again by its handle, because before the next pump it may have been
    // destroyed, or SetText may have replaced the title.
    After(0, [this, hwnd] {
      auto it = windows_.find(hwnd);
      if (it == windows_.end() || !it->second.titlePending) return;
      it->second.titlePending = false;
      SetWindowTextA(hwnd, it->second.pendingTitle.c_str());
    });
  }
  // From here on messages reach Handle, so the record has to be filled in before this. Those sent
  // during CreateWindowExA found no host pointer and went to the default procedures.
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (GetWindowLongPtrA(hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&Win32ClientHost::Proc)) {
    // A window of the system's own class (the MDI area, a message box): seen
    // through this host's procedure, which hands on to the system's.
    record.original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32ClientHost::Proc)));
  }
  if (mdiChild) {
    // To place the new child behind, it is moved to the bottom and the earlier front child is
    // activated again. Without an earlier child there is nothing to go behind.
    if (!desc.atFront && front) {
      SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      SendMessageA(parent, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(front), 0);
    }
  } else if (parent) {
    // Sending each child to the bottom makes the z-order follow the order of creation, with the
    // first control in front.
    SetWindowPos(hwnd, desc.atFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else if (desc.activate) {
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
  } else {
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  }
  return FromHwnd(hwnd);
}

void Win32ClientHost::Destroy(WindowId window) {
  if (!Exists(window)) return;
  HWND hwnd = ToHwnd(window);
  if (windows_[hwnd].mdiChild) {
    // MDI children have to be destroyed through the MDI client, which keeps track of the active
    // child. Either way the record is removed later, in WM_NCDESTROY.
    SendMessageA(GetParent(hwnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
  } else {
    DestroyWindow(hwnd);
  }
}

bool Win32ClientHost::Exists(WindowId window) {
  HWND hwnd = ToHwnd(window);
  // Only windows this host made count; a handle of another program's window is treated as not
  // existing, even if IsWindow would accept it.
  return window != 0 && windows_.count(hwnd) && IsWindow(hwnd);
}

std::string Win32ClientHost::Text(WindowId window) {
  if (!Exists(window)) return {};
  const Record& record = windows_[ToHwnd(window)];
  if (record.keepsContent) return record.content;
  // A title that still waits for the pump is already given to the client, while other programs
  // still see an empty caption.
  return record.titlePending ? record.pendingTitle : TextOf(ToHwnd(window));
}

void Win32ClientHost::SetText(WindowId window, std::string_view text) {
  if (!Exists(window)) return;
  // WM_SETTEXT reaches Handle, which keeps a control's content apart.
  std::string copy(text);
  // Drops a title still waiting; otherwise it would overwrite this newer text at the next pump.
  windows_[ToHwnd(window)].titlePending = false;
  // The copy supplies the terminating zero that a string_view does not promise.
  SetWindowTextA(ToHwnd(window), copy.c_str());
  InvalidateRect(ToHwnd(window), nullptr, TRUE);
}

void Win32ClientHost::ShowNormal(WindowId window) {
  if (!Exists(window)) return;
  HWND hwnd = ToHwnd(window);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  if (windows_[hwnd].mdiChild) {
    SendMessageA(GetParent(hwnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
  } else {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Win32ClientHost::ShowMinimized(WindowId window) {
  if (!Exists(window)) return;
  HWND hwnd = ToHwnd(window);
  ShowWindow(hwnd, SW_MINIMIZE);
  if (windows_[hwnd].mdiChild) {
    // The next client child window comes in front.
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Searches from the front for the first child that is not minimized. If all are minimized,
    // none is activated.
    for (HWND c = GetWindow(GetParent(hwnd), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (c != hwnd && windows_.count(c) && !IsIconic(c)) {
        SendMessageA(GetParent(hwnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c), 0);
        break;
      }
    }
  }
}

WindowId Win32ClientHost::FrontChild(WindowId parent) {
  if (!Exists(parent)) return 0;
  // Windows the system adds (icon titles of minimized children) are passed over.
  for (HWND c = GetWindow(ToHwnd(parent), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (windows_.count(c)) return FromHwnd(c);
  }
  return 0;
}

double Win32ClientHost::Now() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart - start_.QuadPart) / static_cast<double>(frequency_.QuadPart);
}

void Win32ClientHost::After(double delay, std::function<void()> reaction) {
  // The sequence number breaks ties, so reactions due at the same moment run in the order they
  // were queued. A negative delay counts as 0.
  due_.emplace(std::make_pair(Now() + std::max(0.0, delay), sequence_++), std::move(reaction));
  // The new entry may be due before the one the timer is set for, so the timer is set again each
  // time.
  ArmTimer();
}

void Win32ClientHost::Hang(double seconds) {
  // Sleeping on the window thread is the hang itself: neither messages nor timers are handled
  // until it returns. The wait is cut at 3600 seconds.
  if (seconds > 0) Sleep(static_cast<DWORD>(std::min(seconds, 3600.0) * 1000.0));
}

void Win32ClientHost::ArmTimer() {
  if (due_.empty()) {
    KillTimer(sink_, kReactionTimer);
    return;
  }
  // Rounded up so that the timer does not fire before the entry is due: 12.3 ms left become 13. An
  // overdue entry gives a negative value, which the next line raises to the system's minimum.
  const double ms = std::ceil((due_.begin()->first.first - Now()) * 1000.0);
  const UINT wait = ms < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : static_cast<UINT>(std::min(ms, 1e9));
  // Setting a timer with the same window and id replaces the old one, so there is one timer
  // however many reactions wait.
  SetTimer(sink_, kReactionTimer, wait, nullptr);
}

void Win32ClientHost::RunDue() {
  KillTimer(sink_, kReactionTimer);
  // Read once for the whole loop. A reaction that queues another with delay 0 gets a later due
  // time, so the new one waits for the next timer and a chain of them cannot lock out other
  // messages.
  const double now = Now();
  while (!due_.empty() && due_.begin()->first.first <= now) {
    // Taken out of the queue before it runs, since the reaction may call After and change due_.
    auto reaction = std::move(due_.begin()->second);
    due_.erase(due_.begin());
    reaction();
  }
  ArmTimer();
}

int Win32ClientHost::Run() {
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (RouteKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// Sees key messages before they are dispatched. True means the key is used up; false lets Run
// translate and dispatch it as usual. A plain letter or digit takes both ways: the top-level
// window gets it through OnKeys, and the focused control still gets its key and character
// messages.
bool Win32ClientHost::RouteKey(const MSG& msg) {
  const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool sysKey = msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP || msg.message == WM_SYSCHAR;
  if ((!keyDown && !sysKey) || !windows_.count(msg.hwnd)) return false;
  if (keyDown) {
    const int vk = static_cast<int>(msg.wParam);
    const bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (letter) {
      std::string keys;
      if (ctrl) keys += '^';
      if (alt) keys += '%';
      keys += static_cast<char>(vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk);
      // The message names the control with the focus, but keystrokes in this notation belong to
      // its top-level window.
      HWND root = GetAncestor(msg.hwnd, GA_ROOT);
      auto it = windows_.find(root);
      if (it != windows_.end() && it->second.events) {
        std::shared_ptr<ClientWindow> target = it->second.events;
        target->OnKeys(keys);
      }
      // Stops here so that TranslateMessage does not also turn a Ctrl combination into a control
      // character for the focused field.
      if (ctrl || alt) return true;
    }
  }
  // Alt and menu keys never reach the system's menu handling: a lone Alt
  // would otherwise put the window into menu mode and eat the next key.
  return sysKey;
}

void Win32ClientHost::Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  // BeginPaint also marks the window as painted; without it the system would keep sending
  // WM_PAINT.
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  const std::string cls = ClassOf(hwnd);
  const std::string text = Text(FromHwnd(hwnd));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  auto it = windows_.find(hwnd);
  std::shared_ptr<ClientWindow> events = it != windows_.end() ? it->second.events : nullptr;
  if (IsButtonLike(cls)) {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawTextA(dc, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  } else {
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    FrameRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    InflateRect(&r, -3, -2);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    const int line = tm.tmHeight + 1;
    std::vector<std::string> lines;
    // A window with list entries shows those; one without events or with an empty list shows its
    // text.
    const int count = events ? events->ListCount() : 0;
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        std::string entry = events->ListText(i);
        std::replace(entry.begin(), entry.end(), '\t', ' ');
        lines.push_back(entry);
      }
    } else {
      std::size_t from = 0;
      while (true) {
        // Splits at 13 and skips a 10 right after it, so "a\r\nb" gives two lines and not three.
        std::size_t cr = text.find('\r', from);
        lines.push_back(text.substr(from, cr == std::string::npos ? std::string::npos : cr - from));
        if (cr == std::string::npos) break;
        from = cr + 1;
        if (from < text.size() && text[from] == '\n') ++from;
      }
    }
    // Lists from the top; text from the bottom, so the latest chat lines show.
    const int fit = std::max(1, static_cast<int>((r.bottom - r.top) / line));
    // With 10 text lines and room for 4, drawing starts at index 6 and shows the last four.
    std::size_t first = count > 0 || static_cast<int>(lines.size()) <= fit ? 0 : lines.size() - static_cast<std::size_t>(fit);
    int y = r.top;
    for (std::size_t i = first; i < lines.size() && y < r.bottom; ++i, y += line) {
      RECT lr{r.left, y, r.right, y + line};
      DrawTextA(dc, lines[i].c_str(), static_cast<int>(lines[i].size()), &lr,
                DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  // The device context must get its old font back before EndPaint releases it.
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK Win32ClientHost::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32ClientHost*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self) return self->Handle(hwnd, msg, wParam, lParam);
  // Reached while a window is being created, before its host pointer is set. An MDI child needs
  // its own default procedure even for these first messages.
  if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD) return DefMDIChildProcA(hwnd, msg, wParam, lParam);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Picks the default procedure by the kind of window: the replaced one for a system class,
// DefFrameProcA for the window that holds the MDI area, then the MDI child's, then the plain one.
// Messages passed to the wrong one would break MDI activation and closing.
LRESULT Win32ClientHost::Default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = windows_.find(hwnd);
  if (it != windows_.end()) {
    if (it->second.original) return CallWindowProcA(it->second.original, hwnd, msg, wParam, lParam);
    if (it->second.mdiClient) return DefFrameProcA(hwnd, it->second.mdiClient, msg, wParam, lParam);
  }
  if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD) return DefMDIChildProcA(hwnd, msg, wParam, lParam);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT Win32ClientHost::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == sink_) {
    if (msg == WM_TIMER && wParam == kReactionTimer) RunDue();
    return msg == WM_TIMER ? 0 : DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  auto it = windows_.find(hwnd);
  if (it == windows_.end()) return Default(hwnd, msg, wParam, lParam);
  // Kept alive for the call, even if the handler destroys the window.
  std::shared_ptr<ClientWindow> events = it->second.events;
  // False for windows whose class belongs to the system; WM_PAINT leaves those to their own
  // procedure.
  const bool own = it->second.original == nullptr && ClassOf(hwnd) != kMdiClass;
  switch (msg) {
    case WM_NCDESTROY: {
      // Default runs first because it still needs the record to find the right procedure. Erasing
      // the record then gives up the host's share of the client's object.
      LRESULT result = Default(hwnd, msg, wParam, lParam);
      windows_.erase(hwnd);
      return result;
    }
    case WM_CLOSE:
      if (events && events->OnClose()) return 0;
      // For an MDI child the default procedure closes the window by way of the MDI client.
      if (it->second.mdiChild) return Default(hwnd, msg, wParam, lParam);
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before
      // comparing. A close from a top-level window's system menu or close button goes to
      // onUserClose_ if one is set, and does not become a WM_CLOSE.
      if ((wParam & 0xFFF0) == SC_CLOSE && !GetParent(hwnd) && onUserClose_) {
        onUserClose_(FromHwnd(hwnd));
        return 0;
      }
      break;
    case WM_SETTEXT: {
      if (it->second.keepsContent) {
        // The text stays in the record and is not passed to Default, so the window's own caption
        // stays empty. A null pointer counts as empty text.
        it->second.content = lParam ? reinterpret_cast<const char*>(lParam) : "";
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      LRESULT result = Default(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_GETTEXTLENGTH:
      if (!it->second.keepsContent) break;
      return static_cast<LRESULT>(it->second.content.size());
    case WM_GETTEXT: {
      if (!it->second.keepsContent) break;
      if (wParam == 0 || !lParam) return 0;
      const std::string& content = it->second.content;
      // wParam is the buffer size including the terminating zero: a size of 5 takes at most 4
      // characters. The zero size was turned away above, as the subtraction would wrap round.
      const std::size_t n = std::min(content.size(), static_cast<std::size_t>(wParam) - 1);
      char* out = reinterpret_cast<char*>(lParam);
      std::copy(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(n), out);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_PAINT:
      // Top-level windows, MDI children and the toolbar and tab containers get default painting;
      // Paint draws the other controls.
      if (!own || !GetParent(hwnd) || it->second.mdiChild || ClassOf(hwnd) == "AOL Toolbar" ||
          ClassOf(hwnd) == "_AOL_Toolbar" || ClassOf(hwnd) == "_AOL_TabControl" || ClassOf(hwnd) == "_AOL_TabPage")
        break;
      Paint(hwnd);
      return 0;
    case WM_KEYDOWN:
      if (!events) break;
      events->OnKeyDown(static_cast<int>(wParam));
      return 0;
    case WM_KEYUP:
      if (!events) break;
      events->OnKeyUp(static_cast<int>(wParam));
      return 0;
    case WM_CHAR:
      if (!events) break;
      events->OnChar(static_cast<unsigned char>(wParam));
      return 0;
    // InSendMessage is true for a click that another thread or program sent with SendMessage. Such
    // a click works the control without moving the focus.
    case WM_LBUTTONDOWN:
      // A real click gives the control the keyboard, so a person can type.
      if (!InSendMessage()) SetFocus(hwnd);
      if (!events) break;
      events->OnLButtonDown();
      return 0;
    case WM_LBUTTONUP:
      if (!events) break;
      events->OnLButtonUp();
      return 0;
    case BM_SETCHECK:
      if (!events) break;
      events->OnSetCheck(wParam == BST_CHECKED);
      return 0;
    case LB_GETCOUNT:
      return events ? events->ListCount() : 0;
    case LB_GETTEXTLEN: {
      if (!events) return LB_ERR;
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= events->ListCount()) return LB_ERR;
      return static_cast<LRESULT>(events->ListText(index).size());
    }
    // The message carries no buffer size, so the caller must provide room for the length
    // LB_GETTEXTLEN gives, plus one for the zero.
    case LB_GETTEXT: {
      if (!events || !lParam) return LB_ERR;
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= events->ListCount()) return LB_ERR;
      const std::string entry = events->ListText(index);
      char* out = reinterpret_cast<char*>(lParam);
      std::copy(entry.begin(), entry.end(), out);
      out[entry.size()] = '\0';
      return static_cast<LRESULT>(entry.size());
    }
    case LB_SETCURSEL:
      if (!events) return LB_ERR;
      events->ListSetCurSel(static_cast<int>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      break;
  }
  return Default(hwnd, msg, wParam, lParam);
}

}  // namespace qv
