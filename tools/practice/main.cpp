// quorvane-practice SCENARIO [--out FILE] [--transcript]: the whole system,
// headless, on the in-memory desktop in virtual time; prints the JSON report,
// or with --transcript the room as a chat log.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/practice/Transcript.h"
#include "tools/practice/World.h"

namespace {

// Reads the scenario file whole, runs it and writes the report to the standard output or the --out
// file, keeping messages on the standard error. The exit code is 0 when the output was written, 1
// for a scenario that does not parse and 2 for wrong arguments or a file that cannot be read or
// written.
int Usage() {
  std::cerr << "usage: quorvane-practice SCENARIO [--out FILE] [--transcript]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenarioPath, outPath;
  bool transcript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out") {
      if (++i >= argc || !outPath.empty()) return Usage();
      outPath = argv[i];
    } else if (arg == "--transcript") {
      if (transcript) return Usage();
      transcript = true;
    } else if (scenarioPath.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
      // A lone "-" counts as a file name; other unknown words that begin with "-" are refused.
      scenarioPath = arg;
    } else {
      return Usage();
    }
  }
  if (scenarioPath.empty()) return Usage();

  std::ifstream in(scenarioPath, std::ios::binary);
  if (!in) {
    std::cerr << "quorvane-practice: cannot read " << scenarioPath << "\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();

  std::string report, error;
  if (!qv::practice::RunScenarioText(text.str(), report, error)) {
    std::cerr << "quorvane-practice: " << scenarioPath << ": " << error << "\n";
    return 1;
  }
  if (transcript) report = qv::practice::Transcript(nlohmann::ordered_json::parse(report));
  if (outPath.empty()) {
    std::cout << report;
    std::cout.flush();
    return std::cout ? 0 : 2;
  }
  std::ofstream out(outPath, std::ios::binary);
  out << report;
  // Closing writes out what is still buffered, so a failed write shows in the test below.
  out.close();
  if (!out) {
    std::cerr << "quorvane-practice: cannot write " << outPath << "\n";
    return 2;
  }
  return 0;
}
