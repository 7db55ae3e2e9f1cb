// quorvane-soak --seed N --requests M [--scenario FILE]: a random scenario of
// M requests from seed N, run in the practice world and checked against the
// six invariants of exactly-once service. Prints one JSON line; exits 1 when
// an invariant breaks (the breaks are described on standard error), 2 on a
// bad command line or a scenario the tool cannot write.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/soak/Generator.h"
#include "tools/soak/Soak.h"

namespace {

int Usage() {
  std::cerr << "usage: quorvane-soak --seed N --requests M [--scenario FILE]\n";
  return 2;
}

bool Number(const char* text, unsigned long long max, unsigned long long& out) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  out = std::strtoull(text, &end, 10);
  return *end == '\0' && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long seed = 0, requests = 0;
  bool haveSeed = false, haveRequests = false;
  std::string scenarioPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--seed" && !haveSeed && Number(value, ~0ULL, seed)) {
      haveSeed = true;
    } else if (arg == "--requests" && !haveRequests && Number(value, 10000000, requests)) {
      haveRequests = true;
    } else if (arg == "--scenario" && scenarioPath.empty() && value != nullptr && *value != '\0') {
      scenarioPath = value;
    } else {
      return Usage();
    }
    ++i;
  }
  if (!haveSeed || !haveRequests) return Usage();

  const qv::soak::Plan plan = qv::soak::Generate(seed, static_cast<int>(requests));
  try {
    const qv::soak::SoakResult result = qv::soak::RunPlan(plan);
    // The scenario as it ran: the operator's looks made their clicks.
    if (!scenarioPath.empty()) {
      std::ofstream out(scenarioPath, std::ios::binary);
      out << result.scenario;
      out.close();
      if (!out) {
        std::cerr << "quorvane-soak: cannot write " << scenarioPath << "\n";
        return 2;
      }
    }
    std::cout << qv::soak::ResultLine(plan, result) << std::endl;
    for (const std::string& note : result.verdict.notes) std::cerr << "quorvane-soak: seed " << seed << ": " << note << "\n";
    return result.verdict.Holds() ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "quorvane-soak: seed " << seed << ": " << e.what() << "\n";
    return 2;
  }
}
