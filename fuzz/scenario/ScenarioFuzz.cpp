// The scenario parser and the client directives on any file: they never
// crash; a rejected file says why, and where it names a line, that line
// exists; an accepted file has its actions in order of the file, none after
// the end of the run.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/ClientConfig.h"
#include "fuzz/support/Check.h"
#include "tools/practice/Scenario.h"

namespace qv::fuzz {
namespace {

// Lines as an editor counts them: a last line without its line end counts.
int LineCount(std::string_view text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

// The line number an error names ("line 7: ..."), 0 if it names none.
long NamedLine(const std::string& error) {
  if (error.rfind("line ", 0) != 0) return 0;
  std::size_t i = 5;
  long number = 0;
  while (i < error.size() && error[i] >= '0' && error[i] <= '9' && number < 1'000'000'000)
    number = number * 10 + (error[i++] - '0');
  QV_FUZZ_CHECK(i > 5 && i < error.size() && error[i] == ':' && number >= 1, "error \"" + Shown(error) + "\"");
  return number;
}

void CheckEachLineAsClientDirective(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    qv::ClientConfig config;
    std::string why;
    if (qv::ApplyClientDirective(line, config, &why) == qv::DirectiveResult::Bad)
      QV_FUZZ_CHECK(!why.empty(), "no reason for \"" + Shown(line) + "\"");
    at = end + 1;
  }
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::fuzz;
  const std::string text(reinterpret_cast<const char*>(data), size);
  qv::practice::Scenario scenario;
  std::string error;
  const bool accepted = qv::practice::ParseScenario(text, scenario, error);
  const int lines = LineCount(text);
  if (!accepted) {
    QV_FUZZ_CHECK(!error.empty(), "a rejection without a reason");
    const long named = NamedLine(error);
    QV_FUZZ_CHECK(named <= lines, "\"" + Shown(error) + "\" in a file of " + std::to_string(lines) + " lines");
  } else {
    int previous = 0;
    for (const auto& action : scenario.actions) {
      QV_FUZZ_CHECK(action.line > previous && action.line <= lines,
                    "an action from line " + std::to_string(action.line) + " of " + std::to_string(lines));
      QV_FUZZ_CHECK(action.at <= scenario.end, "an action after the end");
      previous = action.line;
    }
  }
  CheckEachLineAsClientDirective(text);
  return 0;
}
