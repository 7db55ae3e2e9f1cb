/*
 * Formats, shortens and parses twelve-hour clock texts by position alone, without consulting the
 * system's locale settings.
 */
#include "console/TimeText.h"

#include <cstdio>

namespace qv {

std::string ShortTimeText(std::string_view longTime) {
  const std::size_t n = longTime.size();
  // The length guards keep the unsigned subtractions from wrapping: "9:05:07 PM" has 10
  // characters, so 4 are kept in front.
  std::string text(longTime.substr(0, n >= 6 ? n - 6 : 0));
  text += ' ';
  text += longTime.substr(n >= 2 ? n - 2 : 0);
  return text;
}

std::string LongTimeText(long long secondsOfDay) {
  constexpr long long kDay = 24 * 60 * 60;
  long long s = secondsOfDay % kDay;
  // The remainder keeps the sign of a negative input, so -1 becomes 86399, shown as "11:59:59 PM".
  if (s < 0) s += kDay;
  const int hour24 = static_cast<int>(s / 3600);
  const int minute = static_cast<int>(s / 60 % 60);
  const int second = static_cast<int>(s % 60);
  const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d %s", hour12, minute, second,
                hour24 < 12 ? "AM" : "PM");
  return text;
}

namespace {

// Stops at maxDigits, so a surplus digit is left for the caller's separator check to reject.
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t minDigits,
                std::size_t maxDigits, int& value) {
  std::size_t digits = 0;
  value = 0;
  while (at < text.size() && digits < maxDigits && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    ++at;
    ++digits;
  }
  return digits >= minDigits;
}

}  // namespace

bool ParseLongTime(std::string_view text, long long& secondsOfDay) {
  std::size_t at = 0;
  int hour = 0, minute = 0, second = 0;
  if (!ReadNumber(text, at, 1, 2, hour) || at >= text.size() || text[at++] != ':') return false;
  if (!ReadNumber(text, at, 2, 2, minute) || at >= text.size() || text[at++] != ':') return false;
  if (!ReadNumber(text, at, 2, 2, second)) return false;
  const std::string_view rest = text.substr(at);
  if (rest != " AM" && rest != " PM") return false;
  if (hour < 1 || hour > 12 || minute > 59 || second > 59) return false;
  // Hour 12 counts as 0 before the PM shift: 12 AM gives 0, 12 PM gives 12, 9 PM gives 21.
  const int hour24 = hour % 12 + (rest == " PM" ? 12 : 0);
  secondsOfDay = hour24 * 3600LL + minute * 60LL + second;
  return true;
}

}  // namespace qv
