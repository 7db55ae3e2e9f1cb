// The chat command intake over a run of ticks while the client's chat rooms
// change. Lines of every shape are said (breaks CR, LF, CRLF, NULs, very long
// lines, text that grows the last line), floods and repeated tails put copies
// of the anchor and of its tails in a room, tops are trimmed and rooms
// cleared, lines come in rooms behind the one in front, new room windows
// open, earlier ones come back in front, the client starts again (its room
// windows go, a new one comes in front), other windows come in front; all of
// it also between the intake's look-up of the room and its reading, and while
// it takes lines.
//
// The intake is watched line by line: it pumps the client's events before
// every line and after the last, and keeps the line it looks at in the line
// scratch. The target empties the queues at every pump, so it sees each line
// taken and the entry it gave; the lines taken are the last lines of the
// reading, one after the other. A line is known by its room window and its
// place in the stream of everything that window showed (Room.h). After every
// tick:
//   - a room window that changed between the look-up and the reading gives
//     no line (the tick goes on); no room at either ends the tick; a room that
//     reads empty ends it unless the room was never read;
//   - each line taken gives exactly the entry the acceptance rules give it
//     (Acceptance.h), its speaker's name from its first character where it is
//     the very first line of a room read from its start;
//   - no line is taken twice: no line of a window that holds anything (two
//     characters or more) is taken again, and no line taken reaches, past its
//     line break, before the place where the window's last reading that held
//     text ended (a line break alone that ended that reading may be looked at
//     again where the rest of the anchor is gone: it holds nothing);
//   - every line that must be taken is (Place.h): in a reading of the room
//     window that stood in front at both the look-up and the reading, in a
//     tick with requests on, every line of two characters or more that
//     begins with a line break at or after
//       1. the room's start, for a window never read (its first line too,
//          taken from its first character);
//       2. where the window's last reading ended, while the room's top stands
//          where it stood at that reading and no empty reading came since;
//       3. else the end of the anchor's last occurrence;
//       4. else the end of the last occurrence of the anchor's longest tail
//          that begins at one of its line breaks;
//       5. else the reading's start.
//     So the only lines passed over are those of a tick with requests off,
//     those before a copy of the anchor or of its longest tail said again
//     once the room's top moved, and the head of a room whose anchor and
//     every tail are gone (a line, or the rest of one, before its first line
//     break). The first room read of all has the placeholder anchor, as the
//     room the server met at its start;
//   - the anchor is the tail of the window's last reading that held text.
// Between two starts of the client at most 9 room windows open here: the one
// in front and the 8 others whose places the intake keeps.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Intake.h"
#include "engine/ServerState.h"
#include "fuzz/chat_intake/Acceptance.h"
#include "fuzz/chat_intake/Place.h"
#include "fuzz/chat_intake/Room.h"
#include "fuzz/support/Check.h"
#include "tests/support/FakeDriver.h"

namespace qv::fuzz {
namespace {

constexpr int kOperations = 48;
constexpr std::size_t kRoomsPerClient = 9;
// A room's stream grows no further: room enough for floods of long lines.
constexpr std::size_t kLongestStream = 32 * 1024;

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

// A chat room window of the client, and what the intake did with it.
struct Window {
  Room room;
  bool open = true;
  Place place;                // the intake's place in it, as the rules give it
  std::set<LineSpan> taken;   // every line the intake took from it
};

// A line as the intake took it: the line scratch, and the entries it gave.
struct TakenLine {
  std::string text;
  std::vector<QueueEntry> entries;
};

// What the intake read: the room window in front at the reading (0: none)
// and its transcript then, which begins at `first` in the window's stream.
struct Reading {
  Hwnd room = 0;
  std::size_t first = 0;
  std::string text;
};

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
    windows_[driver_.chatRoom];  // the room the client shows at the start
  }

  void Run() {
    for (int op = 0; op < kOperations && in_.remaining_bytes() > 0; ++op) {
      switch (in_.ConsumeIntegralInRange(0, 6)) {
        case 0: case 1: case 2: Change()(); break;
        case 3: ChangeRules(); break;
        default: Tick(); break;
      }
    }
    Tick();
  }

 private:
  // --- The client -----------------------------------------------------------

  // One change of the client, decided from the input now and made when the
  // returned action runs (between ticks, during a reading, or while the
  // intake takes lines).
  std::function<void()> Change() {
    const int kind = in_.ConsumeIntegralInRange(0, 9);
    const std::uint8_t which = in_.ConsumeIntegral<std::uint8_t>();
    switch (kind) {
      case 0: case 1: case 2: case 3: return SayIn(which, ChatRecord(in_, rules_.trigger));
      case 4: return SayIn(which, in_.ConsumeRandomLengthString(64));
      case 5: return Repeat(which);
      case 6: return Trim(which);
      default: return ChangeWindows(which);
    }
  }

