/*
 * Builds the program over an in-memory desktop and plays a scenario on it. Run queues program
 * start, the actions and the final Snapshot on the desktop's clock, and Do turns each action into
 * a client action, a prepared answer or the console handler the operator would have set off. The
 * ended_ flag ties this together: Snapshot sets it when the report is taken, and actions that come
 * later then do nothing.
 */
#include "tools/practice/World.h"

#include <cmath>
#include <utility>

#include "client/AolClient.h"
#include "client/DesktopClientHost.h"
#include "console/TimeText.h"

namespace qv::practice {

namespace {

constexpr double kTickSeconds = 1.0;           // `Timer1`, the engine tick
constexpr double kAnnounceTimerSeconds = 0.001;  // `Timer2`, the announcement cycle

}  // namespace

// Members are built in the order World.h declares them, and the parts take references to earlier
// ones, so that order has to stay. scenario_ is a reference too: the Scenario must outlive the
// World.
World::World(const Scenario& scenario, TimeLimits limits)
    : scenario_(scenario),
      host_(std::make_unique<DesktopClientHost>(desktop_)),
      client_(std::make_unique<AolClient>(*host_, scenario.client)),
      aolDriver_(desktop_, limits),
      driver_(aolDriver_),
      announcer_(driver_),
      engine_(state_, driver_, announcer_),
      window_(desktop_),
      splash_(desktop_),
      timer1_(desktop_, announcer_, kTickSeconds, [this] { Tick(); }),
      timer2_(desktop_, announcer_, kAnnounceTimerSeconds, [this] { engine_.Timer2_Timer(); }),
      console_({state_, driver_, announcer_, window_, settings_, [this] { return LongTimeText(); }}),
      start_({desktop_, driver_, announcer_, console_, window_, splash_, [this] { return LongTimeText(); }}) {
  desktop_.SetWallClockStart(static_cast<double>(scenario.clockSeconds));
  aolDriver_.SetOwnWindow(window_.Handle());
  timer2_.NeverInside(timer1_);
  announcer_.OnDropped([this](const DroppedLine& line) { dropped_.push_back(line); });
  // Closing the main window unloads it; then the program has ended.
  window_.Attach(timer1_, timer2_, [this] {
    announcer_.RunWhenFree([this] {
      // Comes before EndProgram, since driver_ is inert from then on.
      console_.Form_Unload();
      driver_.EndProgram();
    });
  });
  // Stored before Run, so it is there when Form_Load runs.
  if (scenario.setting) settings_.Write(kSettingsApp, kSettingsSection, kSettingsMailKey, *scenario.setting);
}

World::~World() {
  // Members are destroyed in reverse order, so tickWatch_, which Tick calls, goes before timer1_;
  // the timers have to be off by then.
  timer1_.SetEnabled(false);
  timer2_.SetEnabled(false);
}

void World::Tick() {
  if (tickWatch_) tickWatch_(true);
  engine_.Timer1_Timer();
  if (tickWatch_) tickWatch_(false);
}

std::string World::LongTimeText() {
  return qv::LongTimeText(static_cast<long long>(std::floor(desktop_.TimeOfDay())));
}

void World::Run() {
  // Program start: the splash is the first window; its timer begins the wait.
  desktop_.Schedule(0, [this] { start_.Form_Load(); });
  for (const Action& action : scenario_.actions) Schedule(action);
  // Queued after the actions, so actions at the end time still run before it.
  desktop_.Schedule(scenario_.end, [this] { Snapshot(); });
  desktop_.RunUntil(scenario_.end);
  // Covers a run that returns without having reached the queued Snapshot.
  if (!ended_) Snapshot();
}

void World::Schedule(const Action& action) {
  // Holds a reference into scenario_.actions, so that vector must not change during the run.
  desktop_.Schedule(action.at, [this, &action] {
    if (!ended_) Do(action);
  });
}

void World::Snapshot() {
  if (ended_) return;
  ended_ = true;
  report_ = BuildReport(client_->Record(), window_.Boxes(), state_,
                        settings_.Find(kSettingsApp, kSettingsSection, kSettingsMailKey), withTexts_);
  // Nothing new starts after the end; work in progress runs out.
  timer1_.SetEnabled(false);
  timer2_.SetEnabled(false);
}

void World::Do(const Action& action) {
  using K = Action::Kind;
  // The operator's window actions are dropped without a word before the main window shows and
  // after it closes. Client actions, answers, cancels and clicks on the splash do not depend on
  // it.
  const bool consoleUp = window_.Shown() && !window_.Closed();
  switch (action.kind) {
    case K::Client:
      // A hung client takes nothing from the room or the operator until its
      // hang ends.
      host_->WhenAnswering([this, &action] {
        // Asked again, because a hang may outlast the end of the run.
        if (!ended_) PerformClientAction(*client_, action.client);
      });
      break;
    case K::Answer: window_.SetNextAnswer(action.text); break;
    // No value stands for a cancel, which an empty answer is not.
    case K::Cancel: window_.SetNextAnswer(std::nullopt); break;
    case K::Click:
      if (action.area == ClickArea::splash) {
        if (!splash_.Dismissed()) start_.Form_Click();
      } else if (consoleUp) {
        Click(action.area);
      }
      break;
    case K::Menu:
      if (consoleUp) {
        window_.QueueMenuChoice(action.item);
        console_.Image6_Click();
      }
      break;
    case K::Ban:
      if (consoleUp) Type(true, action.text);
      break;
    case K::Chat:
      if (consoleUp) Type(false, action.text);
      break;
    case K::Remove: {
      if (!consoleUp) break;
      ListBox* list = nullptr;
      // The handlers take no index, so the entry has to be selected in the list first; the second
      // switch then calls that same list's handler.
      switch (action.list) {
        case QueueList::send: list = &state_.List2; break;
        case QueueList::list: list = &state_.List4; break;
        case QueueList::find: list = &state_.List7; break;
        case QueueList::ban: list = &state_.List5; break;
      }
      // A double-click below the last entry selects nothing.
      list->Select(action.index);
      switch (action.list) {
        case QueueList::send: console_.List2_dblClick(); break;
        case QueueList::list: console_.List4_DblClick(); break;
        case QueueList::find: console_.List7_DblClick(); break;
        case QueueList::ban: console_.List5_DblClick(); break;
      }
      break;
    }
  }
}

void World::Click(ClickArea area) {
  switch (area) {
    case ClickArea::getlist: console_.Image3_Click(); break;
    case ClickArea::start:
      // While the server runs, the running overlay lies on the Start area.
      if (window_.RunningOverlayOnStart())
        console_.Image2_MouseDown();
      else
        console_.Image4_Click();
      break;
    case ClickArea::requests:
      if (window_.RequestsOverlayOnRequests())
        console_.Image1_Click();
      else
        console_.Image5_Click();
      break;
    case ClickArea::options: console_.Image6_Click(); break;
    case ClickArea::exit: console_.Image7_Click(); break;
    case ClickArea::send: console_.Image8_Click(); break;
    case ClickArea::close: console_.Label11_Click(); break;
    case ClickArea::minimize: console_.Label9_Click(); break;
    case ClickArea::help: console_.Label12_Click(); break;
    case ClickArea::splash: break;
  }
}

// Each character goes through the key handler and is added to the box only if that gives true, so
// "hi" arrives as h, i and then 13, the Enter key. The cast keeps Windows-1252 characters above
// 127 from being negative.
void World::Type(bool banBox, const std::string& text) {
  for (char c : text) {
    const auto key = static_cast<unsigned char>(c);
    if (banBox) {
      if (console_.RichText1_KeyPress(key)) window_.SetBanBoxText(window_.BanBoxText() + c);
    } else {
      if (console_.Chat_KeyPress(key)) window_.SetChatBoxText(window_.ChatBoxText() + c);
    }
  }
  if (banBox)
    console_.RichText1_KeyPress(13);
  else
    console_.Chat_KeyPress(13);
}

bool RunScenarioText(std::string_view text, std::string& report, std::string& error) {
  Scenario scenario;
  if (!ParseScenario(text, scenario, error)) return false;
  World world(scenario);
  world.Run();
  report = WriteReport(world.Report());
  return true;
}

}  // namespace qv::practice
