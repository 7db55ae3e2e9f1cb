// The practice world serving N requests: virtual seconds per real second, and
// peak memory beside the memory the world has to hold.
//
// The scenario: New Mail with 20 mails captured and the server started, then
// a room member's request every 2.5 virtual seconds, by turns a send, a find,
// a list and a status request, each from a member of its own. Run each size
// in a process of its own (--benchmark_filter=World/1000/, World/10000/): the
// peak is the process's.
//
// Counters: virtual_s, real_s, virtual_per_real; peak_rss_kb (VmHWM just
// before the report is made); heap_kb, the heap in use then; world_kb, the
// memory that must be held at that moment whatever the server does
// (WorldMemory below); queue_text_kb, the most text the four queues held at
// once; served, the requests the room was told were answered.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "tools/practice/Scenario.h"
#include "tools/practice/World.h"

namespace {

constexpr double kSpacing = 2.5;  // virtual seconds between two requests
constexpr double kFirstRequest = 12;
constexpr int kMails = 20;

std::string ScenarioText(int requests) {
  std::string text = "signon Zed\n";
  for (int i = 1; i <= kMails; ++i) text += "newmail Mail number " + std::to_string(i) + " of the evening\n";
  text +=
      "at 1 click splash\nat 5 open newmail\nat 6 click getlist\nat 8 front chat\nat 10 click start\n";
  const char* const words[] = {"mail", "evening", "7", "number 1"};
  for (int i = 0; i < requests; ++i) {
    const std::string at = std::to_string(kFirstRequest + kSpacing * i);
    // A name of its own for every request: a room whose last five lines
    // repeat an earlier stretch word for word would make the intake read
    // that stretch's followers again.
    const std::string member = "Member" + std::to_string(i);
    std::string command;
    switch (i % 4) {
      case 0: command = "/Zed send " + std::to_string(1 + i % kMails); break;
      case 1: command = "/Zed find " + std::string(words[(i / 4) % 4]); break;
      case 2: command = "/Zed send list"; break;
      default: command = "/Zed send status"; break;
    }
    text += "at " + at + " say " + member + ": " + command + "\n";
  }
  // Time for the queues to empty.
  text += "end " + std::to_string(kFirstRequest + kSpacing * requests + 600) + "\n";
  return text;
}

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return -1;
}

std::size_t QueueText(const qv::ServerState& s) {
  std::size_t bytes = 0;
  for (const qv::ListBox* queue : {&s.List2, &s.List4, &s.List7, &s.List8}) {
    for (const std::string& entry : queue->Entries()) bytes += entry.size();
  }
  return bytes;
}

// The heap a text of `size` characters takes in a std::string beyond the
// object itself: none within the object, else a malloc chunk of 16-byte
// granules with an 8-byte header.
std::size_t Chunk(std::size_t size) { return size < 16 ? 0 : (size + 1 + 8 + 15) / 16 * 16; }

std::size_t Text(const qv::practice::Json& value) { return value.get_ref<const std::string&>().size(); }

// The memory the world holds at the end whatever the server does: the room's
// transcript three times (the client's, the server's transcript buffer, one
// reading in flight) and the replacement client's record of every room line,
// line said and mail, with their objects and allocations.
std::size_t WorldMemory(const qv::practice::Json& report) {
  std::size_t transcript = 0;
  std::size_t record = 0;
  for (const auto& line : report["room"]) {
    transcript += Text(line["name"]) + Text(line["text"]) + 4;
    record += sizeof(qv::RoomLine) + Chunk(Text(line["name"])) + Chunk(Text(line["text"]));
  }
  for (const auto& line : report["said"]) record += sizeof(qv::SaidLine) + Chunk(Text(line["text"]));
  for (const auto& mail : report["mails"])
    record += sizeof(qv::SentMail) + Chunk(Text(mail["to"])) + Chunk(Text(mail["subject"])) + Chunk(Text(mail["text"]));
  return 3 * transcript + record;
}

// Requests the room was told were answered: each send's "sent", each find's
// result, each name of a "List sent to", each status reply.
double Served(const qv::practice::Json& report) {
  double served = 0;
  for (const auto& line : report["room"]) {
    if (line["name"] != "Zed") continue;
    const std::string& text = line["text"].get_ref<const std::string&>();
    if (const auto names = text.find("List sent to: "); names != std::string::npos) {
      served += 1 + static_cast<double>(std::count(text.begin() + static_cast<long>(names), text.end(), ','));
    } else if (text.find(" sent") != std::string::npos || text.find("find not found") != std::string::npos ||
               text.find("requests pending") != std::string::npos) {
      ++served;
    }
  }
  return served;
}

void BM_World(benchmark::State& state) {
  const int requests = static_cast<int>(state.range(0));
  qv::practice::Scenario scenario;
  std::string error;
  if (!qv::practice::ParseScenario(ScenarioText(requests), scenario, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    qv::practice::World world(scenario);
    std::size_t queuePeak = 0;
    long peakKb = 0;
    // One look at the queues every 1.3 s, each scheduling the next.
    std::function<void()> look = [&] {
      queuePeak = std::max(queuePeak, QueueText(world.State()));
      world.Screen().After(1.3, look);
    };
    world.Screen().Schedule(kFirstRequest, look);
    double heapKb = 0;
    world.Screen().Schedule(scenario.end - 0.5, [&] {
      peakKb = StatusKb("VmHWM:");
      const struct mallinfo2 heap = mallinfo2();
      heapKb = static_cast<double>(heap.uordblks + heap.hblkhd) / 1024;
    });
    const auto started = std::chrono::steady_clock::now();
    world.Run();
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const auto& report = world.Report();
    const double served = Served(report);
    state.counters["virtual_s"] = scenario.end;
    state.counters["real_s"] = real;
    state.counters["virtual_per_real"] = scenario.end / real;
    state.counters["peak_rss_kb"] = static_cast<double>(peakKb);
    state.counters["heap_kb"] = heapKb;
    state.counters["world_kb"] = static_cast<double>(WorldMemory(report)) / 1024;
    state.counters["queue_text_kb"] = static_cast<double>(queuePeak) / 1024;
    state.counters["served"] = served;
  }
}

BENCHMARK(BM_World)->Name("World")->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