  std::function<void()> SayIn(std::uint8_t which, std::string text) {
    return [this, which, text = std::move(text)] { Say(RoomAt(which), text); };
  }

  // A flood (one line said again and again), or the room's last lines said
  // again (an echo, a bot): copies of the anchor or of its tails.
  std::function<void()> Repeat(std::uint8_t which) {
    if (in_.ConsumeBool()) {
      const int times = in_.ConsumeIntegralInRange(2, 12);
      return [this, which, times, record = ChatRecord(in_, rules_.trigger)] {
        std::string flood;
        for (int n = 0; n < times; ++n) flood += record;
        Say(RoomAt(which), flood);
      };
    }
    const int lines = in_.ConsumeIntegralInRange(1, 7);
    const int times = in_.ConsumeIntegralInRange(1, 3);
    return [this, which, lines, times] {
      const Hwnd room = RoomAt(which);
      const std::string transcript = windows_.at(room).room.Transcript();
      std::size_t at = transcript.size();
      for (int n = 0; n < lines && at != std::string::npos && at > 0; ++n) at = transcript.rfind(kBreak, at - 1);
      const std::string tail = transcript.substr(at == std::string::npos ? 0 : at);
      std::string again;
      for (int n = 0; n < times; ++n) again += tail;
      Say(room, again);
    };
  }

  // Older lines scroll away, at any character or at a line break; rarely the
  // room is cleared.
  std::function<void()> Trim(std::uint8_t which) {
    const int kind = in_.ConsumeIntegralInRange(0, 8);
    const std::size_t count = in_.ConsumeIntegralInRange<std::size_t>(0, 200);
    const bool keepBreak = in_.ConsumeBool();
    return [this, which, kind, count, keepBreak] {
      Room& room = windows_.at(RoomAt(which)).room;
      if (kind < 4) {
        room.Trim(count);
      } else if (kind < 8) {
        room.TrimToLine(count % 9, keepBreak);
      } else {
        room.Clear();
      }
      Sync();
    };
  }

  // A new room window, an earlier one back in front, the client started
  // again, another window in front of the room, or the room back in front.
  std::function<void()> ChangeWindows(std::uint8_t which) {
    const int kind = in_.ConsumeIntegralInRange(0, 5);
    return [this, which, kind] {
      switch (kind) {
        case 0: case 1: OpenRoom(); break;
        case 2: ShowRoom(which); break;
        case 3: RestartClient(); break;
        case 4: driver_.roomInFront = false; break;
        default: driver_.roomInFront = true; break;
      }
    };
  }

  std::vector<Hwnd> OpenRooms() const {
    std::vector<Hwnd> open;
    for (const auto& [room, window] : windows_)
      if (window.open) open.push_back(room);
    return open;
  }

  // The room window the client shows, for `which` up to 127; else one of the
  // open room windows, maybe one behind.
  Hwnd RoomAt(std::uint8_t which) const {
    if (which < 128) return driver_.chatRoom;
    const std::vector<Hwnd> open = OpenRooms();
    return open[which % open.size()];
  }

  void Say(Hwnd room, const std::string& text) {
    Room& stream = windows_.at(room).room;
    if (stream.End() + text.size() > kLongestStream) return;
    stream.Append(text);
    Sync();
  }

  void OpenRoom() {
    if (OpenRooms().size() == kRoomsPerClient) return;
    windows_[driver_.EnterNewRoom()];
    driver_.roomInFront = true;
    Sync();
  }

  void ShowRoom(std::uint8_t which) {
    const std::vector<Hwnd> open = OpenRooms();
    driver_.ShowRoom(open[which % open.size()]);
    driver_.roomInFront = true;
    Sync();
  }

  void RestartClient() {
    const Hwnd fresh = driver_.EnterNewRoom("Lobby 12");
    for (auto& [room, window] : windows_) {
      if (!window.open) continue;
      driver_.Remove(room);
      window.open = false;
    }
    windows_[fresh];
    driver_.roomInFront = true;
    Sync();
  }

  // The fake client shows the transcript of the room window in front.
  void Sync() { driver_.transcript = windows_.at(driver_.chatRoom).room.Transcript(); }

  // --- The operator -----------------------------------------------------------

  void SetMailCount(std::size_t count) {
    rules_.mailCount = count;
    judged_.clear();
    std::vector<std::string> mails;
    for (std::size_t i = 1; i <= count; ++i) mails.push_back(std::to_string(i) + ".)     Mail");
    state_.List1.Replace(mails);
  }

