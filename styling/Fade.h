#pragma once
// The colour fade: every character of a piece of text gets its own colour tag,
// the colours moving in even steps from a start tag at the first character to
// an end tag at the last.
//
// The arithmetic runs on the fade's own scale: a channel written as two
// decimal digits counts as the decimal number it spells ("60" is 60), and a few
// doubled letters stand for values above 99 ("aa" 104 ... "ff" 129). The chat
// room reads the written pairs as hexadecimal; the steps are even on the
// decimal reading only.

#include <functional>
#include <string>
#include <string_view>

namespace qv {

// The two colours the system fades between.
inline constexpr char kTeal[] = "<font color=#006060>";
inline constexpr char kPurple[] = "<font color=#600060>";

// Length of one colour tag: "<font color=#" + six channel characters + ">".
inline constexpr std::size_t kColourTagLength = 20;

// One channel pair as read on the fade's scale.
struct ChannelReading {
  int value = 0;
  bool letterPair = false;  // "ff", "fe" (blue only), "ee" ... "aa"
  bool readable = false;    // a letter pair of the table or two decimal digits
};

// Reads the pair at `pair` (two characters). `blue` allows "fe".
ChannelReading ReadChannel(std::string_view pair, bool blue);

// Writes a channel value: 0 and below "00", 10..99 the two digits, 100..104
// "aa", 105..109 "bb", 110..114 "cc", 115..119 "dd", 120..124 "ee", from 125
// "ff". Values 1..9 are written "10" (the fade raises them before writing).
std::string WriteChannel(int value);

// Rounds to the nearest whole number, an exact half to the even neighbour.
long RoundHalfEven(double value);

// Appends, for every character of `text` in order, its colour tag and the
// character to `out`. `beforeEachChar` runs before each character (the system
// lets pending window events run there).
//
// Total on every input: an empty text appends nothing; a text of one character
// shows the end colour; a channel pair that cannot be read (wrong letters,
// upper case, a tag too short) counts as the digit pair "00".
void FadeText(std::string& out, std::string_view text, std::string_view startTag,
              std::string_view endTag, const std::function<void()>& beforeEachChar = {});

}  // namespace qv
