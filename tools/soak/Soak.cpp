#include "tools/soak/Soak.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

#include "client/AolClient.h"
#include "client/ClientTexts.h"
#include "client/DesktopClientHost.h"
#include "tools/practice/World.h"
#include "tools/soak/Generator.h"
#include "tools/soak/Watch.h"

namespace qv::soak {

namespace {

// Work still in progress at the scenario's end runs out within its limits; a
// world still busy this long after the end has a wait that never ends.
constexpr double kStuckAfterEnd = 3600;

struct Stuck {};

double Rounded(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

// What the world shows a stand-in's decision, read from the desktop's own
// model: no message is sent, so the run goes on as the scenario replays it.
struct Sight {
  std::set<Hwnd> mailWindows;   // "Write Mail" and forward windows
  std::set<Hwnd> errorWindows;  // "Error" windows
  // The client's notices: the one that a mail was sent comes up with its
  // title first when the client is paced, and is told from an unasked one
  // only once its text is there.
  std::set<Hwnd> notices;
  bool mailConfirmed = false;   // the client's notice that a mail was sent
  // A line the client's entry box sent and its transcript does not show yet.
  bool ownLineOnTheWay = false;
};

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

void See(const Desktop& desktop, Hwnd parent, Sight& sight) {
  for (Hwnd window : desktop.Children(parent)) {
    const std::string title = desktop.TitleOf(window);
    if (StartsWith(title, aol::kComposeTitle) || StartsWith(title, aol::kForwardOpen)) sight.mailWindows.insert(window);
    if (StartsWith(title, aol::kErrorTitle)) sight.errorWindows.insert(window);
    if (parent == 0 && desktop.ClassOf(window) == aol::kModalClass && title == aol::kConfirmTitle)
      sight.notices.insert(window);
    if (StartsWith(title, aol::kMailSentNotice) || StartsWith(desktop.ContentOf(window), aol::kMailSentNotice))
      sight.mailConfirmed = true;
    See(desktop, window, sight);
  }
}

Sight SeeAll(const Desktop& desktop) {
  Sight sight;
  See(desktop, 0, sight);
  return sight;
}

bool Within(const std::set<Hwnd>& some, const std::set<Hwnd>& all) {
  return std::includes(all.begin(), all.end(), some.begin(), some.end());
}

// Whether the client may quit now: not while it has just taken a mail that
// the server has not seen go yet (a mail window that closed in the last
// second, its notice that the mail went, also one still getting its text, an
// error window that just came up), nor while one of the server's lines is on
// its way to the transcript: the room heard that line as the entry box sent
// it, but a client that ends before it shows the line leaves no trace of it.
bool MayQuit(const Sight& before, const Sight& now) {
  return Within(before.mailWindows, now.mailWindows) && !now.mailConfirmed && !now.ownLineOnTheWay &&
         Within(now.notices, before.notices) && Within(now.errorWindows, before.errorWindows);
}

// Each stand-in's decision runs right before it (queued first at its time)
// and turns it into its action, or leaves it a click that does nothing; one
// second before, a first look. `made` records which stand-ins made their
// action. The world holds the scenario's actions by reference.
void ScheduleStandIns(const Plan& plan, practice::Scenario& scenario, practice::World& world,
                      std::vector<bool>& made) {
  using What = Plan::StandIn::What;
  std::map<double, practice::Action*> slots;
  for (practice::Action& action : scenario.actions)
    if (action.kind == practice::Action::Kind::Click && action.area == practice::ClickArea::splash)
      slots[action.at] = &action;
  made.assign(plan.standIns.size(), false);
  auto done = std::make_shared<std::set<int>>();  // groups whose action was made
  const ServerState& state = world.State();
  Desktop& desktop = world.Screen();
  const AolClient& client = world.Client();
  // Times are whole milliseconds, as the scenario writes them; the world
  // is looked at exactly when the scenario's stand-in click is due.
  const auto slotAt = [&slots](double t) {
    const auto slot = slots.lower_bound(t - 1e-6);
    return slot == slots.end() || slot->first > t + 1e-6 ? slots.end() : slot;
  };
  for (std::size_t i = 0; i < plan.standIns.size(); ++i) {
    const Plan::StandIn standIn = plan.standIns[i];
    const auto slot = slotAt(standIn.t);
    if (slot == slots.end()) throw std::runtime_error("the generated scenario lacks a stand-in");
    practice::Action* action = slot->second;
    auto before = std::make_shared<Sight>();
    if (standIn.what == What::Quit || standIn.what == What::CloseError) {
      // A scenario without a click for the first look (one written by hand)
      // is looked at all the same, at a moment its replay has no event.
      const auto first = slotAt(standIn.t - kFirstLook);
      desktop.Schedule(first != slots.end() ? first->first : standIn.t - kFirstLook,
                       [&desktop, before] { *before = SeeAll(desktop); });
    }
    desktop.Schedule(slot->first, [&state, &desktop, &client, &made, done, before, action, standIn, i] {
      if (done->count(standIn.group) != 0) return;
      Sight now = SeeAll(desktop);
      now.ownLineOnTheWay = client.OwnLinesOnTheWay() > 0;
      const bool hung = desktop.Hung(DesktopClientHost::kClientProgram);
      bool go = false;
      switch (standIn.what) {
        case What::Start: go = state.Command2 != kCaptionStop; break;
        case What::Requests: go = state.Command4 != kCaptionRequestsOn; break;
        // What is done to a client that hangs runs as it wakes, right after
        // what it held (a mail it takes, a refusal's error window): the
        // operator waits for it to answer again.
        case What::Quit: go = !hung && MayQuit(*before, now); break;
        case What::CloseError: go = !hung && Within(now.errorWindows, before->errorWindows); break;
      }
      if (!go) return;
      done->insert(standIn.group);
      made[i] = true;
      if (standIn.what == What::Start || standIn.what == What::Requests) {
        action->area = standIn.what == What::Start ? practice::ClickArea::start : practice::ClickArea::requests;
        return;
      }
      action->kind = practice::Action::Kind::Client;
      action->client.kind = standIn.what == What::Quit ? ClientAction::Kind::QuitClient : ClientAction::Kind::CloseError;
    });
  }
}

// The stands (Watch.h): the soak looks at the world right before every
// action of the scenario, so at every moment a member says a line, besides
// the looks of the watch itself. A look only reads, and comes at a moment
// the scenario has an event anyway, so the run takes the course of its replay.
void WatchStands(const practice::Scenario& scenario, practice::World& world, Watch& watch) {
  practice::HeadlessMainWindow& window = world.MainWindow();
  const AolClient& client = world.Client();
  Desktop& desktop = world.Screen();
  constexpr int kClient = DesktopClientHost::kClientProgram;
  // Where the server can read the room: in front of the client's other
  // windows, with the client answering.
  watch.WatchStands({[&window] { return window.TimerEnabled(EngineTimer::Timer1); },
                     [&client] { return static_cast<long long>(client.ChatRoom()); },
                     [&client, &desktop] {
                       const std::vector<Hwnd> children = desktop.Children(client.MdiArea());
                       return !children.empty() && children.front() == client.ChatRoom() && !desktop.Hung(kClient);
                     }});
  world.WatchTicks([&watch](bool begins) { watch.Ticking(begins); });
  std::set<double> times;
  for (const practice::Action& action : scenario.actions) times.insert(action.at);
  for (double t : times) desktop.Schedule(t, [&watch] { watch.Look(); });
  // And right after a hang begins, and as it ends.
  constexpr double kRightAfter = 1e-6;
  for (const practice::Action& action : scenario.actions)
    if (action.kind == practice::Action::Kind::Client && action.client.kind == ClientAction::Kind::Hang)
      desktop.Schedule(action.at + kRightAfter, [&watch, &desktop] {
        watch.Look();
        if (desktop.Hung(kClient)) desktop.Schedule(desktop.HungUntil(kClient) + kRightAfter, [&watch] { watch.Look(); });
      });
}

}  // namespace

SoakResult RunPlan(const Plan& plan, practice::Json* reportOut) {
  const auto started = std::chrono::steady_clock::now();
  practice::Scenario scenario;
  std::string error;
  if (!practice::ParseScenario(plan.scenario, scenario, error))
    throw std::runtime_error("the generated scenario is bad: " + error);

  SoakResult result;
  std::vector<bool> made;
  {
    practice::World world(scenario);
    // The check reads who got which mail and what the room read, never the
    // texts, which are most of a long run's report.
    if (reportOut == nullptr) world.LeaveTextsOutOfReport();
    ScheduleStandIns(plan, scenario, world, made);
    Watch watch(world.State(), world.Screen());
    world.ClientDriver().SetWaitWatch(&watch);
    WatchStands(scenario, world, watch);
    world.Screen().Schedule(plan.end + kStuckAfterEnd, [] { throw Stuck{}; });
    try {
      world.Run();
    } catch (const Stuck&) {
      watch.MarkStuck();
    }
    world.ClientDriver().SetWaitWatch(nullptr);
    result.virtualSeconds = world.Screen().Now();
    // Checked where the world keeps its report: a long run's report is the
    // largest thing the soak holds, and a copy of it would double that.
    result.verdict = Check(plan, world.Report(), watch.Seen());
    if (reportOut != nullptr) *reportOut = world.Report();
  }
  result.scenario = ScenarioAsRun(plan, made);
  result.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

std::string ResultLine(const Plan& plan, const SoakResult& result) {
  const Verdict& v = result.verdict;
  practice::Json line = practice::Json::object();
  line["seed"] = plan.seed;
  line["requests"] = v.requests;
  line["served"] = v.served;
  line["refused"] = v.refused;
  line["queued"] = v.queued;
  line["said"] = v.said;
  line["leftOut"] = v.leftOut;
  for (std::size_t i = 0; i < v.breaks.size(); ++i) line["invariant" + std::to_string(i + 1)] = v.breaks[i];
  line["virtualSeconds"] = Rounded(result.virtualSeconds);
  line["realSeconds"] = Rounded(result.realSeconds);
  return line.dump();
}

}  // namespace qv::soak
