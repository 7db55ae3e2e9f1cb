// The colour fade and the styled chat line on every text and every pair of
// colour tags: each character comes out as one 20-character colour tag and
// itself, in order, so the length is 21 per character (plus the 29-character
// prefix of a styled line); the channels are written from the fade's alphabet;
// each part starts and ends on its colours; and the text, the announcement
// frame included, comes through byte for byte.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/Check.h"
#include "styling/Fade.h"
#include "styling/Phrases.h"
#include "styling/StyleChatLine.h"

namespace qv::fuzz {
namespace {

constexpr std::string_view kTagOpen = "<font color=#";
constexpr std::size_t kPerChar = 21;
constexpr std::string_view kTealValue = "006060";
constexpr std::string_view kPurpleValue = "600060";

// The checks below look at every byte a fade writes, so they compare bytes
// themselves: a memcmp there costs more, through the fuzzer's hook on it, than
// the fade does.
bool Same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// 00, aa .. ff, fe in the blue channel, or a digit pair from 10 to 99.
bool Writable(std::string_view pair, bool blue) {
  if (pair.size() != 2) return false;
  const char hi = pair[0], lo = pair[1];
  if (hi == lo && (hi == '0' || (hi >= 'a' && hi <= 'f'))) return true;
  if (blue && hi == 'f' && lo == 'e') return true;
  return hi >= '1' && hi <= '9' && lo >= '0' && lo <= '9';
}

bool DigitPair(std::string_view pair) {
  return pair.size() == 2 && pair[0] >= '0' && pair[0] <= '9' && pair[1] >= '0' && pair[1] <= '9';
}

// The six channel characters of the tag of character `i` of faded output.
std::string_view ColourOf(std::string_view faded, std::size_t i) {
  return faded.substr(i * kPerChar + kTagOpen.size(), 6);
}

// What a fade appended for `text`: a tag and the character, for each one, with
// channels from the writing table, except that the last character carries a
// digit-pair end exactly as the end tag has it.
template <class What>
void CheckFaded(std::string_view faded, std::string_view text, std::string_view endTag, const What& what) {
  QV_FUZZ_CHECK(faded.size() == kPerChar * text.size(),
                what() + ": " + std::to_string(faded.size()) + " characters for " + std::to_string(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view piece = faded.substr(i * kPerChar, kPerChar);
    auto where = [&] { return what() + ", character " + std::to_string(i) + ": \"" + Shown(piece) + "\""; };
    QV_FUZZ_CHECK(Same(piece.substr(0, kTagOpen.size()), kTagOpen) && piece[19] == '>', where());
    QV_FUZZ_CHECK(piece[20] == text[i], where());
    const std::string_view colour = ColourOf(faded, i);
    QV_FUZZ_CHECK(!Same(colour, "ffffff"), where());
    for (std::size_t c = 0; c < 3; ++c) {
      const std::string_view pair = colour.substr(2 * c, 2);
      const bool lastWithDigitEnd =
          i + 1 == text.size() && endTag.size() >= 15 + 2 * c && DigitPair(endTag.substr(13 + 2 * c, 2)) &&
          Same(pair, endTag.substr(13 + 2 * c, 2));
      QV_FUZZ_CHECK(Writable(pair, c == 2) || lastWithDigitEnd, where());
    }
  }
}

// A colour tag from the input: one of the system's two, or one made of
// channel pairs that are readable, unreadable or odd, or any text at all.
std::string Tag(FuzzedDataProvider& input) {
  static constexpr const char* kPairs[] = {"00", "06", "09", "10", "30", "60", "99", "aa", "bb", "cc",
                                           "dd", "ee", "fe", "ff", "FF", "3f", "f",  "",   "-1", "5"};
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return kTeal;
    case 1: return kPurple;
    case 2: {
      std::string tag(kTagOpen);
      for (int c = 0; c < 3; ++c) tag += kPairs[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kPairs) - 1)];
      return tag + ">";
    }
    default: return input.ConsumeRandomLengthString(24);
  }
}

