// The chat command intake over a run of ticks while the room grows, is trimmed
// and cleared, with lines of every shape (breaks CR, LF, CRLF, NULs, very long
// lines, lines said while the intake runs). After every tick, with the queues
// emptied before it as the services would:
//   - every queue entry is one that some line of the transcript the intake
//     read gives by the acceptance rules (Acceptance.h);
//   - no line gives an entry twice while it stands in the transcript.
// A line is known by its place in the stream of everything the room showed
// (Room.h); the stream's front is what trimming takes away.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Intake.h"
#include "engine/ServerState.h"
#include "fuzz/chat_intake/Acceptance.h"
#include "fuzz/chat_intake/Room.h"
#include "fuzz/support/Check.h"
#include "tests/support/FakeDriver.h"

namespace qv::fuzz {
namespace {

template <std::size_t N>
std::string Pick(FuzzedDataProvider& in, const std::string_view (&table)[N]) {
  const std::size_t i = in.ConsumeIntegralInRange<std::size_t>(0, N);
  return i < N ? std::string(table[i]) : in.ConsumeRandomLengthString(12);
}

std::string Mixed(FuzzedDataProvider& in, std::string text) {
  for (char& c : text)
    if (in.ConsumeBool()) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

// One chat line as the client appends it, or something like it.
std::string ChatRecord(FuzzedDataProvider& in, const std::string& trigger) {
  static constexpr std::string_view kBreaks[] = {"\r", "\r", "\r", "\r\n", "\n", "", {"\0", 1}, "\r\r"};
  static constexpr std::string_view kNames[] = {"Ann", "Bob", "ann", "Mr Bob", "Cy", "A", "", "B*b", "?", " Ann "};
  static constexpr std::string_view kSeparators[] = {":  ", ":  ", ": ", ":", "", "::  ", ":\t\t"};
  static constexpr std::string_view kTails[] = {" send list", " send status", " send ", " find ", " send list ", " find", ""};
  static constexpr std::string_view kValues[] = {"1", "3", "007", "0", "12345", "3a", "", " 3", "20", "9999", "word", "*"};
  std::string record = Pick(in, kBreaks);
  record += Pick(in, kNames) + Pick(in, kSeparators);
  if (in.ConsumeIntegralInRange(0, 4) > 0) record += "/" + Mixed(in, trigger) + Mixed(in, Pick(in, kTails)) + Pick(in, kValues);
  if (in.ConsumeIntegralInRange(0, 7) == 0) record += in.ConsumeRandomLengthString(40);
  if (in.ConsumeIntegralInRange(0, 31) == 0) record += std::string(in.ConsumeIntegralInRange(0, 1500), 'x');
  return record;
}

class IntakeRun {
 public:
  explicit IntakeRun(FuzzedDataProvider& in) : in_(in) {
    static constexpr std::string_view kTriggers[] = {"Zed", "Ann Lee", "zed", "Z*", "#", "[a-z]ed", "", "Z?d"};
    static constexpr std::string_view kBans[] = {"", " Mr Bob, Ann,", " Bob,", " ann, B*b,"};
    rules_.trigger = Pick(in, kTriggers);
    rules_.banText = Pick(in, kBans);
    SetMailCount(in.ConsumeIntegralInRange(0, 30));
    state_.Text15 = rules_.trigger;
    state_.Text10 = rules_.banText;
  }

  void Run() {
    for (int op = 0; op < 40 && in_.remaining_bytes() > 0; ++op) {
      switch (in_.ConsumeIntegralInRange(0, 9)) {
        case 0: case 1: case 2: Say(ChatRecord(in_, rules_.trigger)); break;
        case 3: Say(in_.ConsumeRandomLengthString(64)); break;
        case 4: room_.Trim(in_.ConsumeIntegralInRange(0, 200)); break;
        case 5: room_.TrimToLine(in_.ConsumeIntegralInRange(0, 8), in_.ConsumeBool()); break;
        case 6: if (in_.ConsumeIntegralInRange(0, 3) == 0) room_.Clear(); break;
        case 7: ChangeRules(); break;
        default: Tick(); break;
      }
    }
    Tick();
  }

 private:
  void SetMailCount(std::size_t count) {
    rules_.mailCount = count;
    judged_.clear();
    std::vector<std::string> mails;
    for (std::size_t i = 1; i <= count; ++i) mails.push_back(std::to_string(i) + ".)     Mail");
    state_.List1.Replace(mails);
  }

  void Say(const std::string& text) {
    room_.Append(text);
    driver_.transcript = room_.Transcript();
  }

  void ChangeRules() {
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0: rules_.trigger = in_.ConsumeRandomLengthString(10); break;
      case 1: rules_.banText = in_.ConsumeRandomLengthString(20); break;
      case 2: SetMailCount(in_.ConsumeIntegralInRange(0, 30)); break;
      default: driver_.roomInFront = !driver_.roomInFront; break;
    }
    state_.Text15 = rules_.trigger;
    state_.Text10 = rules_.banText;
    judged_.clear();
  }

  void Tick() {
    const bool requestsOff = in_.ConsumeIntegralInRange(0, 7) == 0;
    state_.Command4 = requestsOff ? kCaptionRequestsOff : kCaptionRequestsOn;
    // Lines said, and the room trimmed or cleared, while the intake runs.
    for (int n = in_.ConsumeIntegralInRange(0, 2); n > 0; --n) {
      const std::string record = ChatRecord(in_, rules_.trigger);
      driver_.pending.push_back([this, record] { Say(record); });
    }
    if (in_.ConsumeIntegralInRange(0, 7) == 0) {
      const std::size_t trim = in_.ConsumeIntegralInRange(0, 400);
      driver_.pending.push_back([this, trim] {
        room_.Trim(trim);
        driver_.transcript = room_.Transcript();
      });
    }
    driver_.transcript = room_.Transcript();
    const std::string read = driver_.roomInFront ? driver_.transcript : std::string();
    const std::vector<LineSpan> lines = LinesOf(read, room_.First());
    for (ListBox* queue : {&state_.List2, &state_.List4, &state_.List7, &state_.List8}) queue->Clear();

    const std::string anchorBefore = state_.Text6;
    const Flow flow = TakeChatCommands(state_, driver_);
    if (flow == Flow::Continue) MoveChatAnchor(state_, driver_);
    driver_.pending.clear();
    if (std::getenv("QV_FUZZ_TRACE")) {  // for looking into a finding by hand
      std::fprintf(stderr, "tick: anchor \"%s\" read \"%s\"%s -> anchor \"%s\"\n", Shown(anchorBefore).c_str(),
                   Shown(read).c_str(), flow == Flow::EndTick ? " (tick ended)" : "", Shown(state_.Text6).c_str());
      for (const ListBox* queue : {&state_.List2, &state_.List4, &state_.List7, &state_.List8})
        for (const std::string& entry : queue->Entries()) std::fprintf(stderr, "  entry \"%s\"\n", Shown(entry).c_str());
    }

    const std::pair<Queue, const ListBox*> queues[] = {
        {Queue::Send, &state_.List2}, {Queue::List, &state_.List4}, {Queue::Find, &state_.List7}, {Queue::Status, &state_.List8}};
    for (const auto& [queue, list] : queues)
      for (const std::string& entry : list->Entries()) Account(queue, entry, lines, read);
    for (const LineSpan& line : lines) seen_.insert(line);
  }

  // The entry a line gives by the rules of this tick; each line is judged once.
  const std::optional<QueueEntry>& Judged(LineSpan line) {
    auto [at, fresh] = judged_.try_emplace(line);
    if (fresh) at->second = AcceptedEntry(room_.Text(line), rules_);
    return at->second;
  }

  bool Gives(LineSpan line, Queue queue, const std::string& entry) {
    const std::optional<QueueEntry>& accepted = Judged(line);
    return accepted && accepted->queue == queue && accepted->text == entry;
  }

  // New text without a line break is read as one line from wherever it
  // begins: the lines that begin inside the last line, one character before
  // the name of `entry` and its ":".
  std::vector<LineSpan> TailLinesGiving(Queue queue, const std::string& entry, LineSpan last) {
    std::vector<std::string> names;
    if (queue == Queue::List || queue == Queue::Status) {
      names.push_back(entry);
    } else {
      const std::string middle = queue == Queue::Send ? "),    Send " : "),    Find ";
      for (std::size_t k = entry.find(middle); k != std::string::npos; k = entry.find(middle, k + 1))
        if (k >= 1) names.push_back(entry.substr(1, k - 1));
    }
    std::vector<LineSpan> givers;
    const std::string_view text = room_.Text(last);
    for (const std::string& name : names) {
      const std::string head = name + ":";
      for (std::size_t at = text.find(head, 2); at != std::string_view::npos; at = text.find(head, at + 1)) {
        const LineSpan tail{last.begin + at - 1, last.end};
        if (Gives(tail, queue, entry)) givers.push_back(tail);
      }
    }
    return givers;
  }

  // Finds the lines that give `entry` and marks one of them taken: every one
  // that is new since the last tick, or else the first not taken before.
  void Account(Queue queue, const std::string& entry, const std::vector<LineSpan>& lines, std::string_view read) {
    std::vector<LineSpan> givers;
    for (const LineSpan& line : lines)
      if (Gives(line, queue, entry)) givers.push_back(line);
    if (!lines.empty()) {
      for (const LineSpan& tail : TailLinesGiving(queue, entry, lines.back()))
        if (!(tail == lines.back())) givers.push_back(tail);
    }
    auto what = [&] {
      return "entry \"" + Shown(entry) + "\" of queue " + std::to_string(static_cast<int>(queue)) +
             " from transcript \"" + Shown(read) + "\" (trigger \"" + Shown(rules_.trigger) + "\", ban text \"" +
             Shown(rules_.banText) + "\", " + std::to_string(rules_.mailCount) + " mails)";
    };
    QV_FUZZ_CHECK(!givers.empty(), "no line gives " + what());
    bool marked = false;
    for (const LineSpan& line : givers) {
      if (!seen_.count(line)) marked = taken_.insert(line).second || marked;
    }
    for (std::size_t i = 0; i < givers.size() && !marked; ++i) marked = taken_.insert(givers[i]).second;
    QV_FUZZ_CHECK(marked, "taken again while it stands: " + what());
  }

  FuzzedDataProvider& in_;
  IntakeRules rules_;
  ServerState state_;
  testing::FakeDriver driver_;
  Room room_;
  std::set<LineSpan> seen_;   // lines of the transcripts read by earlier ticks
  std::set<LineSpan> taken_;  // lines known to have given an entry
  std::map<LineSpan, std::optional<QueueEntry>> judged_;  // by the rules as they are now
};

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  qv::fuzz::IntakeRun(input).Run();
  return 0;
}
