// Styling throughput (characters a second) and the cost of one status reply
// on queues of 1,000 entries.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/ServerState.h"
#include "engine/StatusService.h"
#include "styling/Announcer.h"
#include "styling/StyleChatLine.h"
#include "tests/styling/NullDriver.h"

namespace {

std::string Text(std::size_t n) {
  std::string text = "\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane Server List sent to: ";
  while (text.size() < n) text += "Ann Lee, Bob, ";
  text.resize(n);
  return text;
}

void BM_StyleChatLine(benchmark::State& state) {
  const std::string text = Text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string line = qv::StyleChatLine(text);
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetLabel("items = characters styled");
}
BENCHMARK(BM_StyleChatLine)->Arg(48)->Arg(200)->Arg(1000)->Arg(10000);

// Through the announcer, with the pause before every character going to a
// driver whose event pump has nothing to do.
void BM_AnnouncerStyleChatLine(benchmark::State& state) {
  qv::testing::NullDriver driver;
  qv::ServerState server;
  qv::Announcer announcer(driver, server);
  const std::string text = Text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string line = announcer.StyleChatLine(text);
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_AnnouncerStyleChatLine)->Arg(48)->Arg(1000);

// One status reply: the name counted through the send, list and find queues
// (`entries` each), then the two lines styled and said.
void BM_StatusReply(benchmark::State& state) {
  qv::testing::NullDriver driver;
  qv::ServerState server;
  qv::Announcer announcer(driver, server);
  const int entries = static_cast<int>(state.range(0));
  for (int i = 0; i < entries; ++i) {
    const std::string name = "Member" + std::to_string(i);
    server.List2.Add("(" + name + "),    Send " + std::to_string(i % 500 + 1));
    server.List4.Add(name);
    server.List7.Add("(" + name + "),    Find word" + std::to_string(i));
  }
  for (auto _ : state) {
    server.List8.Add("Member12");
    qv::ServeStatusRequest(server, announcer);
    driver.said.clear();
  }
  state.SetLabel("entries in each of the send, list and find queues");
}
BENCHMARK(BM_StatusReply)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
