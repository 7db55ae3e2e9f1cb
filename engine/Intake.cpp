#include "engine/Intake.h"

#include <optional>
#include <string>
#include <string_view>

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

// The speaker of a chat line: everything between its first character (the
// leading line break) and its first ":". None without a colon, with the colon
// first, or with nothing before it: a command needs someone to answer.
std::optional<std::string_view> ScreenNameOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon < 2) return std::nullopt;
  return line.substr(1, colon - 1);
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

void TakeCommand(ServerState& state, Command command, std::string_view line,
                 std::string_view message, std::size_t triggerLength) {
  if (command == Command::None) return;
  const std::optional<std::string_view> name = ScreenNameOf(line);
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

// Where the anchor stands in the transcript (an empty one at 0): where the
// previous reading ended, or else its last occurrence. The same lines said
// again (a flood, a bot) put copies of the anchor before its own place, and
// reading on from a copy would take the lines after it a second time.
std::size_t FindAnchor(std::string_view transcript, std::string_view anchor, std::size_t readEnd) {
  if (anchor.empty()) return 0;
  if (EndsAt(transcript, anchor, readEnd)) return readEnd - anchor.size();
  return FindLast(transcript, anchor);
}

}  // namespace

Flow TakeChatCommands(ServerState& state, Driver& driver) {
  // Read straight into the transcript buffer; only the intake writes it.
  const std::size_t readEnd = state.Text1.size();
  state.Text1 = driver.ReadTranscript();
  const std::string_view whole = state.Text1;

  // The new text begins right after the anchor. An anchor that is not there
  // counts as found at 0, so the new text then begins at the anchor's length
  // (the placeholder at start skips the first four characters); a transcript
  // shorter than that has nothing to cut.
  const std::string_view anchor = state.Text6;
  const std::size_t found = FindAnchor(whole, anchor, readEnd);
  const std::size_t cut =
      found == std::string_view::npos ? anchor.size() - 1 : found + anchor.size();
  if (cut > whole.size()) return Flow::EndTick;
  const std::string_view fresh = whole.substr(cut);

  // Lines: each begins with its line break and runs to the next one. Text
  // before the first line break is the tail of a line taken before. New text
  // without any line break is one line from its first character; one
  // character or none holds no line. Where the anchor was not found the cut
  // lies anywhere, mostly inside a line: such a piece is no line (read as
  // one, its screen name would be a stranger's).
  std::size_t lineStart = fresh.size() < 2 ? std::string_view::npos : fresh.find(kLineBreak);
  if (fresh.size() >= 2 && lineStart == std::string_view::npos && found != std::string_view::npos) lineStart = 0;

  std::optional<CommandPatterns> patterns;
  for (;;) {
    driver.ProcessPendingEvents();
    if (lineStart == std::string_view::npos) break;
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
    if (state.Command4 == kCaptionRequestsOff) break;
    // Every command pattern begins with "/": other messages need no tests.
    if (message.empty() || message.front() != '/') continue;
    TakeCommand(state, Recognise(Upper(message), *patterns), line, message,
                patterns->trigger.size());
  }
  return Flow::Continue;
}

Flow MoveChatAnchor(ServerState& state, Driver& driver) {
  const std::string transcript = driver.ReadTranscript();
  const std::string_view read = AnchorOf(state.Text1);
  // With the room gone from the front since the intake read it (a window of
  // the client's or the operator's in front, a client that hangs) the anchor
  // is the end of what the intake read: an anchor left where it was would
  // have the next tick take those lines a second time.
  if (transcript.empty()) {
    if (!state.Text1.empty()) state.Text6 = std::string(read);
    return Flow::Continue;
  }
  driver.ProcessPendingEvents();
  // Lines that came while the intake ran have not been read yet: the anchor
  // stays at the end of what the intake read, so the next tick takes them. Only
  // when that piece no longer stands in the room (another room, a cleared
  // transcript) does the anchor come from the transcript as it is now.
  const bool readStillThere =
      !state.Text1.empty() && (EndsAt(transcript, read, state.Text1.size()) ||
                               FindFirst(transcript, read) != std::string_view::npos);
  state.Text6 = std::string(readStillThere ? read : AnchorOf(transcript));
  return Flow::Continue;
}

}  // namespace qv
