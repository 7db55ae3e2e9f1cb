// The pattern match beside the plain backtracking matcher of the same pattern
// language, on ordinary command lines and on hostile patterns. Each case runs
// as Match/<case> and Backtrack/<case>; the backtracker gives up once one
// match has run for kCap and the case is then reported as an error that says
// so. Both must agree wherever the backtracker finishes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench/Backtracker.h"
#include "driver/Text.h"

namespace {

constexpr std::chrono::milliseconds kCap{500};

struct Case {
  std::string name;
  std::string text;
  std::vector<std::string> patterns;  // each tried against the text, in order
};

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::string BanText(int names) {
  std::string text = " ";
  for (int i = 0; i < names; ++i) text += "Member" + std::to_string(i) + ", ";
  text.pop_back();
  text.back() = ',';
  return text;
}

std::vector<Case> Cases() {
  const std::string lists = "[abcdefghijklmnopqrstuvwxyz0123456789]";
  return {
      // The four command tests of one upper-cased chat message.
      {"command_line", "/ANN LEE SEND 12",
       {"/ANN LEE SEND LIST", "/ANN LEE SEND STATUS", "/ANN LEE SEND *", "/ANN LEE FIND *"}},
      // The ban test of a name against the ban text of 50 names.
      {"ban_test", BanText(50), {"* Zed,*"}},
      // One mail list entry against a find word.
      {"find_entry", "12.)     SUMMER RECIPES FOR PIE AND CAKE", {"*PIE*"}},
      // Every * could take any run, and the final b is never there.
      {"stars_a_b", std::string(2000, 'a'), {Repeat("*a", 16) + "*b"}},
      // Many ? between stars, against a text one character short of a match.
      {"many_question_marks", std::string(1000, 'a'), {Repeat("*?", 12) + "*b"}},
      // Many # between stars, against digits that never end in x.
      {"many_digits", Repeat("0123456789", 100), {Repeat("*#", 12) + "*x"}},
      // Long lists between stars, and a list that never matches at the end.
      {"long_lists", Repeat("quorvane", 125), {Repeat("*" + lists, 10) + "*[!a-z]"}},
  };
}

void RunMatch(benchmark::State& state, const Case& c) {
  for (auto _ : state) {
    for (const std::string& pattern : c.patterns) benchmark::DoNotOptimize(qv::PatternMatch(c.text, pattern));
  }
}

void RunBacktrack(benchmark::State& state, const Case& c) {
  qv::bench::Backtracker matcher(kCap);
  for (const std::string& pattern : c.patterns) {
    const std::optional<bool> matched = matcher.Match(c.text, pattern);
    if (!matched) {
      state.SkipWithError("gave up after 0.5 s");
      break;
    }
    if (*matched != qv::PatternMatch(c.text, pattern)) {
      state.SkipWithError("the two matchers disagree");
      break;
    }
  }
  for (auto _ : state) {
    for (const std::string& pattern : c.patterns) benchmark::DoNotOptimize(matcher.Match(c.text, pattern));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  static const std::vector<Case> cases = Cases();
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(("Match/" + c.name).c_str(), RunMatch, c)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark(("Backtrack/" + c.name).c_str(), RunBacktrack, c)->Unit(benchmark::kNanosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
