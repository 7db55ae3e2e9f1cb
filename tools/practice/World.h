#pragma once
// The whole system on the in-memory desktop: the replacement client, the
// driver over the desktop, the server state, the announcer, the engine with
// its two timers, the console over a headless main window, the stored
// setting and program start. A scenario's actions are scheduled on the
// desktop's virtual clock; the operator's go through the console as the
// operator would do them.

#include <functional>
#include <memory>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/ProgramStart.h"
#include "console/SettingsStore.h"
#include "desktop/Desktop.h"
#include "driver/AolDriver.h"
#include "engine/Engine.h"
#include "engine/GuardedTimer.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"
#include "tools/practice/EndingDriver.h"
#include "tools/practice/HeadlessMainWindow.h"
#include "tools/practice/Report.h"
#include "tools/practice/Scenario.h"

namespace qv {
class AolClient;
class DesktopClientHost;
}  // namespace qv

namespace qv::practice {

class World {
 public:
  explicit World(const Scenario& scenario, TimeLimits limits = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Program start at 0, the actions at their times, the server's own timers,
  // until the scenario's end. The report is taken at the end time itself.
  void Run();
  const Json& Report() const { return report_; }
  // Before Run: the report leaves out the lines said and the mails' texts
  // (ClientReport).
  void LeaveTextsOutOfReport() { withTexts_ = false; }

  // The parts, for tests that look inside.
  Desktop& Screen() { return desktop_; }
  ServerState& State() { return state_; }
  HeadlessMainWindow& MainWindow() { return window_; }
  AolDriver& ClientDriver() { return aolDriver_; }
  const AolClient& Client() const { return *client_; }
  HeadlessSplash& Splash() { return splash_; }
  InMemorySettingsStore& Settings() { return settings_; }
  ProgramStart& Start() { return start_; }
  // True once the main window has closed: the program has ended.
  bool ProgramEnded() const { return driver_.Ended(); }
  // Every line the announcer dropped unsaid, in order. The report's "log"
  // will carry them once the operator's log exists; until then tests read
  // them here.
  const std::vector<DroppedLine>& Dropped() const { return dropped_; }
  // Before Run: `watch` is told as every engine tick begins (true) and ends
  // (false).
  void WatchTicks(std::function<void(bool begins)> watch) { tickWatch_ = std::move(watch); }

 private:
  void Schedule(const Action& action);
  void Do(const Action& action);
  void Click(ClickArea area);
  void Type(bool banBox, const std::string& text);
  void Snapshot();
  void Tick();
  std::string LongTimeText();

  const Scenario& scenario_;
  Desktop desktop_;
  std::unique_ptr<DesktopClientHost> host_;
  std::unique_ptr<AolClient> client_;
  AolDriver aolDriver_;
  EndingDriver driver_;  // what the program uses; inert once the program has ended
  ServerState state_;
  Announcer announcer_;
  Engine engine_;
  HeadlessMainWindow window_;
  HeadlessSplash splash_;
  GuardedTimer timer1_;
  GuardedTimer timer2_;
  InMemorySettingsStore settings_;
  Console console_;
  ProgramStart start_;
  Json report_;
  std::vector<DroppedLine> dropped_;
  std::function<void(bool)> tickWatch_;
  bool withTexts_ = true;
  bool ended_ = false;
};

// Parses `text` and runs it. False with `error` ("line N: ...") for a bad
// scenario, before anything runs.
bool RunScenarioText(std::string_view text, std::string& report, std::string& error);

}  // namespace qv::practice
