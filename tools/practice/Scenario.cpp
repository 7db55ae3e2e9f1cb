/*
 * Turns the scenario text into a Scenario, stopping at the first bad line. ParseScenario cuts the
 * text into lines and hands each to Parser::Line, which converts it to Windows-1252, handles
 * setting, clock, end and at itself and offers the rest to the client's directive parser. At goes
 * the other way for actions: the client's parser comes first, the operator's words after it.
 * Finish has to come last, since it checks what only the whole text can show.
 */
#include "tools/practice/Scenario.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "client/ClientConfig.h"
#include "console/TimeText.h"
#include "tools/practice/Cp1252.h"

namespace qv::practice {

namespace {

// A line's keyword and, if it has one, what follows the one blank after it.
struct Split {
  std::string_view keyword;
  std::string_view rest;
  // Set even if nothing follows the blank, so Bare refuses "cancel " but takes "cancel".
  bool hasRest = false;
};

// Cuts at the first blank only: "at 12.5 chat hi there" gives "at" and "12.5 chat hi there", and
// At cuts that rest again. A second blank in a row would begin the rest, so "at  5 cancel" has an
// empty time and fails.
Split SplitKeyword(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {line, {}, false};
  return {line.substr(0, blank), line.substr(blank + 1), true};
}

// Seconds: digits, optionally a point and more digits.
bool ParseSeconds(std::string_view text, double& seconds) {
  if (text.empty() || text.size() > 12) return false;
  bool point = false, digits = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
    } else {
      return false;
    }
  }
  if (!digits || text.front() == '.' || text.back() == '.') return false;
  // The checks above leave only digits with at most one inner point, so signs, exponents and
  // "inf", which strtod would take, never get here: "12.5" passes, ".5" and "5." do not.
  seconds = std::strtod(std::string(text).c_str(), nullptr);
  return std::isfinite(seconds);
}

bool ParseIndex(std::string_view text, int& index) {
  // Six digits reach at most 999999, so index cannot overflow; an empty text, as in "remove send",
  // is refused.
  if (text.empty() || text.size() > 6) return false;
  index = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + (c - '0');
  }
  return true;
}

template <class E, std::size_t N>
bool Lookup(std::string_view word, const std::pair<const char*, E> (&table)[N], E& out) {
  for (const auto& [name, value] : table)
    if (word == name) {
      out = value;
      return true;
    }
  return false;
}

constexpr std::pair<const char*, ClickArea> kAreas[] = {
    {"getlist", ClickArea::getlist}, {"start", ClickArea::start},       {"requests", ClickArea::requests},
    {"options", ClickArea::options}, {"exit", ClickArea::exit},         {"send", ClickArea::send},
    {"close", ClickArea::close},     {"minimize", ClickArea::minimize}, {"help", ClickArea::help},
    {"splash", ClickArea::splash}};
constexpr std::pair<const char*, MenuItem> kItems[] = {
    {"imon", MenuItem::imon},         {"imoff", MenuItem::imoff}, {"newmail", MenuItem::newmail},
    {"incoming", MenuItem::incoming}, {"trig", MenuItem::trig},   {"ad", MenuItem::ad}};
constexpr std::pair<const char*, QueueList> kLists[] = {
    {"send", QueueList::send}, {"list", QueueList::list}, {"find", QueueList::find}, {"ban", QueueList::ban}};

// `before` "word" `after`, for error messages.
std::string Words(std::string_view before, std::string_view word, std::string_view after) {
  std::string text(before);
  if (!text.empty()) text += ' ';
  text += '"';
  text += word;
  text += '"';
  if (!after.empty()) {
    text += ' ';
    text += after;
  }
  return text;
}

class Parser {
 public:
  Parser(Scenario& scenario, std::string& error) : s_(scenario), error_(error) {}

  bool Line(int number, std::string_view utf8) {
    number_ = number;
    const std::size_t first = utf8.find_first_not_of(' ');
    // Comments are passed over before the conversion, so they may hold characters that
    // Windows-1252 lacks.
    if (first == std::string_view::npos || utf8[first] == '#') return true;
    // The views below point into `converted`, so it has to live until Line returns; the setting
    // and an action's text are copied into strings.
    const auto converted = Utf8ToCp1252(utf8);
    if (!converted) return Fail("the line is not UTF-8 that Windows-1252 can write");
    const std::string_view line = *converted;
    const Split split = SplitKeyword(line);
    const std::string_view kw = split.keyword;
    if (kw == "at") return At(split);
    if (kw == "setting") {
      if (!Once(sawSetting_, kw)) return false;
      // A bare "setting" stores an empty text, which differs from no directive at all: World
      // writes only a setting that is present.
      s_.setting = std::string(split.rest);
      return true;
    }
    if (kw == "clock") {
      return Once(sawClock_, kw) &&
             (ParseLongTime(split.rest, s_.clockSeconds) || Fail("clock needs HH:MM:SS AM or PM, e.g. 9:05:07 PM"));
    }
    if (kw == "end") {
      return Once(sawEnd_, kw) && (ParseSeconds(split.rest, s_.end) || Fail("end needs SECONDS"));
    }
    std::string why;
    switch (ApplyClientDirective(line, s_.client, &why)) {
      case DirectiveResult::Applied: return true;
      case DirectiveResult::Bad: return Fail(why);
      case DirectiveResult::NotClient: break;
    }
    return Fail(Words("unknown directive", kw, ""));
  }