void FuzzFade(FuzzedDataProvider& input) {
  const std::string start = Tag(input);
  const std::string end = Tag(input);
  const std::string before = input.ConsumeRandomLengthString(8);
  const std::string text = input.ConsumeRemainingBytesAsString();
  std::string out = before;
  std::size_t calls = 0;
  FadeText(out, text, start, end, [&calls] { ++calls; });
  auto what = [&] {
    return "fade from \"" + Shown(start) + "\" to \"" + Shown(end) + "\" of " + std::to_string(text.size());
  };
  QV_FUZZ_CHECK(out.compare(0, before.size(), before) == 0, what() + ": what stood before changed");
  QV_FUZZ_CHECK(calls == text.size(), what() + ": " + std::to_string(calls) + " pauses");
  CheckFaded(std::string_view(out).substr(before.size()), text, end, what);
  if (text.size() >= 2 && start == kTeal && end == kPurple) {
    const std::string_view faded = std::string_view(out).substr(before.size());
    QV_FUZZ_CHECK(ColourOf(faded, 0) == kTealValue && ColourOf(faded, text.size() - 1) == kPurpleValue, what());
  }
}

// Lengths of the three parts: a third of n rounded, twice, and the rest.
struct Thirds {
  std::size_t first, second, third;
};
Thirds ThirdsOf(std::size_t n) {
  const std::size_t t = n / 3 + (n % 3 == 2 ? 1 : 0);
  return {t, t, n - 2 * t};
}

void FuzzStyledLine(FuzzedDataProvider& input) {
  const std::size_t blanks = input.ConsumeIntegralInRange(0, 6);
  const bool framed = input.ConsumeBool();
  const bool closed = input.ConsumeBool();
  std::string text(blanks, ' ');
  if (framed) text += phrases::kFrameOpen;
  text += input.ConsumeRemainingBytesAsString();
  if (framed && closed) text += phrases::kFrameClose;

  std::size_t calls = 0;
  const std::string line = StyleChatLine(text, [&calls] { ++calls; });
  auto what = [&] { return "styled line of \"" + Shown(text) + "\""; };
  const std::string_view prefix = kStyledLinePrefix;
  QV_FUZZ_CHECK(line.size() == prefix.size() + kPerChar * text.size(),
                what() + ": " + std::to_string(line.size()) + " characters");
  QV_FUZZ_CHECK(line.compare(0, prefix.size(), prefix) == 0, what() + ": prefix");
  QV_FUZZ_CHECK(calls == text.size(), what() + ": " + std::to_string(calls) + " pauses");
  const std::string_view faded = std::string_view(line).substr(prefix.size());
  CheckFaded(faded, text, {}, what);

  // Each part of two or more characters runs from its start colour to its end
  // colour; a part of one character shows its end colour.
  const Thirds parts = ThirdsOf(text.size());
  const std::size_t lengths[3] = {parts.first, parts.second, parts.third};
  std::size_t at = 0;
  for (int p = 0; p < 3; ++p) {
    const std::string_view from = p == 1 ? kPurpleValue : kTealValue;
    const std::string_view to = p == 1 ? kTealValue : kPurpleValue;
    const std::size_t length = lengths[p];
    auto part = [&] { return what() + ", part " + std::to_string(p + 1); };
    if (length >= 2) QV_FUZZ_CHECK(ColourOf(faded, at) == from, part() + " starts on \"" + std::string(ColourOf(faded, at)) + "\"");
    if (length >= 1) {
      const std::string_view last = ColourOf(faded, at + length - 1);
      QV_FUZZ_CHECK(last == to, part() + " ends on \"" + std::string(last) + "\"");
    }
    at += length;
  }
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    qv::fuzz::FuzzStyledLine(input);
  } else {
    qv::fuzz::FuzzFade(input);
  }
  return 0;
}