  void ChangeRules() {
    switch (in_.ConsumeIntegralInRange(0, 2)) {
      case 0: rules_.trigger = in_.ConsumeRandomLengthString(10); break;
      case 1: rules_.banText = in_.ConsumeRandomLengthString(20); break;
      default: SetMailCount(in_.ConsumeIntegralInRange(0, 30)); break;
    }
    state_.Text15 = rules_.trigger;
    state_.Text10 = rules_.banText;
    judged_.clear();
  }

  // --- The tick ---------------------------------------------------------------

  void Tick() {
    const bool requestsOff = in_.ConsumeIntegralInRange(0, 7) == 0;
    state_.Command4 = requestsOff ? kCaptionRequestsOff : kCaptionRequestsOn;
    std::function<void()> duringReading;
    if (in_.ConsumeIntegralInRange(0, 5) == 0) duringReading = Change();
    for (int n = in_.ConsumeIntegralInRange(0, 3); n > 0; --n) driver_.pending.push_back(Change());

    const Hwnd lookedUp = driver_.LocateChatRoom();
    Reading reading;
    bool read = false;
    driver_.readHook = [&] {
      if (std::exchange(read, true)) return;
      if (duringReading) duringReading();
      reading.room = driver_.LocateChatRoom();
      if (reading.room == 0) return;
      const Room& room = windows_.at(reading.room).room;
      reading.first = room.First();
      reading.text = room.Transcript();
    };
    std::vector<TakenLine> lines;
    bool intakeRuns = true;
    int pumps = 0;
    driver_.onPump = [&] {
      if (!intakeRuns) return;
      std::vector<QueueEntry> entries = EmptyQueues();
      if (pumps++ > 0) lines.push_back({state_.Text2, std::move(entries)});
    };

    const Flow flow = TakeChatCommands(state_, driver_);
    intakeRuns = false;
    if (flow == Flow::Continue) MoveChatAnchor(state_, driver_);
    driver_.readHook = nullptr;
    driver_.onPump = nullptr;
    driver_.pending.clear();
    Check(lookedUp, reading, flow, lines, requestsOff);
  }

  std::vector<QueueEntry> EmptyQueues() {
    std::vector<QueueEntry> entries;
    const std::pair<Queue, ListBox*> queues[] = {
        {Queue::Send, &state_.List2}, {Queue::List, &state_.List4}, {Queue::Find, &state_.List7}, {Queue::Status, &state_.List8}};
    for (const auto& [queue, list] : queues) {
      for (const std::string& entry : list->Entries()) entries.push_back({queue, entry});
      list->Clear();
    }
    return entries;
  }

  // --- The invariants ---------------------------------------------------------

  void Check(Hwnd lookedUp, const Reading& reading, Flow flow, const std::vector<TakenLine>& lines, bool requestsOff) {
    static const bool trace = std::getenv("QV_FUZZ_TRACE") != nullptr;  // for looking into a finding by hand
    const bool roomRead = lookedUp != 0 && lookedUp == reading.room;
    if (roomRead && !anyRoomRead_) {
      anyRoomRead_ = true;
      windows_.at(reading.room).place.anchor = kAnchorPlaceholder;
    }
    const Place before = roomRead ? windows_.at(reading.room).place : Place{};
    auto story = [&] { return Story(lookedUp, reading, before, flow, lines, requestsOff); };
    if (trace) std::fprintf(stderr, "%s\n", story().c_str());

    if (!roomRead) {
      const Flow expected = lookedUp == 0 && reading.room == 0 ? Flow::EndTick : Flow::Continue;
      QV_FUZZ_CHECK(flow == expected, "the tick went on or ended wrongly without a room read: " + story());
      QV_FUZZ_CHECK(lines.empty(), "lines taken while the room window changed: " + story());
    } else {
      Window& window = windows_.at(reading.room);
      QV_FUZZ_CHECK(state_.Text1 == reading.text, "the intake read another text than the room showed: " + story());
      if (reading.text.empty()) {
        const Flow expected = before.anchor.empty() ? Flow::Continue : Flow::EndTick;
        QV_FUZZ_CHECK(flow == expected, "the tick went on or ended wrongly for an empty room: " + story());
        QV_FUZZ_CHECK(lines.empty(), "lines taken from an empty room: " + story());
        window.place.from.reset();
      } else {
        QV_FUZZ_CHECK(flow == Flow::Continue, "the tick ended after a room was read: " + story());
        CheckLines(window, reading, lines, requestsOff, story);
        window.place = {AnchorOf(reading.text), reading.first + reading.text.size(), reading.first};
      }
      anchor_ = window.place.anchor;
    }
    QV_FUZZ_CHECK(state_.Text6 == anchor_, "the anchor is \"" + Shown(state_.Text6) + "\", not the tail of its room's last reading \"" + Shown(anchor_) + "\": " + story());
  }

