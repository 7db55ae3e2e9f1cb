// Styling per character, and one status reply on queues of 1,000 entries,
// each beside its baseline.
//
// Styling: a line of n characters is 29 + 21n characters whatever its
// colours; the baseline builds a line of that length with one fixed colour
// tag, so the ratio is what the fade's arithmetic and the pause before every
// character add.
// Status reply: the name counted through the send, list and find queues and
// two lines styled and said; the baseline counts by a plain substring search
// of the upper-cased entries and styles the same two lines.

#include <benchmark/benchmark.h>

#include <string>

#include "driver/Text.h"
#include "engine/ServerState.h"
#include "engine/StatusService.h"
#include "styling/Announcer.h"
#include "styling/StyleChatLine.h"
#include "tests/support/FakeDriver.h"

namespace {

std::string Text(std::size_t n) {
  std::string text = "\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane Server List sent to: ";
  while (text.size() < n) text += "Ann Lee, Bob, ";
  text.resize(n);
  return text;
}

void PerCharacter(benchmark::State& state, std::size_t n) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

// Through the announcer, with the pause before every character going to a
// driver whose event pump has nothing to do.
void BM_StyleChatLine(benchmark::State& state) {
  qv::testing::FakeDriver driver;
  qv::Announcer announcer(driver);
  const std::string text = Text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string line = announcer.StyleChatLine(text);
    benchmark::DoNotOptimize(line);
  }
  PerCharacter(state, text.size());
}

void BM_FixedTagLine(benchmark::State& state) {
  const std::string text = Text(static_cast<std::size_t>(state.range(0)));
  constexpr char kTag[] = "<font color=#006060>";
  for (auto _ : state) {
    std::string line = qv::kStyledLinePrefix;
    line.reserve(line.size() + 21 * text.size());
    for (char c : text) {
      line.append(kTag, 20);
      line += c;
    }
    benchmark::DoNotOptimize(line);
  }
  PerCharacter(state, text.size());
}

BENCHMARK(BM_StyleChatLine)->Arg(48)->Arg(1000);
BENCHMARK(BM_FixedTagLine)->Arg(48)->Arg(1000);

struct Queues {
  qv::testing::FakeDriver driver;
  qv::ServerState server;
  qv::Announcer announcer{driver};

  explicit Queues(int entries) {
    for (int i = 0; i < entries; ++i) {
      const std::string name = "Member" + std::to_string(i);
      server.List2.Add("(" + name + "),    Send " + std::to_string(i % 500 + 1));
      server.List4.Add(name);
      server.List7.Add("(" + name + "),    Find word" + std::to_string(i));
    }
  }
};

void BM_StatusReply(benchmark::State& state) {
  Queues q(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    q.server.List8.Add("Member12");
    qv::ServeStatusRequest(q.server, q.announcer);
  }
  state.SetLabel("entries in each of the send, list and find queues");
}

void BM_PlainCountReply(benchmark::State& state) {
  Queues q(static_cast<int>(state.range(0)));
  const std::string name = qv::Upper("Member12");
  for (auto _ : state) {
    int mine = 0;
    for (const qv::ListBox* queue : {&q.server.List2, &q.server.List4, &q.server.List7}) {
      for (const std::string& entry : queue->Entries()) {
        if (qv::Upper(entry).find(name) != std::string::npos) ++mine;
      }
    }
    const std::size_t total = q.server.List2.Count() + q.server.List4.Count() + q.server.List7.Count();
    q.announcer.Announce("\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane: Member12, " + std::to_string(mine) +
                         " requests pending");
    q.announcer.Announce("\xB8.\xB7\xB0\xB7.\xB7\xA4(" + std::to_string(total) + " total commands pending");
  }
  state.SetLabel("entries in each of the send, list and find queues");
}

BENCHMARK(BM_StatusReply)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCountReply)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
