#include "tools/soak/Soak.h"

#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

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

// Each look turns its stand-in, which runs right after it, into the click
// the server needs; `clicked` records which did. The world holds the
// scenario's actions by reference.
void ScheduleLooks(const Plan& plan, practice::Scenario& scenario, practice::World& world,
                   std::vector<bool>& clicked) {
  std::map<double, practice::Action*> standIns;
  for (practice::Action& action : scenario.actions)
    if (action.kind == practice::Action::Kind::Click && action.area == practice::ClickArea::splash)
      standIns[action.at] = &action;
  clicked.assign(plan.looks.size(), false);
  const ServerState& state = world.State();
  for (std::size_t i = 0; i < plan.looks.size(); ++i) {
    const Plan::Look look = plan.looks[i];
    // Times are whole milliseconds, as the scenario writes them.
    const auto standIn = standIns.lower_bound(look.t - 1e-6);
    if (standIn == standIns.end() || standIn->first > look.t + 1e-6) throw std::runtime_error("the generated scenario lacks a look's stand-in");
    world.Screen().Schedule(look.t, [&state, &clicked, action = standIn->second, look, i] {
      const bool back = look.start ? state.Command2 == kCaptionStop : state.Command4 == kCaptionRequestsOn;
      if (back) return;
      action->area = look.start ? practice::ClickArea::start : practice::ClickArea::requests;
      clicked[i] = true;
    });
  }
}

}  // namespace

SoakResult RunPlan(const Plan& plan, practice::Json* reportOut) {
  const auto started = std::chrono::steady_clock::now();
  practice::Scenario scenario;
  std::string error;
  if (!practice::ParseScenario(plan.scenario, scenario, error))
    throw std::runtime_error("the generated scenario is bad: " + error);

  SoakResult result;
  Observation seen;
  std::vector<bool> clicked;
  practice::Json report;
  {
    practice::World world(scenario);
    ScheduleLooks(plan, scenario, world, clicked);
    Watch watch(world.State(), world.Screen());
    world.ClientDriver().SetWaitWatch(&watch);
    world.Screen().Schedule(plan.end + kStuckAfterEnd, [] { throw Stuck{}; });
    try {
      world.Run();
    } catch (const Stuck&) {
      watch.MarkStuck();
    }
    world.ClientDriver().SetWaitWatch(nullptr);
    result.virtualSeconds = world.Screen().Now();
    report = world.Report();
    seen = watch.Seen();
  }
  result.scenario = ScenarioAsRun(plan, clicked);
  result.verdict = Check(plan, report, seen);
  if (reportOut != nullptr) *reportOut = std::move(report);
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
  for (std::size_t i = 0; i < v.breaks.size(); ++i) line["invariant" + std::to_string(i + 1)] = v.breaks[i];
  line["virtualSeconds"] = Rounded(result.virtualSeconds);
  line["realSeconds"] = Rounded(result.realSeconds);
  return line.dump();
}

}  // namespace qv::soak
