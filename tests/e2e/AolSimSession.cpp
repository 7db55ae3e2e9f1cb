/*
 * Runs the aolsim program as a separate process for end-to-end tests and lets the driver work on
 * its real windows. The session writes the scenario into a folder of its own, starts the process
 * and polls a control window until its title says it is ready. Closing that window asks the
 * simulator to end, after which its JSON report is read. Finish must therefore come before the
 * session is destroyed, because the destructor kills a process that is still running and deletes
 * the folder with the report. AolSimTest wraps these steps in test assertions and also waits for a
 * chat room to appear.
 */
#include "tests/e2e/AolSimSession.h"

#include <fstream>
#include <sstream>

namespace qv::e2e {

namespace {

// The Linux path of aolsim.exe as Wine sees it: drive Z: is the root.
std::string AolSimPath() {
  std::string path = QV_AOLSIM_PATH;
  // "/opt/sim.exe" becomes "Z:\opt\sim.exe"; a path that does not start with a slash is returned
  // unchanged.
  if (!path.empty() && path[0] == '/') {
    for (char& c : path)
      if (c == '/') c = '\\';
    path = "Z:" + path;
  }
  return path;
}

// CreateDirectoryA fails when the name exists, so success means that the folder is new and belongs
// to this session alone. After 1000 failed attempts the result is empty, which the constructor
// treats as failure.
std::string NewFolder() {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  static_assert(sizeof(DWORD) == 4);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string folder = std::string(temp) + "qv-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(GetTickCount()) + "-" + std::to_string(attempt);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
  }
  return {};
}

void Describe(HWND window, int depth, std::ostringstream& out) {
  char cls[256] = {};
  char title[256] = {};
  GetClassNameA(window, cls, sizeof cls);
  GetWindowTextA(window, title, sizeof title);
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << '"' << cls << "\" \"" << title << '"'
      << (IsIconic(window) ? " (minimized)" : "") << '\n';
  // The check comes after the window's own line, so windows at depth 7 are still printed but their
  // children are not.
  if (depth > 6) return;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) Describe(c, depth + 1, out);
}

}  // namespace

TimeLimits E2eLimits() {
  TimeLimits limits;
  limits.windowWait = 20.0;
  return limits;
}

// The parameter is ignored: the list comes straight from the Win32 desktop and can include windows
// of other processes. rfind with position 0 tests for a prefix, and "#32770" is the class of
// standard dialogs.
std::string DescribeWindows(WindowSystem&) {
  std::ostringstream out;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char cls[256] = {};
    GetClassNameA(w, cls, sizeof cls);
    const std::string name = cls;
    if (name.rfind("AOL", 0) == 0 || name.rfind("_AOL", 0) == 0 || name == "#32770") Describe(w, 0, out);
  }
  return out.str();
}

// Failures do not throw. They leave a text in failure_ and started_ false, which the other methods
// check before they touch process_.
AolSimSession::AolSimSession(const std::string& scenario) {
  folder_ = NewFolder();
  if (folder_.empty()) {
    failure_ = "no temporary folder";
    return;
  }
  const std::string scenarioPath = folder_ + "\\scenario.txt";
  report_ = folder_ + "\\report.json";
  {
    // The enclosing block closes the file before the process starts, so the simulator finds the
    // whole scenario on disk.
    std::ofstream out(scenarioPath, std::ios::binary);
    out << scenario;
  }
  std::string command = "\"" + AolSimPath() + "\" \"" + scenarioPath + "\" --out \"" + report_ + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process_)) {
    failure_ = "cannot start " + command + " (error " + std::to_string(GetLastError()) + ")";
    return;
  }
  started_ = true;
}

AolSimSession::~AolSimSession() {
  if (started_) {
    // A timeout of 0 only asks whether the process still runs. After a kill the destructor waits
    // for the real end, since files the process holds open could not be deleted.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  if (!folder_.empty()) {
    DeleteFileA((folder_ + "\\scenario.txt").c_str());
    DeleteFileA(report_.c_str());
    // Removes only an empty folder, so both files have to go first.
    RemoveDirectoryA(folder_.c_str());
  }
}

HWND AolSimSession::ControlWindow() const {
  for (HWND w = FindWindowExA(nullptr, nullptr, "AolSimControl", nullptr); w;
       w = FindWindowExA(nullptr, w, "AolSimControl", nullptr)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    // Matching the process id keeps a second simulator on the same desktop from being mistaken for
    // this one.
    if (pid == process_.dwProcessId) return w;
  }
  return nullptr;
}

bool AolSimSession::WaitReady(double limit) {
  if (!started_) return false;
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(limit * 1000);
  while (GetTickCount64() < deadline) {
    if (HWND control = ControlWindow()) {
      char title[32] = {};
      GetWindowTextA(control, title, sizeof title);
      if (std::string(title) == "aolsim ready") return true;
    }
    // This wait is both the 20 ms pause between polls and the check that ends the loop early if
    // the process dies.
    if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) return false;  // it ended
  }
  failure_ = Status();
  return false;
}

std::string AolSimSession::Status() const {
  if (!started_) return failure_;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  std::string status = code == STILL_ACTIVE ? "aolsim is running" : "aolsim ended with " + std::to_string(code);
  HWND control = ControlWindow();
  char title[32] = {};
  if (control) GetWindowTextA(control, title, sizeof title);
  return status + (control ? ", its control window is titled \"" + std::string(title) + "\""
                           : ", it has no control window");
}

nlohmann::json AolSimSession::Finish(double limit) {
  if (!started_) return nullptr;
  // Posting returns at once, so a simulator that hangs is caught by the time limit below and does
  // not block here.
  if (HWND control = ControlWindow()) PostMessageA(control, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit * 1000)) != WAIT_OBJECT_0) return nullptr;
  std::ifstream in(report_, std::ios::binary);
  if (!in) return nullptr;
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // AolSimTest::Finish reports it like a missing file.
  return nlohmann::json::parse(in, nullptr, false);
}

// A failed ASSERT leaves only this function, so a calling test goes on unless it checks for fatal
// failures itself.
void AolSimTest::Start(const std::string& scenario) {
  sim_ = std::make_unique<AolSimSession>(scenario);
  ASSERT_TRUE(sim_->Started()) << sim_->Failure();
  ASSERT_TRUE(sim_->WaitReady()) << "aolsim did not come up: " << sim_->Failure() << "\n"
                                 << DescribeWindows(windows_);
  // The room in front, or already behind a window the scenario opened early
  // (a slow start can miss the moment it stood in front).
  const auto roomUp = [&] {
    if (driver_.LocateChatRoom() != 0) return true;
    const Hwnd mdi = driver_.ClientMdiArea();
    const Hwnd room = driver_.ChildOfTitle(mdi, "Lobby 12");
    // A room that is itself the first "AOL Child" but that LocateChatRoom does not yet accept is
    // not counted as up.
    return room != 0 && driver_.ChildOfClass(mdi, "AOL Child") != room;
  };
  ASSERT_TRUE(driver_.WaitUntil(roomUp, 30, 0.05)) << "no chat room came up\n" << DescribeWindows(windows_);
}

nlohmann::json AolSimTest::Finish() {
  nlohmann::json report = sim_->Finish();
  EXPECT_TRUE(report.is_object()) << "aolsim wrote no report";
  // Callers get an object in either case, so a missing report fails the test without breaking the
  // code that reads it.
  return report.is_object() ? report : nlohmann::json::object();
}

}  // namespace qv::e2e