  bool Finish() {
    // With 0, Fail leaves out the line prefix, as no single line is at fault in the next two
    // checks.
    number_ = 0;
    if (!sawEnd_) return Fail("the scenario has no end directive");
    if (!s_.client.present && !s_.client.screenName.empty())
      return Fail("signon and noclient exclude each other");
    for (const Action& action : s_.actions) {
      // `end` may stand anywhere, so times can be compared only now; an action at exactly the end
      // passes.
      if (action.at > s_.end) {
        number_ = action.line;
        return Fail("the action comes after the end of the run");
      }
    }
    return true;
  }

 private:
  // Gives false in every case, so a check can be written as `test || Fail(...)`.
  bool Fail(const std::string& what) {
    error_ = number_ > 0 ? "line " + std::to_string(number_) + ": " + what : what;
    return false;
  }
  bool Once(bool& seen, std::string_view kw) {
    if (seen) return Fail(Words("", kw, "is given twice"));
    seen = true;
    return true;
  }
  bool Bare(const Split& split) {
    return !split.hasRest || Fail(Words("", split.keyword, "takes nothing after it"));
  }

  bool At(const Split& split) {
    const Split timeSplit = SplitKeyword(split.rest);
    Action action;
    action.line = number_;
    if (!split.hasRest || !ParseSeconds(timeSplit.keyword, action.at))
      return Fail("at needs SECONDS and an action");
    if (!timeSplit.hasRest) return Fail("at needs an action after its time");
    const Split act = SplitKeyword(timeSplit.rest);
    const std::string_view kw = act.keyword;
    using K = Action::Kind;
    std::string why;
    switch (ParseClientAction(timeSplit.rest, &action.client, &why)) {
      case ActionParse::Bad: return Fail(why);
      case ActionParse::Parsed:
        action.kind = K::Client;
        s_.actions.push_back(std::move(action));
        return true;
      case ActionParse::NotClient: break;
    }
    if (kw == "cancel") {
      if (!Bare(act)) return false;
      action.kind = K::Cancel;
    } else if (kw == "click") {
      action.kind = K::Click;
      if (!Lookup(act.rest, kAreas, action.area)) return Fail(Words("unknown click area", act.rest, ""));
    } else if (kw == "menu") {
      action.kind = K::Menu;
      if (!Lookup(act.rest, kItems, action.item)) return Fail(Words("unknown menu item", act.rest, ""));
    } else if (kw == "answer" || kw == "ban" || kw == "chat") {
      action.kind = kw == "answer" ? K::Answer : kw == "ban" ? K::Ban : K::Chat;
      // A bare word gives an empty text, and blanks inside or at the end are kept.
      action.text = std::string(act.rest);
    } else if (kw == "remove") {
      action.kind = K::Remove;
      const Split which = SplitKeyword(act.rest);
      // For "remove ban 2", `which` holds "ban" and "2", which means the third entry.
      if (!Lookup(which.keyword, kLists, action.list) || !ParseIndex(which.rest, action.index))
        return Fail("remove needs LIST INDEX: send, list, find or ban, and an index from 0");
    } else {
      return Fail(Words("unknown action", kw, ""));
    }
    s_.actions.push_back(std::move(action));
    return true;
  }

  Scenario& s_;
  std::string& error_;
  int number_ = 0;
  bool sawSetting_ = false, sawClock_ = false, sawEnd_ = false;
};

}  // namespace

bool ParseScenario(std::string_view text, Scenario& scenario, std::string& error) {
  scenario = Scenario{};
  Parser parser(scenario, error);
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t eol = text.find('\n', at);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(at, eol - at);
    // Lets files with CR LF line ends through; the CR would otherwise become part of the last
    // word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!parser.Line(++number, line)) return false;
    // A final line end adds no empty line: for "a\n" eol is 1, `at` becomes 2 and the loop stops.
    at = eol + 1;
  }
  return parser.Finish();
}

}  // namespace qv::practice
