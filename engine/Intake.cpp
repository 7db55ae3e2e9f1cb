#include "engine/Intake.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/Text.h"
#include "engine/TextSearch.h"

namespace qv {
namespace {

constexpr char kLineBreak = '\r';
constexpr std::string_view kSendEntryMiddle = "),    Send ";
constexpr std::string_view kFindEntryMiddle = "),    Find ";
// "/" + trigger word + " send " or " find ": the value follows.
constexpr std::size_t kCommandOverhead = 7;
// The chat anchor reaches back over this many lines of the transcript's tail.
constexpr int kAnchorLines = 5;

// The last `count` characters of `text`, or the empty text when `count` runs
// past its start (a Mid beyond the end).
std::string_view Tail(std::string_view text, std::size_t count) {
  return count <= text.size() ? text.substr(text.size() - count) : std::string_view();
}

std::string_view AfterFirst(std::string_view text, std::size_t count) {
  return count <= text.size() ? text.substr(count) : std::string_view();
}

// The four command patterns of one trigger word, upper-cased. The trigger word
// goes in as it is: wildcard characters in it act as wildcards.
struct CommandPatterns {
  explicit CommandPatterns(std::string_view word)
      : trigger(word),
        send(Pattern(word, " send *")),
        list(Pattern(word, " send list")),
        find(Pattern(word, " find *")),
        status(Pattern(word, " send status")) {}
  std::string trigger;  // as typed, for the length of the command's head
  std::string send, list, find, status;

 private:
  static std::string Pattern(std::string_view trigger, std::string_view tail) {
    std::string pattern;
    pattern.reserve(1 + trigger.size() + tail.size());
    pattern += '/';
    pattern += trigger;
    pattern += tail;
    return Upper(pattern);
  }
};

enum class Command { None, Send, List, Find, Status };

// The tests in their fixed order on the upper-cased message; the first that
// passes decides.
Command Recognise(std::string_view upperMessage, const CommandPatterns& p) {
  const bool list = PatternMatch(upperMessage, p.list);
  const bool status = PatternMatch(upperMessage, p.status);
  if (!list && !status && PatternMatch(upperMessage, p.send)) return Command::Send;
  if (list) return Command::List;
  if (PatternMatch(upperMessage, p.find)) return Command::Find;
  if (status) return Command::Status;
  return Command::None;
}

// The message of a chat line: everything after the line's first ":" and the
// two separator characters that follow it. A line without a colon loses its
// first two characters. A line too short for that has no message.
std::string_view MessageOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  const std::size_t c = colon == std::string_view::npos ? 0 : colon + 1;  // from 1, 0 if none
  if (line.size() < c + 2) return {};
  return Tail(line, line.size() - (c + 2));
}

// The speaker of a chat line: everything between its leading line break and
// its first ":" (from its first character for a room's very first line, which
// has no line break before it). None without a colon, or with nothing before
// it: a command needs someone to answer.
std::optional<std::string_view> ScreenNameOf(std::string_view line, std::size_t nameFrom) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon <= nameFrom) return std::nullopt;
  return line.substr(nameFrom, colon - nameFrom);
}

// The ban text holds a blank, the name and a comma in a row; letter case counts.
bool Banned(const ServerState& state, std::string_view name) {
  std::string pattern = "* ";
  pattern += name;
  pattern += ",*";
  return PatternMatch(state.Text10, pattern);
}

// One to four digits and nothing else, from 1 to the mail list's count.
bool UsableMailNumber(const ServerState& state, std::string_view value) {
  if (!PatternMatch(value, "#") && !PatternMatch(value, "##") && !PatternMatch(value, "###") &&
      !PatternMatch(value, "####"))
    return false;
  std::size_t number = 0;
  for (char digit : value) number = number * 10 + static_cast<std::size_t>(digit - '0');
  return number >= 1 && number <= state.List1.Count();
}

