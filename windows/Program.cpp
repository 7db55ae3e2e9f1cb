#include "windows/Program.h"

#include <mmsystem.h>

#include <vector>

#include "console/SoundPath.h"
#include "windows/ProgramFolder.h"
#include "windows/Resources.h"

namespace qv {

namespace {

constexpr double kTickSeconds = 1.0;             // `Timer1`, the engine tick
constexpr double kAnnounceTimerSeconds = 0.001;  // `Timer2`, the announcement cycle
// The outermost loop blocks at most this long between looks at the windows.
constexpr double kIdleLook = 60.0;

}  // namespace

Program::Program(HINSTANCE instance)
    : instance_(instance),
      driver_(windows_),
      announcer_(driver_),
      engine_(state_, driver_, announcer_),
      help_({instance, driver_, [this] { PlayClick(); }, [this] { WindowClosed(); }}),
      main_({instance, state_, [this] { help_.Show(); }, [] { return Folder(); }, [this] { WindowClosed(); },
             [this] { SessionEnding(); }}),
      splash_(instance, [this] { WindowClosed(); }),
      timer1_(windows_, announcer_, kTickSeconds, [this] { engine_.Timer1_Timer(); }),
      timer2_(windows_, announcer_, kAnnounceTimerSeconds, [this] { engine_.Timer2_Timer(); }),
      console_({state_, driver_, announcer_, main_, settings_, [this] { return LongTimeText(); }}),
      start_({windows_, driver_, announcer_, console_, main_, splash_,
              [this] { return LongTimeText(); }}) {
  MainWindow::Register(instance);
  SplashWindow::Register(instance);
  HelpWindow::Register(instance);
  timer2_.NeverInside(timer1_);
  // The operator's log (quorvane.log), once it exists, writes a line for
  // every line dropped unsaid here: announcer_.OnDropped(...), "dropped (why)".
  main_.Attach(console_, timer1_, timer2_, [this] { console_.Form_Unload(); });
  console_.OnUnloaded([] { End(); });
}

Program::~Program() {
  timer1_.SetEnabled(false);
  timer2_.SetEnabled(false);
}

std::string Program::Folder() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return FolderOfProgram(std::string_view(path.data(), n));
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

void Program::PlayClick() {
  main_.PlaySoundFile(ClickSoundPath(Folder()));
}

std::string Program::LongTimeText() {
  char buffer[128] = {};
  // The local time in the user's long time format ("9:05:07 PM").
  const int n = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, buffer, sizeof buffer);
  return n > 1 ? std::string(buffer, static_cast<std::size_t>(n - 1)) : std::string();
}

bool Program::AnyWindowOpen() const { return main_.IsOpen() || splash_.IsOpen() || help_.IsOpen(); }

void Program::WindowClosed() {
  // Once the main window's unload has begun, the console ends the program
  // after its last line: an end held back here would run as soon as the
  // first of those lines is out, and cut the other two.
  if (!started_ || AnyWindowOpen() || console_.Unloaded()) return;
  announcer_.RunWhenFree([this] {
    if (!AnyWindowOpen()) End();
  });
}

void Program::SessionEnding() {
  timer1_.SetEnabled(false);
  timer2_.SetEnabled(false);
  console_.SessionEnding();
  End();
}

void Program::End() {
  // Also from inside a wait that would otherwise hold the program for up to
  // two minutes (the announcement cycle's), or a command half done: the
  // unload has said the last words and stored the setting.
  ExitProcess(0);
}

int Program::Run() {
  EnsureClickSound(instance_, Folder());
  main_.Create();
  if (!main_.IsOpen()) return 1;
  driver_.SetOwnWindow(main_.Handle());
  // The splash is the first window the operator sees; its load starts the wait.
  splash_.Create(start_);
  if (!splash_.IsOpen()) return 1;
  started_ = true;
  start_.Form_Load();
  while (AnyWindowOpen()) {
    windows_.ProcessPendingEvents();
    if (windows_.QuitRequested()) {
      // Ended from outside: the main window closes as at any other end, so
      // its unload keeps the setting and says the last words, then ends.
      if (main_.IsOpen()) SendMessageA(reinterpret_cast<HWND>(main_.Handle()), WM_CLOSE, 0, 0);
      return windows_.QuitCode();
    }
    if (!AnyWindowOpen()) break;
    windows_.WaitForEvents(windows_.Now() + kIdleLook);
  }
  return 0;
}

void EnsureClickSound(HINSTANCE instance, const std::string& folder) {
  if (folder.empty()) return;
  const std::string path = ClickSoundPath(folder);
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(QV_IDR_CLICK_SOUND), MAKEINTRESOURCEA(10));
  if (!found) return;
  HGLOBAL loaded = LoadResource(instance, found);
  const DWORD size = SizeofResource(instance, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data || size == 0) return;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, data, size, &written, nullptr);
  CloseHandle(file);
  // A half-written sound is worse than none.
  if (!ok || written != size) DeleteFileA(path.c_str());
}

}  // namespace qv
