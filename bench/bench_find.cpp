// A find over 300 mail list entries of 128 characters with a hostile find
// word, beside the same scan by the plain backtracking matcher (capped).
//
// The word "a*a*…*b" goes into the pattern "*" + word + "*" as it is typed, and
// every entry is a long run of a's: each * could take any run, and the b is
// never there.

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "bench/Backtracker.h"
#include "driver/Text.h"
#include "engine/MailServices.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"
#include "tests/support/FakeDriver.h"

namespace {

constexpr int kEntries = 300;
constexpr std::size_t kEntryLength = 128;
constexpr std::chrono::milliseconds kCap{500};

std::string HostileWord() {
  std::string word;
  for (int i = 0; i < 16; ++i) word += "a*";
  return word + "b";
}

std::vector<std::string> MailList() {
  std::vector<std::string> entries;
  for (int i = 1; i <= kEntries; ++i) {
    std::string entry = std::to_string(i) + ".)     ";
    entry.resize(kEntryLength, 'a');
    entries.push_back(entry);
  }
  return entries;
}

void BM_FindHostileWord(benchmark::State& state) {
  qv::testing::FakeDriver driver;
  qv::ServerState server;
  qv::Announcer announcer(driver);
  server.List1.Replace(MailList());
  const std::string entry = "(Ann Lee),    Find " + HostileWord();
  for (auto _ : state) {
    server.List7.Add(entry);
    qv::ServeFindRequest(server, driver, announcer);
    driver.mails.clear();
    driver.said.clear();
  }
  state.SetLabel("300 entries of 128 characters, the whole service");
}

void BM_BacktrackFindScan(benchmark::State& state) {
  const std::vector<std::string> entries = MailList();
  const std::string pattern = "*" + qv::Upper(HostileWord()) + "*";
  qv::bench::Backtracker matcher(kCap);
  for (auto _ : state) {
    for (const std::string& entry : entries) {
      if (!matcher.Match(qv::Upper(entry), pattern)) {
        state.SkipWithError("gave up after 0.5 s");
        return;
      }
    }
  }
}

BENCHMARK(BM_FindHostileWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BacktrackFindScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