std::string Entry(std::string_view name, std::string_view middle, std::string_view value) {
  std::string entry = "(";
  entry += name;
  entry += middle;
  entry += value;
  return entry;
}

void TakeCommand(ServerState& state, Command command, std::string_view line, std::size_t nameFrom,
                 std::string_view message, std::size_t triggerLength) {
  if (command == Command::None) return;
  const std::optional<std::string_view> name = ScreenNameOf(line, nameFrom);
  if (!name) return;
  const std::string_view value = AfterFirst(message, triggerLength + kCommandOverhead);
  switch (command) {
    case Command::Send:
      if (Banned(state, *name) || !UsableMailNumber(state, value)) return;
      AddIfAbsent(state.List2, Entry(*name, kSendEntryMiddle, value));
      return;
    case Command::List:
      if (Banned(state, *name)) return;
      AddIfAbsent(state.List4, *name);
      return;
    case Command::Find:
      if (Banned(state, *name)) return;
      AddIfAbsent(state.List7, Entry(*name, kFindEntryMiddle, value));
      return;
    case Command::Status:
      AddIfAbsent(state.List8, *name);
      return;
    case Command::None:
      return;
  }
}

// Where the next line after `from` begins: the line break that opens it.
std::size_t NextLineStart(std::string_view text, std::size_t from) {
  return from < text.size() ? text.find(kLineBreak, from) : std::string_view::npos;
}

// The tail that becomes the chat anchor: from the line break that begins the
// fifth-last line to the end; with fewer line breaks from the first one; with
// none the whole transcript. Only the tail is looked at.
std::string_view AnchorOf(std::string_view transcript) {
  std::size_t start = std::string_view::npos;
  std::size_t end = transcript.size();
  for (int found = 0; found < kAnchorLines && end > 0; ++found) {
    const std::size_t lineBreak = transcript.rfind(kLineBreak, end - 1);
    if (lineBreak == std::string_view::npos) break;
    start = lineBreak;
    end = lineBreak;
  }
  return start == std::string_view::npos ? transcript : transcript.substr(start);
}

// Whether `piece` ends at `end` in `transcript`. Where the room only added
// lines since a reading, a piece of that reading's end still ends where the
// reading ended: that place is looked at before the whole transcript.
bool EndsAt(std::string_view transcript, std::string_view piece, std::size_t end) {
  return end >= piece.size() && end <= transcript.size() &&
         transcript.substr(end - piece.size(), piece.size()) == piece;
}

// How long the longest tail of `previous` is that `transcript` begins with
// (a string search of the transcript's head over the previous reading, in
// time linear in both).
std::size_t LongestOverlap(std::string_view previous, std::string_view transcript) {
  const std::string_view head = transcript.substr(0, std::min(transcript.size(), previous.size()));
  if (head.empty()) return 0;
  // fallback[i]: how much of the head still matches when a match of i + 1
  // characters meets a character that does not go on with it.
  std::vector<std::size_t> fallback(head.size(), 0);
  for (std::size_t i = 1, k = 0; i < head.size(); ++i) {
    while (k > 0 && head[i] != head[k]) k = fallback[k - 1];
    if (head[i] == head[k]) ++k;
    fallback[i] = k;
  }
  std::size_t matched = 0;
  for (const char c : previous) {
    while (matched > 0 && (matched == head.size() || c != head[matched])) matched = fallback[matched - 1];
    if (c == head[matched]) ++matched;
  }
  return matched;
}

// Where the anchor stands in a transcript of the room read last, when the
// room has only scrolled lines off its top and added new ones since that
// reading (`previous`): where the longest tail of the previous reading that
// the transcript begins with ends, if that tail holds the anchor. A copy of
// the anchor said again (the same question and the same answer, once more)
// has other lines before it. Where the transcript holds the previous reading
// in more than one way (a flood of one line), the longest is taken: a line
// may be passed over, none taken twice. npos if the transcript is not the
// previous reading scrolled on.
std::size_t FindAnchorScrolledOn(std::string_view transcript, std::string_view anchor, std::string_view previous) {
  if (anchor.empty() || !previous.ends_with(anchor)) return std::string_view::npos;
  // Most often nothing has scrolled away yet.
  const std::size_t kept = transcript.starts_with(previous) ? previous.size() : LongestOverlap(previous, transcript);
  return kept >= anchor.size() ? kept - anchor.size() : std::string_view::npos;
}

