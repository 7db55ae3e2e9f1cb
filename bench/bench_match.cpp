// The pattern match: its worst case and the matches of one command line.

#include <benchmark/benchmark.h>

#include <string>

#include "driver/Text.h"

namespace {

// Every * could take any run, and the final b is never there: a matcher that
// backtracks into every earlier * takes exponential time here.
void BM_MatchWorstCase(benchmark::State& state) {
  const std::string pattern = "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
  const std::string text(10000, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(qv::PatternMatch(text, pattern));
}
BENCHMARK(BM_MatchWorstCase)->Unit(benchmark::kMicrosecond);

// The four command tests of one upper-cased chat message.
void BM_MatchCommandLine(benchmark::State& state) {
  const std::string message = qv::Upper("/Ann Lee send 12");
  const std::string patterns[] = {"/ANN LEE SEND LIST", "/ANN LEE SEND STATUS", "/ANN LEE SEND *",
                                  "/ANN LEE FIND *"};
  for (auto _ : state) {
    for (const std::string& pattern : patterns)
      benchmark::DoNotOptimize(qv::PatternMatch(message, pattern));
  }
}
BENCHMARK(BM_MatchCommandLine)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
