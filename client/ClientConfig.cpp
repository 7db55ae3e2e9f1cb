/*
 * Reads directive lines into a ClientConfig and holds the parsers for seconds and for "NAME:
 * MESSAGE" that the client actions use too. ApplyClientDirective splits a line into keyword and
 * text, then tests the keyword against one group after another. Arguments are checked before the
 * configuration is touched, so a Bad line leaves it as it was. Repeated lines replace single
 * settings but append mails and refused names in the order given.
 */
#include "client/ClientConfig.h"

#include <cstdlib>

namespace qv {

namespace {

// Keyword and text of a line: the text is everything after the first blank.
void SplitKeyword(std::string_view line, std::string_view* keyword, std::string_view* text, bool* hasText) {
  // "newmail " gives hasText true with an empty text, "newmail" gives hasText false; callers rely
  // on that difference.
  const auto blank = line.find(' ');
  *hasText = blank != std::string_view::npos;
  *keyword = line.substr(0, blank);
  *text = *hasText ? line.substr(blank + 1) : std::string_view();
}

}  // namespace

bool ParseClientSeconds(std::string_view text, double* out) {
  if (text.empty() || text.size() > 32) return false;
  // Letting through only digits and dots keeps out forms strtod would accept: signs, exponents,
  // hex, "inf", "nan" and leading blanks.
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  }
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The end check catches what the filter lets pass: for "1.2.3" strtod stops after "1.2", and for
  // "." it converts nothing. 3600 itself is still valid.
  if (end != s.c_str() + s.size() || !(v >= 0) || v > 3600) return false;
  *out = v;
  return true;
}

namespace {

bool ParseCount(std::string_view text, int* out) {
  // At most six digits keeps the result at 999999 or below, so the sum cannot overflow an int.
  if (text.empty() || text.size() > 6) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *out = n;
  return true;
}

bool ParseOnOff(std::string_view text, bool* out) {
  if (text != "on" && text != "off") return false;
  *out = text == "on";
  return true;
}

}  // namespace

DirectiveResult ApplyClientDirective(std::string_view line, ClientConfig& config, std::string* error) {
  std::string_view keyword, text;
  bool hasText = false;
  SplitKeyword(line, &keyword, &text, &hasText);
  auto bad = [&](const char* why) {
    if (error) *error = std::string(keyword) + ": " + why;
    return DirectiveResult::Bad;
  };
  // For names that must not be empty; a keyword followed by just a blank fails here.
  auto needText = [&] { return hasText && !text.empty(); };

  if (keyword == "noclient" || keyword == "confirm") {
    if (hasText) return bad("takes no argument");
    if (keyword == "noclient") {
      config.present = false;
    } else {
      config.confirm = true;
    }
    return DirectiveResult::Applied;
  }
  if (keyword == "signon") {
    if (!needText()) return bad("needs a screen name");
    config.screenName = std::string(text);
    return DirectiveResult::Applied;
  }
  if (keyword == "newmail" || keyword == "flashmail") {
    // Tests hasText alone, so a line ending right after the blank adds a mail with an empty
    // subject.
    if (!hasText) return bad("needs a subject");
    MailEntry entry;
    entry.subject = std::string(text);
    (keyword == "newmail" ? config.newMail : config.flashMail).push_back(entry);
    return DirectiveResult::Applied;
  }
  if (keyword == "refuse") {
    if (!needText()) return bad("needs a screen name");
    config.refused.emplace_back(text);
    return DirectiveResult::Applied;
  }
  if (keyword == "delay" || keyword == "pace") {
    double seconds = 0;
    if (!hasText || !ParseClientSeconds(text, &seconds)) return bad("needs seconds (0 to 3600)");
    (keyword == "delay" ? config.delay : config.pace) = seconds;
    return DirectiveResult::Applied;
  }
  if (keyword == "chatlimit") {
    std::string_view count, seconds;
    bool hasSeconds = false;
    // The text is split a second time: "chatlimit 5 10" gives count "5" and seconds "10", that is
    // 5 lines in 10 seconds. A third word would stay in the seconds and fail there, because a
    // blank is no digit.
    SplitKeyword(text, &count, &seconds, &hasSeconds);
    int lines = 0;
    double window = 0;
    // ParseCount and ParseClientSeconds both accept 0, so the lower limits are tested here.
    if (!hasText || !hasSeconds || !ParseCount(count, &lines) || lines < 1 || !ParseClientSeconds(seconds, &window) ||
        !(window > 0))
      return bad("needs N SECONDS: a number of lines from 1 and seconds above 0");
    config.chatLimitLines = lines;
    config.chatLimitSeconds = window;
    return DirectiveResult::Applied;
  }
  if (keyword == "clicks") {
    if (text != "separate" && text != "merged") return bad("needs separate or merged");
    config.mergeEarlyClicks = text == "merged";
    return DirectiveResult::Applied;
  }
  if (keyword == "prefs") {
    std::string_view first, second;
    bool hasSecond = false;
    SplitKeyword(text, &first, &second, &hasSecond);
    bool one = false, two = false;
    // Both states are parsed into locals first, so "prefs on maybe" changes neither preference.
    if (!hasText || !hasSecond || !ParseOnOff(first, &one) || !ParseOnOff(second, &two))
      return bad("needs two states, each on or off");
    config.prefFirst = one;
    config.prefSecond = two;
    return DirectiveResult::Applied;
  }
  return DirectiveResult::NotClient;
}

bool SplitSayAction(std::string_view text, std::string* name, std::string* message) {
  // The first colon followed by a blank divides the text: "Joe: re: hi" gives the name "Joe" and
  // the message "re: hi". An empty name is refused, an empty message is not.
  const auto colon = text.find(": ");
  if (colon == std::string_view::npos || colon == 0) return false;
  *name = std::string(text.substr(0, colon));
  *message = std::string(text.substr(colon + 2));
  return true;
}

}  // namespace qv
