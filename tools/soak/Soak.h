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

// {"seed":..,"requests":..,"served":..,"refused":..,"queued":..,"said":..,"leftOut":..,
//  "invariant1":..,...,"invariant6":..,"virtualSeconds":..,"realSeconds":..}
// ("said": the valid request lines said that the sixth invariant follows;
// "leftOut": those it leaves out: too little time to be read before their
// room ended, said just before requests went off, or refused by the
// operator's Get List or ban before they were read)
std::string ResultLine(const Plan& plan, const SoakResult& result);

}  // namespace qv::soak
