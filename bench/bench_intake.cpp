// One tick's chat intake and anchor move on a 64 KB transcript of 1,000 lines.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/Intake.h"
#include "engine/ServerState.h"
#include "tests/support/FakeDriver.h"

namespace {

using qv::testing::ChatLine;

constexpr int kLines = 1000;
constexpr std::size_t kLineLength = 64;  // with its line break: 1,000 lines make 64,000 bytes

// Room chatter with a command on every tenth line, each line padded to 64 bytes.
std::string RoomLine(int i) {
  const std::string name = "Member" + std::to_string(i % 37);
  std::string message;
  switch (i % 40) {
    case 0: message = "/Zed send " + std::to_string(1 + i % 20); break;
    case 10: message = "/Zed send list"; break;
    case 20: message = "/Zed find recipe " + std::to_string(i % 7); break;
    case 30: message = "/Zed send status"; break;
    default: message = "hello everyone, line " + std::to_string(i); break;
  }
  std::string line = ChatLine(name, message);
  if (line.size() < kLineLength) line += std::string(kLineLength - line.size(), '.');
  return line;
}

std::string Transcript(int lines) {
  std::string text = "*** You are in \"Lobby 12\". ***";
  text.resize(kLineLength - 1, ' ');
  for (int i = 1; i < lines; ++i) text += RoomLine(i);
  return text;
}

qv::ServerState FreshState() {
  qv::ServerState state;
  state.Text15 = "Zed";
  for (int i = 1; i <= 20; ++i) state.List1.Add(std::to_string(i) + ".)     Mail");
  return state;
}

void Tick(qv::ServerState& server, qv::Driver& driver) {
  if (qv::TakeChatCommands(server, driver) == qv::Flow::Continue)
    qv::MoveChatAnchor(server, driver);
}

// First tick after start: the placeholder anchor is not found, so all 1,000
// lines are new and read.
void BM_TickAllLinesNew(benchmark::State& state) {
  qv::testing::FakeDriver driver;
  driver.transcript = Transcript(kLines);
  for (auto _ : state) {
    state.PauseTiming();
    qv::ServerState server = FreshState();
    state.ResumeTiming();
    Tick(server, driver);
    benchmark::DoNotOptimize(server.Text6);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(driver.transcript.size()));
}
BENCHMARK(BM_TickAllLinesNew)->Unit(benchmark::kMicrosecond);

// A tick in a running room: the anchor stands five lines before the last two,
// so the whole transcript is searched for it and two new lines are read.
void BM_TickTwoNewLines(benchmark::State& state) {
  qv::testing::FakeDriver driver;
  qv::ServerState server = FreshState();
  driver.transcript = Transcript(kLines - 2);
  Tick(server, driver);
  const std::string anchor = server.Text6;
  driver.transcript = Transcript(kLines);
  for (auto _ : state) {
    server.Text6 = anchor;
    Tick(server, driver);
    benchmark::DoNotOptimize(server.Text6);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(driver.transcript.size()));
}
BENCHMARK(BM_TickTwoNewLines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