// Where the anchor stands in the transcript: where the previous reading
// ended, or else its last occurrence. The same lines said again (a flood, a
// bot) put copies of the anchor before its own place, and reading on from a
// copy would take the lines after it a second time.
std::size_t FindAnchor(std::string_view transcript, std::string_view anchor, std::size_t readEnd) {
  if (EndsAt(transcript, anchor, readEnd)) return readEnd - anchor.size();
  return FindLast(transcript, anchor);
}

// Where the new text begins when the anchor no longer stands whole in its
// room (its top was trimmed away, or a flood pushed it out): right after the
// last occurrence of the longest tail of the anchor that begins at one of its
// line breaks and holds a line. Every line after that occurrence came after
// the anchor's own last line, so none is taken twice; one may be passed over
// where a later line repeats the tail. npos if no such tail stands there.
std::size_t AfterAnchorTail(std::string_view transcript, std::string_view anchor) {
  for (std::size_t lineBreak = anchor.find(kLineBreak, 1); lineBreak != std::string_view::npos;
       lineBreak = anchor.find(kLineBreak, lineBreak + 1)) {
    const std::string_view tail = anchor.substr(lineBreak);
    if (tail.size() < 2) break;
    const std::size_t found = FindLast(transcript, tail);
    if (found != std::string_view::npos) return found + tail.size();
  }
  return std::string_view::npos;
}

// Right after the anchor, or else after its longest tail; npos if neither
// stands in the transcript.
std::size_t AfterAnchor(std::string_view transcript, std::string_view anchor, std::size_t readEnd,
                        std::string_view previous) {
  std::size_t found = FindAnchorScrolledOn(transcript, anchor, previous);
  if (found == std::string_view::npos) found = FindAnchor(transcript, anchor, readEnd);
  if (found != std::string_view::npos) return found + anchor.size();
  return AfterAnchorTail(transcript, anchor);
}

// The other rooms the intake keeps a place in; the one left longest ago is
// forgotten first.
constexpr std::size_t kRememberedRooms = 8;

// What entering a room brings along.
struct Entered {
  std::size_t readEnd = 0;  // where the previous reading of the room ended
  // The window now shows a room under another title: where the anchor no
  // longer stands, nor any tail of it, this is another room, read from its
  // start; where it still stands, the same conversation under a new title.
  bool retitled = false;
  bool readLast = false;  // the room read last: the transcript buffer holds its previous reading
};

// Makes the room in `window` under `title` the room the anchor belongs to. A
// room is its window and its title. The room left keeps its place; a room
// read before gets its place back; a window never read gets the empty
// anchor, so that it is read from its start. The room read first of all
// keeps the anchor it has.
Entered EnterRoom(ServerState& state, Hwnd window, std::string_view title) {
  if (window == state.anchorRoom && title == state.anchorRoomTitle) return {state.Text1.size(), false, true};
  const Hwnd left = std::exchange(state.anchorRoom, window);
  std::string leftTitle = std::exchange(state.anchorRoomTitle, std::string(title));
  if (left == 0) return {state.Text1.size(), false};
  if (left == window) return {state.Text1.size(), true};
  // A window shows one room at a time: what it showed under another title
  // is no place of its own.
  std::vector<RoomPlace>& rooms = state.otherRooms;
  std::optional<RoomPlace> back;
  for (auto place = rooms.begin(); place != rooms.end();) {
    if (place->room != window) {
      ++place;
      continue;
    }
    if (place->title == title) back = std::move(*place);
    place = rooms.erase(place);
  }
  if (rooms.size() == kRememberedRooms) rooms.erase(rooms.begin());
  rooms.push_back({left, std::move(leftTitle), std::move(state.Text6), state.Text1.size()});
  state.Text6.clear();
  if (!back) return {0, false};
  state.Text6 = std::move(back->anchor);
  return {back->readEnd, false};
}

