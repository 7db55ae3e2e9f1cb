#pragma once
// Which queue entry, if any, one chat line gives: the intake's acceptance
// rules written out plainly, over the plain pattern match and upper case of
// fuzz/support/Reference.h.

#include <optional>
#include <string>
#include <string_view>

#include "fuzz/support/Reference.h"

namespace qv::fuzz {

enum class Queue { Send, List, Find, Status };

struct QueueEntry {
  Queue queue;
  std::string text;
};

struct IntakeRules {
  std::string trigger;   // the trigger word
  std::string banText;   // " " + banned names joined by ", " + ","
  std::size_t mailCount = 0;
};

// A line holds the speaker's name from `nameFrom` (1: after the line break that
// opens it; 0: a room's very first line, which has none) up to its first ":",
// then two separator characters, then the message.
inline std::optional<QueueEntry> AcceptedEntry(std::string_view line, const IntakeRules& rules,
                                               std::size_t nameFrom = 1) {
  const std::size_t colon = line.find(':');
  const std::size_t c = colon == std::string_view::npos ? 0 : colon + 1;  // counted from 1
  if (line.size() < c + 2) return std::nullopt;
  const std::string_view message = line.substr(c + 2);
  const std::string upper = ReferenceUpper(message);
  auto matches = [&](std::string_view tail) {
    return ReferenceMatch(upper, ReferenceUpper("/" + rules.trigger + std::string(tail)));
  };
  const bool list = matches(" send list");
  const bool status = matches(" send status");
  const bool send = !list && !status && matches(" send *");
  const bool find = !send && !list && matches(" find *");
  if (!send && !list && !find && !status) return std::nullopt;

  if (colon == std::string_view::npos || colon <= nameFrom) return std::nullopt;  // no one to answer
  const std::string name(line.substr(nameFrom, colon - nameFrom));
  const std::size_t head = rules.trigger.size() + 7;
  const std::string value(message.size() > head ? message.substr(head) : std::string_view());
  const bool banned = ReferenceMatch(rules.banText, "* " + name + ",*");

  if (send) {
    if (banned || value.empty() || value.size() > 4) return std::nullopt;
    std::size_t number = 0;
    for (char d : value) {
      if (d < '0' || d > '9') return std::nullopt;
      number = number * 10 + static_cast<std::size_t>(d - '0');
    }
    if (number < 1 || number > rules.mailCount) return std::nullopt;
    return QueueEntry{Queue::Send, "(" + name + ")," + "    Send " + value};
  }
  if (list) return banned ? std::nullopt : std::optional(QueueEntry{Queue::List, name});
  if (find) return banned ? std::nullopt : std::optional(QueueEntry{Queue::Find, "(" + name + ")," + "    Find " + value});
  return QueueEntry{Queue::Status, name};
}

}  // namespace qv::fuzz
