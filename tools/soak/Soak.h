#pragma once
// One soak run: the plan's scenario in the practice world, watched, then
// checked. The result is one JSON line.

#include <string>

#include "tools/soak/Checker.h"
#include "tools/soak/Plan.h"

namespace qv::soak {

struct SoakResult {
  Verdict verdict;
  double virtualSeconds = 0;  // the world's clock when the run was over
  double realSeconds = 0;     // the run and its check, on the wall clock
  std::string scenario;       // as it ran: the looks' stand-ins made the clicks the operator made
};

// Runs `plan` (whose scenario must parse; at each look the operator clicks
// the server back to running or taking requests if it is not; a generator fault otherwise, thrown
// as std::runtime_error with the scenario's error).
// `report`, if given, receives the practice report of the run.
SoakResult RunPlan(const Plan& plan, nlohmann::ordered_json* report = nullptr);

// {"seed":..,"requests":..,"served":..,"refused":..,"queued":..,
//  "invariant1":..,...,"invariant5":..,"virtualSeconds":..,"realSeconds":..}
std::string ResultLine(const Plan& plan, const SoakResult& result);

}  // namespace qv::soak
