#pragma once
// Time of day as the load and unload announcements show it.

#include <string>
#include <string_view>

namespace qv {

// The short time text: `longTime` without its last 6 characters, a blank, then
// its last 2 characters ("9:05:07 PM" gives "9:05 PM"). A text shorter than 6
// characters loses all of it to the cut, so only its last 2 characters remain
// behind the blank.
std::string ShortTimeText(std::string_view longTime);

// A time of day in the standard twelve-hour long time format: hours without a
// leading zero, minutes and seconds with two digits, a blank, "AM" or "PM"
// ("9:05:07 PM", "12:00:00 AM"). `secondsOfDay` is taken modulo one day.
std::string LongTimeText(long long secondsOfDay);

// Parses "H:MM:SS AM" / "H:MM:SS PM" (hours 1 to 12) into seconds of the day.
// False for anything else.
bool ParseLongTime(std::string_view text, long long& secondsOfDay);

}  // namespace qv
