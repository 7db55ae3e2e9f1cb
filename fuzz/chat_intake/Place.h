#pragma once
// Where the intake stands in one room window, and which lines of a reading of
// that window it must take: the rules of where the new text begins, written
// out plainly over the room's stream (Room.h), as the fuzz target's model.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/chat_intake/Room.h"

namespace qv::fuzz {

inline constexpr char kBreak = '\r';

// What the intake keeps of a room window.
struct Place {
  // "" for a room window never read (read from its start); the placeholder
  // anchor in the room read first of all, before it held text; else the tail
  // of the last reading that held text.
  std::string anchor;
  // Where in the stream the last reading that held text ended: every line
  // taken so far ends there or before.
  std::optional<std::size_t> end;
  // Where that reading began, as long as it is the room's last reading (the
  // intake knows its length, so it finds the anchor at its own place as long
  // as the top of the room stays where it was).
  std::optional<std::size_t> from;
};

// The anchor a reading leaves: from the line break that opens its fifth-last
// line (or its first line break, with fewer) to its end; without a line
// break, the whole reading.
inline std::string AnchorOf(std::string_view reading) {
  constexpr std::size_t kAnchorLines = 5;
  std::vector<std::size_t> breaks;
  for (std::size_t i = 0; i < reading.size(); ++i)
    if (reading[i] == kBreak) breaks.push_back(i);
  if (breaks.empty()) return std::string(reading);
  return std::string(reading.substr(breaks[breaks.size() > kAnchorLines ? breaks.size() - kAnchorLines : 0]));
}

// Just after the last occurrence of `piece` in `text`; npos if none.
inline std::size_t AfterLast(std::string_view text, std::string_view piece) {
  const std::size_t at = text.rfind(piece);
  return at == std::string_view::npos ? at : at + piece.size();
}

// From where in `reading` (which begins at `first` in the stream) every line
// must be taken:
//   - a room never read: from its start;
//   - the anchor at its own place, the room's top where it was at the last
//     reading: where that reading ended;
//   - else after the anchor's last occurrence (the intake may cut at an
//     earlier copy of it, never at a later place);
//   - else after the last occurrence of the longest tail of the anchor that
//     begins at one of its line breaks and holds a line;
//   - else from the reading's first line break.
inline std::size_t RequiredFrom(const Place& place, std::string_view reading, std::size_t first) {
  if (place.anchor.empty()) return 0;
  if (place.from == first) return *place.end - first;
  if (const std::size_t after = AfterLast(reading, place.anchor); after != std::string_view::npos) return after;
  const std::string_view anchor = place.anchor;
  for (std::size_t at = anchor.find(kBreak, 1); at != std::string_view::npos; at = anchor.find(kBreak, at + 1)) {
    const std::string_view tail = anchor.substr(at);
    if (tail.size() < 2) break;
    if (const std::size_t after = AfterLast(reading, tail); after != std::string_view::npos) return after;
  }
  return 0;
}

// The lines of `reading` the intake must take: every line that begins with a
// line break at or after RequiredFrom and holds more than its line break (it
// runs to the next line break, or to the end of the reading); in a room read
// from its start, its very first line too when the reading does not begin
// with a line break.
inline std::vector<LineSpan> RequiredLines(const Place& place, std::string_view reading, std::size_t first) {
  std::vector<LineSpan> lines;
  const std::size_t from = RequiredFrom(place, reading, first);
  std::size_t begin = reading.find(kBreak, from);
  if (place.anchor.empty() && !reading.empty() && reading.front() != kBreak) begin = 0;
  while (begin != std::string_view::npos && begin < reading.size()) {
    const std::size_t next = reading.find(kBreak, begin + 1);
    const std::size_t end = next == std::string_view::npos ? reading.size() : next;
    if (end - begin >= 2) lines.push_back({first + begin, first + end});
    begin = next;
  }
  return lines;
}

}  // namespace qv::fuzz