  template <class StoryOf>
  void CheckLines(Window& window, const Reading& reading, const std::vector<TakenLine>& lines, bool requestsOff,
                  const StoryOf& story) {
    const std::string_view text = reading.text;
    QV_FUZZ_CHECK(!requestsOff || lines.empty(), "lines taken with requests off: " + story());
    std::size_t length = 0;
    for (const TakenLine& line : lines) length += line.text.size();
    QV_FUZZ_CHECK(length <= text.size(), "more taken than read: " + story());
    std::set<LineSpan> takenNow;
    for (std::size_t at = text.size() - length; const TakenLine& line : lines) {
      QV_FUZZ_CHECK(!line.text.empty() && text.compare(at, line.text.size(), line.text) == 0,
                    "the lines taken are not the last lines of the reading, one after the other: " + story());
      const LineSpan span{reading.first + at, reading.first + at + line.text.size()};
      const bool opensWithBreak = line.text.front() == kBreak;
      QV_FUZZ_CHECK(line.text.size() < 2 || window.taken.insert(span).second,
                    "line \"" + Shown(line.text) + "\" taken twice: " + story());
      QV_FUZZ_CHECK(!window.place.end || span.begin + (opensWithBreak ? 1 : 0) >= *window.place.end,
                    "line \"" + Shown(line.text) + "\" taken from before the end of the room's last reading: " + story());
      const std::size_t nameFrom = window.place.anchor.empty() && at == 0 && !opensWithBreak ? 0 : 1;
      const std::optional<QueueEntry>& expected = Judged(line.text, nameFrom);
      const bool gaveIt = expected ? line.entries.size() == 1 && line.entries[0].queue == expected->queue &&
                                         line.entries[0].text == expected->text
                                   : line.entries.empty();
      QV_FUZZ_CHECK(gaveIt, "line \"" + Shown(line.text) + "\" gave " + Entries(line.entries) + " where the rules give " +
                                (expected ? Entries({*expected}) : std::string("none")) + ": " + story());
      takenNow.insert(span);
      at += line.text.size();
    }
    if (requestsOff) return;
    for (const LineSpan& line : RequiredLines(window.place, text, reading.first)) {
      QV_FUZZ_CHECK(takenNow.count(line) != 0,
                    "line \"" + Shown(window.room.Text(line)) + "\" passed over: " + story());
    }
  }

  // The entry a line gives by the rules as they are now; floods and repeats
  // bring the same line texts again and again.
  const std::optional<QueueEntry>& Judged(const std::string& line, std::size_t nameFrom) {
    auto [at, fresh] = judged_.try_emplace({line, nameFrom});
    if (fresh) at->second = AcceptedEntry(line, rules_, nameFrom);
    return at->second;
  }

  static std::string Entries(const std::vector<QueueEntry>& entries) {
    if (entries.empty()) return "none";
    std::string text;
    for (const QueueEntry& entry : entries)
      text += (text.empty() ? "" : ", ") + std::to_string(static_cast<int>(entry.queue)) + " \"" + Shown(entry.text) + "\"";
    return text;
  }

  std::string Story(Hwnd lookedUp, const Reading& reading, const Place& place, Flow flow,
                    const std::vector<TakenLine>& lines, bool requestsOff) const {
    std::string story = "tick: room " + std::to_string(lookedUp) + " looked up, " + std::to_string(reading.room) +
                        " read" + (requestsOff ? ", requests off" : "") + (flow == Flow::EndTick ? ", tick ended" : "");
    story += "\n  place: anchor \"" + Shown(place.anchor) + "\"";
    if (place.end) story += ", last reading ended at " + std::to_string(*place.end);
    if (place.from) story += " and began at " + std::to_string(*place.from);
    story += "\n  reading from " + std::to_string(reading.first) + ": \"" + Shown(reading.text) + "\"";
    for (const TakenLine& line : lines) story += "\n  took \"" + Shown(line.text) + "\": " + Entries(line.entries);
    story += "\n  trigger \"" + Shown(rules_.trigger) + "\", ban text \"" + Shown(rules_.banText) + "\", " +
             std::to_string(rules_.mailCount) + " mails";
    return story;
  }

  FuzzedDataProvider& in_;
  IntakeRules rules_;
  ServerState state_;
  testing::FakeDriver driver_;
  std::map<Hwnd, Window> windows_;
  std::map<std::pair<std::string, std::size_t>, std::optional<QueueEntry>> judged_;
  bool anyRoomRead_ = false;  // the first room read of all keeps the placeholder anchor
  std::string anchor_ = kAnchorPlaceholder;  // of the room read last
};

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  qv::fuzz::IntakeRun(input).Run();
  return 0;
}
