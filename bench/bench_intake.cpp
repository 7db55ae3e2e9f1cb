// One tick's chat intake and anchor move, beside its baseline: copying the
// transcript twice, which is what the two readings of a tick cost at least.
//
// Transcripts of 1 KB, 64 KB and 1 MB of 64-byte room lines, with a command on
// every tenth line. "TwoNew": a running room, the anchor five lines before the
// last two, so the whole transcript is searched and two lines are read.
// "AllNew": the first tick after start, the placeholder anchor not found, so
// every line is read and its commands queued. "TwoNewScrolled": a running
// room at its line cap, two lines said and two scrolled off its top since
// the previous reading.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/Intake.h"
#include "engine/ServerState.h"
#include "tests/support/FakeDriver.h"

namespace {

using qv::testing::ChatLine;

constexpr std::size_t kLineLength = 64;  // with its line break

// Words of room chatter, picked by a fixed sequence.
std::string Chatter(int i) {
  static const char* const kWords[] = {"hello", "everyone", "anyone", "got", "the", "new", "songs", "lol",
                                       "brb", "who", "wants", "recipes", "for", "pie", "tonight", "thanks",
                                       "Ann", "Bob", "is", "here", "again", "what", "a", "room", "ok"};
  constexpr unsigned kCount = sizeof kWords / sizeof kWords[0];
  std::string text;
  unsigned state = static_cast<unsigned>(i) * 2654435761u;
  while (text.size() < kLineLength) {
    state = state * 1103515245u + 12345u;
    text += kWords[(state >> 16) % kCount];
    text += ' ';
  }
  return text;
}

// Room chatter with a command on every tenth line, cut to 64 bytes.
std::string RoomLine(int i) {
  const std::string name = "Member" + std::to_string(i % 37);
  std::string message;
  switch (i % 40) {
    case 0: message = "/Zed send " + std::to_string(1 + i % 20); break;
    case 10: message = "/Zed send list"; break;
    case 20: message = "/Zed find recipe " + std::to_string(i % 7); break;
    case 30: message = "/Zed send status"; break;
    default: message = Chatter(i); break;
  }
  std::string line = ChatLine(name, message);
  line.resize(kLineLength, ' ');
  return line;
}

// A transcript of `bytes` bytes (a whole number of lines) whose last
// `dropped` lines are left out.
std::string Transcript(std::size_t bytes, int dropped = 0) {
  const int lines = static_cast<int>(bytes / kLineLength);
  std::string text = "*** You are in \"Lobby 12\". ***";
  text.resize(kLineLength - 1, ' ');
  for (int i = 1; i < lines - dropped; ++i) text += RoomLine(i);
  return text;
}

qv::ServerState FreshState() {
  qv::ServerState state;
  state.Text15 = "Zed";
  for (int i = 1; i <= 20; ++i) state.List1.Add(std::to_string(i) + ".)     Mail");
  return state;
}

void Tick(qv::ServerState& server, qv::Driver& driver) {
  if (qv::TakeChatCommands(server, driver) == qv::Flow::Continue) qv::MoveChatAnchor(server, driver);
}

void Bytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_IntakeTwoNew(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  qv::testing::FakeDriver driver;
  qv::ServerState server = FreshState();
  driver.transcript = Transcript(bytes, 2);
  Tick(server, driver);
  // The state as the previous tick left it: its anchor, and its reading,
  // which is the new transcript's beginning (so cutting the buffer back to
  // its length puts it back, at no cost).
  const std::string anchor = server.Text6;
  const std::size_t readingLength = server.Text1.size();
  driver.transcript = Transcript(bytes);
  for (auto _ : state) {
    server.Text6 = anchor;
    server.Text1.resize(readingLength);
    Tick(server, driver);
    benchmark::DoNotOptimize(server.Text6);
  }
  Bytes(state, driver.transcript.size());
}

void BM_IntakeTwoNewScrolled(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  qv::testing::FakeDriver driver;
  qv::ServerState server = FreshState();
  driver.transcript = Transcript(bytes, 2);
  Tick(server, driver);
  const std::string anchor = server.Text6;
  const std::string reading = server.Text1;
  driver.transcript = Transcript(bytes).substr(2 * kLineLength);
  for (auto _ : state) {
    state.PauseTiming();
    server.Text6 = anchor;
    server.Text1 = reading;
    state.ResumeTiming();
    Tick(server, driver);
    benchmark::DoNotOptimize(server.Text6);
  }
  Bytes(state, driver.transcript.size());
}

void BM_IntakeAllNew(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  qv::testing::FakeDriver driver;
  driver.transcript = Transcript(bytes);
  for (auto _ : state) {
    state.PauseTiming();
    qv::ServerState server = FreshState();
    state.ResumeTiming();
    Tick(server, driver);
    benchmark::DoNotOptimize(server.Text6);
  }
  Bytes(state, driver.transcript.size());
}

// The baseline: the transcript copied twice into buffers of its own.
void BM_CopyTranscriptTwice(benchmark::State& state) {
  const std::string transcript = Transcript(static_cast<std::size_t>(state.range(0)));
  std::string first(transcript.size(), '\0');
  std::string second(transcript.size(), '\0');
  for (auto _ : state) {
    std::memcpy(first.data(), transcript.data(), transcript.size());
    benchmark::ClobberMemory();
    std::memcpy(second.data(), transcript.data(), transcript.size());
    benchmark::ClobberMemory();
  }
  Bytes(state, transcript.size());
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_IntakeTwoNew)->Apply(Sizes);
BENCHMARK(BM_IntakeTwoNewScrolled)->Apply(Sizes);
BENCHMARK(BM_IntakeAllNew)->Apply(Sizes);
BENCHMARK(BM_CopyTranscriptTwice)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
