// quorvane-probe.exe: what the hold test does to the program from outside,
// beside quorvane-check.exe. One command a run:
//   captions CLASS SECONDS LIMIT_MS  asks the window of CLASS for its caption
//                                    (WM_GETTEXT through SendMessageTimeout)
//                                    every 100 ms for SECONDS and prints how
//                                    long the answers took, and when (seconds
//                                    after the first ask) each slow one came.
//                                    Fails if an answer never came, if more
//                                    than one in a hundred took longer than
//                                    LIMIT_MS, or if one took longer than ten
//                                    times that: a program held by another for
//                                    the system's time limit of a message (5 s)
//                                    or a hang fails at once, while a thread
//                                    kept waiting by a busy machine for a few
//                                    hundred milliseconds now and then does not.
//   postquit CLASS                   posts WM_QUIT to the window's thread
//   taskbarclose CLASS               the taskbar's Close (WM_SYSCOMMAND SC_CLOSE)
//   altf4 CLASS                      brings the window to the front and presses Alt+F4
//   endsession CLASS SECONDS         WM_QUERYENDSESSION, then WM_ENDSESSION as the
//                                    system sends them at log-off; fails if the
//                                    window refuses, or takes longer than SECONDS

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int Fail(const std::string& what) {
  std::printf("FAILED: %s\n", what.c_str());
  return 1;
}

int Captions(HWND w, double seconds, double limitMs) {
  std::vector<double> took;
  int unanswered = 0;
  const double start = Now(), end = start + seconds;
  while (Now() < end && IsWindow(w)) {
    char buffer[256];
    DWORD_PTR got = 0;
    const double t0 = Now();
    const bool answered =
        SendMessageTimeoutA(w, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 5000, &got);
    const double ms = (Now() - t0) * 1000;
    if (answered)
      took.push_back(ms);
    else
      ++unanswered;
    if (!answered || ms > limitMs / 2)
      std::printf("captions: at %.1f s an answer %s after %.1f ms\n", t0 - start, answered ? "came" : "failed", ms);
    Sleep(static_cast<DWORD>(std::max(0.0, 100 - ms)));
  }
  if (took.empty()) return Fail("no caption answered");
  std::sort(took.begin(), took.end());
  const std::size_t over = static_cast<std::size_t>(
      took.end() - std::upper_bound(took.begin(), took.end(), limitMs));
  std::printf("captions: %zu answers, %d unanswered; median %.1f ms, longest %.1f ms; %zu over %.0f ms\n",
              took.size(), unanswered, took[took.size() / 2], took.back(), over, limitMs);
  if (unanswered > 0) return Fail("a caption was never given");
  if (over * 100 > took.size()) return Fail("more than one answer in a hundred took longer than the limit");
  if (took.back() > 10 * limitMs) return Fail("an answer took longer than ten times the limit");
  return 0;
}

INPUT Key(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

int EndSession(HWND w, double seconds) {
  DWORD_PTR allowed = 0;
  const DWORD limit = static_cast<DWORD>(seconds * 1000);
  const double t0 = Now();
  if (!SendMessageTimeoutA(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, limit, &allowed))
    return Fail("no answer to WM_QUERYENDSESSION");
  if (!allowed) return Fail("the session end was refused");
  const double t1 = Now();
  DWORD_PTR ignored = 0;
  // The program may end while it answers: then the call fails at once, the
  // work done.
  SendMessageTimeoutA(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, limit, &ignored);
  const double t2 = Now();
  std::printf("endsession: query answered in %.0f ms, end in %.0f ms\n", (t1 - t0) * 1000, (t2 - t1) * 1000);
  if (t2 - t1 >= seconds) return Fail("the session end took longer than the system gives");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: quorvane-probe COMMAND CLASS ...");
  const std::string cmd = argv[1];
  HWND w = FindWindowA(argv[2], nullptr);
  if (!w) return Fail(std::string("no window of class ") + argv[2]);
  if (cmd == "captions" && argc >= 5) return Captions(w, std::atof(argv[3]), std::atof(argv[4]));
  if (cmd == "postquit") {
    PostThreadMessageA(GetWindowThreadProcessId(w, nullptr), WM_QUIT, 0, 0);
    return 0;
  }
  if (cmd == "taskbarclose") {
    PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if (cmd == "altf4") {
    SetForegroundWindow(w);
    for (int i = 0; i < 100 && GetForegroundWindow() != w; ++i) Sleep(20);
    if (GetForegroundWindow() != w) return Fail("the window did not come to the front");
    INPUT keys[4] = {Key(VK_MENU, false), Key(VK_F4, false), Key(VK_F4, true), Key(VK_MENU, true)};
    SendInput(4, keys, sizeof(INPUT));
    return 0;
  }
  if (cmd == "endsession" && argc >= 4) return EndSession(w, std::atof(argv[3]));
  return Fail("unknown command " + cmd);
}
