/*
 * Cuts a text into thirds and appends each to one string through FadeText, the middle third with
 * the two colours swapped so that neighbouring waves meet.
 */
#include "styling/StyleChatLine.h"

#include "styling/Fade.h"

namespace qv {

Waves SplitIntoWaves(std::string_view text) {
  const std::size_t n = text.size();
  // n = 1 gives 0, so the only character falls to the third wave.
  const std::size_t t = (n + 1) / 3;
  return {text.substr(0, t), text.substr(t, t), text.substr(2 * t)};
}

std::string StyleChatLine(std::string_view text, const std::function<void()>& beforeEachChar) {
  std::string line = kStyledLinePrefix;
  line.reserve(line.size() + text.size() * (kColourTagLength + 1));
  const Waves waves = SplitIntoWaves(text);
  FadeText(line, waves.first, kTeal, kPurple, beforeEachChar);
  FadeText(line, waves.second, kPurple, kTeal, beforeEachChar);
  FadeText(line, waves.third, kTeal, kPurple, beforeEachChar);
  return line;
}

}  // namespace qv
