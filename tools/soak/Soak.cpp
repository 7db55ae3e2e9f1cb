#include "tools/soak/Soak.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "tools/practice/World.h"
#include "tools/soak/Watch.h"

namespace qv::soak {

namespace {

// Work still in progress at the scenario's end runs out within its limits; a
// world still busy this long after the end has a wait that never ends.
constexpr double kStuckAfterEnd = 3600;

struct Stuck {};

double Rounded(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace

SoakResult RunPlan(const Plan& plan) {
  const auto started = std::chrono::steady_clock::now();
  practice::Scenario scenario;
  std::string error;
  if (!practice::ParseScenario(plan.scenario, scenario, error))
    throw std::runtime_error("the generated scenario is bad: " + error);

  SoakResult result;
  Observation seen;
  practice::Json report;
  {
    practice::World world(scenario);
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
  result.verdict = Check(plan, report, seen);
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