// Where the new text begins in a transcript of the anchor's room, and what
// stands before it.
struct Cut {
  enum class From {
    Anchor,     // right after the anchor (or its tail): a line break begins the next line
    LineBreak,  // the anchor is gone: text before the first line break is passed over
    RoomStart,  // the room's very first line, without a line break before it, is a line
  };
  std::size_t at = 0;
  From from = From::Anchor;
};

// Where the lines said before requests went off end in the new text of
// `room`: a line that ends by there is taken while requests are off. 0 if
// the room has no mark, or its mark no longer stands in the transcript.
std::size_t SaidBeforeRequestsOff(const ServerState& state, Hwnd room, std::string_view title,
                                  std::string_view transcript, std::size_t newTextAt) {
  for (const RequestsOffMark& mark : state.requestsOffMarks) {
    if (mark.room != room || mark.title != title) continue;
    // The room gave no text at the click: every line it shows now was said
    // before the room heard that requests are off.
    if (mark.tail.empty()) return transcript.size() - newTextAt;
    const std::size_t found = FindAnchor(transcript, mark.tail, mark.readEnd);
    if (found == std::string_view::npos || found + mark.tail.size() <= newTextAt) return 0;
    return found + mark.tail.size() - newTextAt;
  }
  return 0;
}

void ForgetRequestsOffMark(ServerState& state, Hwnd room) {
  std::erase_if(state.requestsOffMarks, [room](const RequestsOffMark& mark) { return mark.room == room; });
}

Cut CutAtAnchor(std::string_view transcript, std::string_view anchor, const Entered& entered,
                std::string_view previous) {
  if (anchor.empty()) return {0, Cut::From::RoomStart};
  const std::size_t after = AfterAnchor(transcript, anchor, entered.readEnd, previous);
  if (after != std::string_view::npos) return {after, Cut::From::Anchor};
  return {0, entered.retitled ? Cut::From::RoomStart : Cut::From::LineBreak};
}

}  // namespace

