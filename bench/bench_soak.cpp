// The soak at the size the test budget is measured by: 10,000 requests with
// the operator at work and the client at fault, generated, run in the practice
// world and checked. One run per repetition; the median is the figure.
//
//   build/native/bench/bench_soak --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include "tools/soak/Generator.h"
#include "tools/soak/Soak.h"

namespace {

constexpr int kRequests = 10000;

void BM_Soak(benchmark::State& state) {
  const auto seed = static_cast<unsigned long long>(state.range(0));
  qv::soak::SoakResult result;
  for (auto _ : state) {
    const qv::soak::Plan plan = qv::soak::Generate(seed, kRequests);
    result = qv::soak::RunPlan(plan);
    benchmark::DoNotOptimize(result);
  }
  const qv::soak::Verdict& v = result.verdict;
  state.counters["requests"] = v.requests;
  state.counters["served"] = v.served;
  state.counters["virtualSeconds"] = result.virtualSeconds;
  int breaks = 0;
  for (int b : v.breaks) breaks += b;
  state.counters["breaks"] = breaks;
}

BENCHMARK(BM_Soak)->Arg(1)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
