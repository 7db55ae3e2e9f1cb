#include "styling/Fade.h"

#include <array>
#include <cmath>

namespace qv {

namespace {

struct LetterPair {
  const char* pair;
  int value;
};

// First matching row wins; "fe" is read in the blue channel only.
constexpr std::array<LetterPair, 6> kLetterPairs{{
    {"ff", 129}, {"ee", 124}, {"dd", 119}, {"cc", 114}, {"bb", 109}, {"aa", 104}}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the first channel pair in a colour tag ("<font color=#" is 13).
constexpr std::size_t kFirstChannel = 13;

// The channel pair `index` (0 red, 1 green, 2 blue) of `tag`; empty when the
// tag is too short to hold it.
std::string_view ChannelPair(std::string_view tag, int index) {
  const std::size_t at = kFirstChannel + 2 * static_cast<std::size_t>(index);
  if (tag.size() < at + 2) return {};
  return tag.substr(at, 2);
}

struct Channel {
  ChannelReading start;
  ChannelReading end;
  std::array<char, 2> endPair{};  // the end pair as it is written on the last character
  double step = 0;
  double v = 0;
};

}  // namespace

ChannelReading ReadChannel(std::string_view pair, bool blue) {
  if (pair.size() != 2) return {};
  for (const LetterPair& row : kLetterPairs) {
    if (pair == row.pair) return {row.value, true, true};
  }
  if (blue && pair == "fe") return {129, true, true};
  if (IsDigit(pair[0]) && IsDigit(pair[1])) {
    return {(pair[0] - '0') * 10 + (pair[1] - '0'), false, true};
  }
  return {};
}

namespace {

using Pair = std::array<char, 2>;

Pair ChannelChars(long value) {
  if (value <= 0) return {'0', '0'};
  if (value < 10) return {'1', '0'};
  if (value < 100) return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  if (value <= 104) return {'a', 'a'};
  if (value <= 109) return {'b', 'b'};
  if (value <= 114) return {'c', 'c'};
  if (value <= 119) return {'d', 'd'};
  if (value <= 124) return {'e', 'e'};
  return {'f', 'f'};
}

}  // namespace

std::string WriteChannel(int value) {
  const Pair pair = ChannelChars(value);
  return {pair[0], pair[1]};
}

long RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  long whole = static_cast<long>(below);
  if (fraction > 0.5) return whole + 1;
  if (fraction < 0.5) return whole;
  return (whole % 2 == 0) ? whole : whole + 1;
}

void FadeText(std::string& out, std::string_view text, std::string_view startTag,
              std::string_view endTag, const std::function<void()>& beforeEachChar) {
  const std::size_t n = text.size();
  if (n == 0) return;

  std::array<Channel, 3> channels;
  for (int c = 0; c < 3; ++c) {
    Channel& ch = channels[static_cast<std::size_t>(c)];
    const bool blue = c == 2;
    ch.start = ReadChannel(ChannelPair(startTag, c), blue);
    ch.end = ReadChannel(ChannelPair(endTag, c), blue);
    // A digit-pair end is written as it stands ("06" stays "06"); a letter-pair
    // end by its value; an unreadable end as "00".
    if (!ch.end.readable) {
      ch.endPair = {'0', '0'};
    } else if (ch.end.letterPair) {
      ch.endPair = ChannelChars(ch.end.value);
    } else {
      const std::string_view pair = ChannelPair(endTag, c);
      ch.endPair = {pair[0], pair[1]};
    }
    // One character has no steps: it shows the end colour.
    ch.step = n > 1 ? static_cast<double>(ch.end.value - ch.start.value) / static_cast<double>(n - 1)
                    : 0.0;
    ch.v = ch.start.value - ch.step;
  }

  // One tag, its channel characters rewritten for every character.
  char tag[kColourTagLength + 1] = "<font color=#000000>";
  constexpr std::size_t kChannelsAt = 13;

  out.reserve(out.size() + n * (kColourTagLength + 1));
  for (std::size_t k = 1; k <= n; ++k) {
    if (beforeEachChar) beforeEachChar();
    std::array<Pair, 3> written;
    for (std::size_t c = 0; c < 3; ++c) {
      Channel& ch = channels[c];
      long v = RoundHalfEven(ch.v + ch.step);
      if (ch.end.letterPair && v > ch.end.value) v = ch.end.value;
      // A channel never falls below 0: it is written "00" and goes on from 0.
      if (v < 0) v = 0;
      if (v > 0 && v < 10) v = 10;
      ch.v = static_cast<double>(v);
      written[c] = (k == n) ? ch.endPair : ChannelChars(v);
    }
    const Pair ff{'f', 'f'};
    if (written[0] == ff && written[1] == ff && written[2] == ff) written[2] = {'f', 'e'};
    for (std::size_t c = 0; c < 3; ++c) {
      tag[kChannelsAt + 2 * c] = written[c][0];
      tag[kChannelsAt + 2 * c + 1] = written[c][1];
    }
    out.append(tag, kColourTagLength);
    out += text[k - 1];
  }
}

}  // namespace qv
