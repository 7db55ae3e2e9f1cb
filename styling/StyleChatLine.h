#pragma once
// The styled chat line: a plain line in bold "Arial Narrow", every character in
// its own colour, the colours running in three waves (teal to purple, purple
// to teal, teal to purple) over the thirds of the text.

#include <functional>
#include <string>
#include <string_view>

namespace qv {

// "<b><font face=\"Arial Narrow\">", 29 characters.
inline constexpr char kStyledLinePrefix[] = "<b><font face=\"Arial Narrow\">";

// Splits `text` into its three waves: t = n / 3 rounded (n = 3k gives k,
// 3k + 1 gives k, 3k + 2 gives k + 1); the parts are characters [0, t),
// [t, 2t) and the last n - 2t.
struct Waves {
  std::string_view first, second, third;
};
Waves SplitIntoWaves(std::string_view text);

// The styled line for `text`, built locally and returned whole: the prefix,
// then a 20-character colour tag before every character. Always
// 29 + 21 * n characters long. `beforeEachChar` runs before each character.
//
// Total on every input. Texts shorter than 6 characters give parts of fewer
// than 2 characters: a part of one character shows its fade's end colour and
// an empty part adds nothing (so the empty text gives the prefix alone).
std::string StyleChatLine(std::string_view text, const std::function<void()>& beforeEachChar = {});

}  // namespace qv