Flow TakeChatCommands(ServerState& state, Driver& driver) {
  // The room is looked up around the reading: a room window that changed in
  // between gives no lines this tick, and every room keeps its own place.
  const Hwnd room = driver.LocateChatRoom();
  const std::string title = driver.WindowTitle(room);
  std::string transcript = driver.ReadTranscript();
  // Every line of a reading made while requests were on was said while they
  // were on: requests that go off while the lines are gone through (the
  // operator's click between two lines) leave them to be taken.
  const bool requestsOnWhenRead = state.Command4 != kCaptionRequestsOff;
  if (driver.LocateChatRoom() != room) return Flow::Continue;
  // Without a room in front there is nothing to read, and no service can be
  // done with the room away: the tick ends.
  if (room == 0) return Flow::EndTick;
  const Entered entered = EnterRoom(state, room, title);
  // Into the transcript buffer; only the intake writes it.
  std::string previous;
  if (entered.readLast) previous = std::move(state.Text1);
  state.Text1 = std::move(transcript);
  // A window that shows another room with nothing said in it yet holds no
  // conversation to go on from.
  if (entered.retitled && state.Text1.empty()) state.Text6.clear();
  const std::string_view whole = state.Text1;
  const std::string_view anchor = state.Text6;
  // A room that reads empty while the anchor has text in it does not answer
  // (a client that hangs): the tick ends. A new room with nothing said in it
  // yet has nothing to take, and the services go on.
  if (whole.empty()) return anchor.empty() ? Flow::Continue : Flow::EndTick;

  const Cut cut = CutAtAnchor(whole, anchor, entered, previous);
  const std::string_view fresh = whole.substr(cut.at);

  // Lines: each begins with its line break and runs to the next one. Text
  // before the first line break is the tail of a line taken before, or a
  // line passed over where the anchor is gone. New text without any line
  // break right after the anchor is one line from its first character; one
  // character or none holds no line. A room read from its start begins with
  // its very first line, which has no line break before it: its speaker's
  // name begins at its first character.
  std::size_t lineStart = fresh.size() < 2 ? std::string_view::npos : fresh.find(kLineBreak);
  const bool roomsFirstLine = cut.from == Cut::From::RoomStart && fresh.size() >= 2 && fresh.front() != kLineBreak;
  if (roomsFirstLine ||
      (fresh.size() >= 2 && lineStart == std::string_view::npos && cut.from == Cut::From::Anchor))
    lineStart = 0;

  std::optional<CommandPatterns> patterns;
  // While requests are off, the lines that end by here are still taken.
  std::optional<std::size_t> saidBeforeOff;
  for (;;) {
    driver.ProcessPendingEvents();
    if (lineStart == std::string_view::npos) break;
    const std::size_t nameFrom = roomsFirstLine && lineStart == 0 ? 0 : 1;
    std::size_t lineEnd = fresh.find(kLineBreak, lineStart + 1);
    if (lineEnd == std::string_view::npos) lineEnd = fresh.size();
    const std::string_view line = fresh.substr(lineStart, lineEnd - lineStart);
    lineStart = NextLineStart(fresh, lineEnd);

    // A line too short to hold a message is a line without a command.
    const std::string_view message = MessageOf(line);
    state.Text2.assign(line);
    // The trigger word as it stands now; the patterns are built again when it
    // has changed since the previous line.
    if (!patterns || patterns->trigger != state.Text15) patterns.emplace(state.Text15);
    if (!requestsOnWhenRead && state.Command4 == kCaptionRequestsOff) {
      if (!saidBeforeOff) saidBeforeOff = SaidBeforeRequestsOff(state, room, title, whole, cut.at);
      if (lineEnd > *saidBeforeOff) break;
    }
    // Every command pattern begins with "/": other messages need no tests.
    if (message.empty() || message.front() != '/') continue;
    TakeCommand(state, Recognise(Upper(message), *patterns), line, nameFrom, message,
                patterns->trigger.size());
  }
  // Read with requests off: the lines before the mark are taken now.
  if (!requestsOnWhenRead) ForgetRequestsOffMark(state, room);
  return Flow::Continue;
}

Flow MoveChatAnchor(ServerState& state, Driver& driver) {
  driver.ProcessPendingEvents();
  // The anchor is the tail of what the intake read, and belongs to the room
  // it read. Lines that came while the intake ran lie after it, so the next
  // tick takes them; a room that went from the front meanwhile, or another
  // room in front now, leaves the anchor with its own room.
  if (!state.Text1.empty()) state.Text6 = std::string(AnchorOf(state.Text1));
  return Flow::Continue;
}

void MarkRequestsOff(ServerState& state, Driver& driver) {
  state.requestsOffMarks.clear();
  const auto mark = [&](Hwnd room) {
    if (room == 0) return;
    for (const RequestsOffMark& marked : state.requestsOffMarks)
      if (marked.room == room) return;
    std::string title = driver.WindowTitle(room);
    const std::string transcript = driver.TranscriptOf(room);
    // A client that does not answer (it hangs) gives no text: its room
    // shows the lines said meanwhile, and the line that requests are off,
    // only once it answers again, so the mark goes where its first reading
    // with text ends.
    state.requestsOffMarks.push_back({room, std::move(title), std::string(AnchorOf(transcript)), transcript.size()});
  };
  mark(state.anchorRoom);
  mark(driver.LocateChatRoom());
}

}  // namespace qv
