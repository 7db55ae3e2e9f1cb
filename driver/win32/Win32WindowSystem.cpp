#include "driver/win32/Win32WindowSystem.h"

#include <cmath>
#include <string>
#include <vector>

namespace qv {

namespace {

constexpr char kSinkClass[] = "QvTimerSink";

HWND ToHwnd(Hwnd window) { return reinterpret_cast<HWND>(window); }
Hwnd FromHwnd(HWND window) { return reinterpret_cast<Hwnd>(window); }

bool Alive(Hwnd window) { return window != 0 && IsWindow(ToHwnd(window)); }

bool OnThisThread(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

// The longest caption read in full.
constexpr std::size_t kMaxCaption = 65535;

INPUT Key(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

// Windows-1252 bytes from UTF-16 as the list box gave them.
std::string To1252(const wchar_t* text, int length) {
  if (length <= 0) return {};
  int bytes = WideCharToMultiByte(1252, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(1252, 0, text, length, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace

Win32WindowSystem::Win32WindowSystem(Win32Options options) : options_(options) {
  QueryPerformanceFrequency(&frequency_);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = &Win32WindowSystem::SinkProc;
  wc.hInstance = instance;
  wc.lpszClassName = kSinkClass;
  RegisterClassA(&wc);  // fails harmlessly when a second object registers again
  sink_ = CreateWindowExA(0, kSinkClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  SetWindowLongPtrA(sink_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32WindowSystem::~Win32WindowSystem() {
  for (auto& [id, timer] : timers_) KillTimer(sink_, static_cast<UINT_PTR>(id));
  if (sink_) {
    SetWindowLongPtrA(sink_, GWLP_USERDATA, 0);
    DestroyWindow(sink_);
  }
}

LRESULT CALLBACK Win32WindowSystem::SinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    auto* self = reinterpret_cast<Win32WindowSystem*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self) self->OnTimer(static_cast<UINT_PTR>(wParam));
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Win32WindowSystem::OnTimer(UINT_PTR id) {
  auto it = timers_.find(static_cast<int>(id));
  if (it == timers_.end()) return;
  // The tick may stop its own timer: keep it alive for the call.
  std::shared_ptr<Timer> timer = it->second;
  if (timer->running) return;  // a nested pump inside the tick: never enter it again
  timer->running = true;
  try {
    timer->tick();
  } catch (...) {
    if (!pending_) pending_ = std::current_exception();
  }
  timer->running = false;
}

LRESULT Win32WindowSystem::Send(Hwnd window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendWith(&SendMessageTimeoutA, window, msg, wParam, lParam);
}

LRESULT Win32WindowSystem::SendW(Hwnd window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendWith(&SendMessageTimeoutW, window, msg, wParam, lParam);
}

LRESULT Win32WindowSystem::SendWith(decltype(&SendMessageTimeoutA) send, Hwnd window, UINT msg,
                                    WPARAM wParam, LPARAM lParam) {
  answered_ = false;
  if (!Alive(window)) return 0;
  DWORD_PTR result = 0;
  if (!send(ToHwnd(window), msg, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_NORMAL, options_.sendTimeoutMs,
            &result))
    return 0;
  answered_ = true;
  return static_cast<LRESULT>(result);
}

// --- Finding windows ---------------------------------------------------------------

Hwnd Win32WindowSystem::FindTopLevel(std::string_view className, std::string_view title, bool anyTitle) {
  std::string cls(className);
  std::string text(title);
  return FromHwnd(FindWindowA(cls.c_str(), anyTitle ? nullptr : text.c_str()));
}

Hwnd Win32WindowSystem::FirstChild(Hwnd parent) {
  return Alive(parent) ? FromHwnd(GetWindow(ToHwnd(parent), GW_CHILD)) : 0;
}

Hwnd Win32WindowSystem::NextSibling(Hwnd window) {
  return Alive(window) ? FromHwnd(GetWindow(ToHwnd(window), GW_HWNDNEXT)) : 0;
}

std::string Win32WindowSystem::ClassName(Hwnd window, std::size_t capacity) {
  if (!Alive(window) || capacity == 0) return {};
  std::string buffer(capacity, '\0');
  int n = GetClassNameA(ToHwnd(window), buffer.data(), static_cast<int>(capacity));
  buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return buffer;
}

std::size_t Win32WindowSystem::TitleLength(Hwnd window) { return Caption(window, kMaxCaption).size(); }

std::string Win32WindowSystem::Title(Hwnd window, std::size_t capacity) {
  return capacity == 0 ? std::string() : Caption(window, capacity - 1);
}

std::string Win32WindowSystem::Caption(Hwnd window, std::size_t most) {
  if (!Alive(window) || most == 0) return {};
  HWND hwnd = ToHwnd(window);
  if (OnThisThread(hwnd)) {
    std::string buffer(most + 1, '\0');
    const int n = GetWindowTextA(hwnd, buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(n > 0 ? std::min(static_cast<std::size_t>(n), most) : 0);
    return buffer;
  }
  // Another thread's window: the caption the system holds for it, read
  // without a message, so a window that no longer answers cannot hold this
  // thread (GetWindowTextLength, and GetWindowText within this process, ask
  // the window itself). The buffer grows until the whole caption fits.
  std::size_t size = std::min<std::size_t>(most + 1, 256);
  for (;;) {
    std::vector<wchar_t> buffer(size, L'\0');
    const int n = InternalGetWindowText(hwnd, buffer.data(), static_cast<int>(size));
    if (n <= 0) return {};
    const auto got = static_cast<std::size_t>(n);
    if (got + 1 < size || size > most) {
      std::string text = To1252(buffer.data(), n);
      if (text.size() > most) text.resize(most);
      return text;
    }
    size = std::min(size * 2, most + 1);
  }
}

// --- Messages ----------------------------------------------------------------------

std::size_t Win32WindowSystem::GetTextLength(Hwnd window) {
  // Asked in UTF-16: under Wine the ANSI length of another process's window
  // is found by fetching its text as well, and that fetch ignores the time
  // limit, so a hung client would hold this program for its whole hang. A
  // Windows-1252 text has as many bytes as UTF-16 units.
  LRESULT n = SendW(window, WM_GETTEXTLENGTH, 0, 0);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string Win32WindowSystem::GetText(Hwnd window, std::size_t capacity) {
  answered_ = false;
  if (!Alive(window) || capacity == 0) return {};
  std::string buffer(capacity, '\0');
  LRESULT n = Send(window, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(buffer.data()));
  // Clamp to what came back and to the buffer, whatever the window claims.
  std::size_t got = n > 0 ? static_cast<std::size_t>(n) : 0;
  got = std::min(got, capacity - 1);
  buffer.resize(got);
  return buffer;
}

void Win32WindowSystem::SetText(Hwnd window, std::string_view text) {
  std::string copy(text);
  Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

void Win32WindowSystem::Close(Hwnd window) { Send(window, WM_CLOSE, 0, 0); }
void Win32WindowSystem::KeyDown(Hwnd window, int virtualKey) { Send(window, WM_KEYDOWN, virtualKey, 0); }
void Win32WindowSystem::KeyUp(Hwnd window, int virtualKey) { Send(window, WM_KEYUP, virtualKey, 0); }
void Win32WindowSystem::Char(Hwnd window, unsigned char code) { Send(window, WM_CHAR, code, 0); }
void Win32WindowSystem::LButtonDown(Hwnd window) { Send(window, WM_LBUTTONDOWN, 0, 0); }
void Win32WindowSystem::LButtonUp(Hwnd window) { Send(window, WM_LBUTTONUP, 0, 0); }
void Win32WindowSystem::SetCheck(Hwnd window, bool checked) {
  Send(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int Win32WindowSystem::ListCount(Hwnd window) {
  LRESULT n = Send(window, LB_GETCOUNT, 0, 0);
  return n > 0 ? static_cast<int>(n) : 0;
}

std::size_t Win32WindowSystem::ListTextLength(Hwnd window, int index) {
  answered_ = false;
  if (index < 0) return 0;
  // Asked in the wide form: the ANSI one, sent to another program's list, has
  // the system fetch the entry's text as well, and that fetch does not keep
  // to the time limit. Windows-1252 gives one byte per character.
  LRESULT n = SendW(window, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  return n > 0 && n != LB_ERR ? static_cast<std::size_t>(n) : 0;
}

std::string Win32WindowSystem::ListText(Hwnd window, int index) {
  answered_ = false;
  if (!Alive(window) || index < 0) return {};
  // Asked in UTF-16: an ANSI LB_GETTEXT across processes comes back as UTF-16
  // in twice the bytes under Wine. The buffer is sized from the list's own
  // length (the reply is not capped to the caller's buffer) with room to spare.
  const std::size_t length = ListTextLength(window, index);
  if (length == 0) return {};
  std::vector<wchar_t> buffer(length + 16, L'\0');
  LRESULT n = SendW(window, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  if (n <= 0 || n == LB_ERR) return {};
  std::size_t got = std::min(static_cast<std::size_t>(n), buffer.size() - 1);
  return To1252(buffer.data(), static_cast<int>(got));
}

void Win32WindowSystem::ListSetCurSel(Hwnd window, int index) {
  Send(window, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// --- Window state -----------------------------------------------------------------

void Win32WindowSystem::ShowNormal(Hwnd window) { Show(window, SW_SHOWNORMAL); }

void Win32WindowSystem::ShowMinimized(Hwnd window) { Show(window, SW_MINIMIZE); }

void Win32WindowSystem::Show(Hwnd window, int command) {
  if (!Alive(window)) return;
  HWND hwnd = ToHwnd(window);
  // ShowWindow on another thread's window waits for that thread without a
  // limit; the asynchronous form only asks it.
  if (OnThisThread(hwnd))
    ShowWindow(hwnd, command);
  else
    ShowWindowAsync(hwnd, command);
}

void Win32WindowSystem::SetTopmost(Hwnd window) {
  if (Alive(window)) SetWindowPos(ToHwnd(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool Win32WindowSystem::ActivateByTitle(std::string_view title) {
  std::string text(title);
  HWND window = FindWindowA(nullptr, text.c_str());
  if (!window) return false;
  Activate(FromHwnd(window));
  return true;
}

void Win32WindowSystem::Activate(Hwnd window) {
  if (!Alive(window)) return;
  HWND hwnd = ToHwnd(window);
  if (IsIconic(hwnd)) Show(window, SW_RESTORE);
  // Completes asynchronously for another program's window: the caller waits
  // until Foreground() is the window, pumping events as every wait does.
  SetForegroundWindow(hwnd);
}

Hwnd Win32WindowSystem::Foreground() { return FromHwnd(GetForegroundWindow()); }

void Win32WindowSystem::SendKeys(std::string_view keys) {
  std::vector<INPUT> inputs;
  std::vector<WORD> held;
  for (char c : keys) {
    if (c == '^' || c == '%' || c == '+') {
      WORD vk = c == '^' ? VK_CONTROL : c == '%' ? VK_MENU : VK_SHIFT;
      inputs.push_back(Key(vk, false));
      held.push_back(vk);
      continue;
    }
    SHORT scan = VkKeyScanA(c);
    if (scan == -1) continue;
    WORD vk = static_cast<WORD>(scan & 0xFF);
    bool shift = (scan & 0x100) != 0;
    if (shift) inputs.push_back(Key(VK_SHIFT, false));
    inputs.push_back(Key(vk, false));
    inputs.push_back(Key(vk, true));
    if (shift) inputs.push_back(Key(VK_SHIFT, true));
    for (auto it = held.rbegin(); it != held.rend(); ++it) inputs.push_back(Key(*it, true));
    held.clear();
  }
  for (auto it = held.rbegin(); it != held.rend(); ++it) inputs.push_back(Key(*it, true));
  if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// --- Events, timers and time ---------------------------------------------------------

void Win32WindowSystem::ProcessPendingEvents() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Kept for the outermost loop, which ends the program. Posted again it
      // would stand in the queue and wake every wait at once: a spin.
      quit_ = true;
      quitCode_ = static_cast<int>(msg.wParam);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (pending_) {
    std::exception_ptr e = pending_;
    pending_ = nullptr;
    std::rethrow_exception(e);
  }
}

void Win32WindowSystem::WaitForEvents(double deadline) {
  double left = deadline - Now();
  if (left <= 0) return;
  double ms = std::ceil(left * 1000.0);
  DWORD timeout = ms >= 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(ms);
  // MWMO_INPUTAVAILABLE: also wake for messages already in the queue that an
  // earlier look saw but did not take.
  MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

double Win32WindowSystem::Now() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency_.QuadPart);
}

int Win32WindowSystem::StartTimer(double intervalSeconds, std::function<void()> tick) {
  if (!sink_ || !tick) return 0;
  int id = nextTimer_++;
  double ms = std::ceil(intervalSeconds * 1000.0);
  UINT interval = ms < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : ms > 0x7FFFFFF0 ? 0x7FFFFFF0 : static_cast<UINT>(ms);
  auto timer = std::make_shared<Timer>();
  timer->tick = std::move(tick);
  if (!SetTimer(sink_, static_cast<UINT_PTR>(id), interval, nullptr)) return 0;
  timers_[id] = std::move(timer);
  return id;
}

void Win32WindowSystem::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  KillTimer(sink_, static_cast<UINT_PTR>(id));
  timers_.erase(it);
}

}  // namespace qv
