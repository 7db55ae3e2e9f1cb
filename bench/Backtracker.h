#pragma once
// The baseline matcher of the benchmarks: the plain recursive backtracking
// match of the same pattern language (`*`, `?`, `#`, `[list]`, `[!list]`,
// whole text), as it is usually first written. A `*` tries every split of the
// rest of the text, so hostile patterns take exponential time; every match
// therefore runs under a time cap and gives up when it is spent. The clock is
// first read after some thousand steps, so short matches never pay for it.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace qv::bench {

class Backtracker {
 public:
  explicit Backtracker(std::chrono::steady_clock::duration cap) : cap_(cap) {}

  // The match, or nothing when the cap was spent first.
  std::optional<bool> Match(std::string_view text, std::string_view pattern) {
    gaveUp_ = false;
    steps_ = 0;
    started_.reset();
    const bool matched = Walk(text, pattern);
    if (gaveUp_) return std::nullopt;
    return matched;
  }

 private:
  // One character against the list that starts after `[` (the `]` included
  // in `list`); gives whether it matched and the rest of the pattern. A `[`
  // without its `]` is a plain `[`.
  static bool ListAccepts(unsigned char c, std::string_view list, std::size_t& used) {
    const std::size_t close = list.find(']');
    if (close == std::string_view::npos) {
      used = 0;
      return c == '[';
    }
    used = close + 1;
    std::string_view body = list.substr(0, close);
    const bool negate = !body.empty() && body.front() == '!';
    if (negate) body.remove_prefix(1);
    bool in = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
      const auto first = static_cast<unsigned char>(body[i]);
      if (i + 2 < body.size() && body[i + 1] == '-') {
        in = in || (c >= first && c <= static_cast<unsigned char>(body[i + 2]));
        i += 2;
      } else {
        in = in || c == first;
      }
    }
    return in != negate;
  }

  bool OutOfTime() {
    if ((++steps_ & 0xFFF) != 0) return gaveUp_;
    const auto now = std::chrono::steady_clock::now();
    if (!started_) started_ = now;
    if (now - *started_ >= cap_) gaveUp_ = true;
    return gaveUp_;
  }

  bool Walk(std::string_view text, std::string_view pattern) {
    if (OutOfTime()) return false;
    if (pattern.empty()) return text.empty();
    const char p = pattern.front();
    if (p == '*') {
      for (std::size_t skip = 0; skip <= text.size(); ++skip) {
        if (Walk(text.substr(skip), pattern.substr(1))) return true;
        if (gaveUp_) return false;
      }
      return false;
    }
    if (p == '[' && pattern.size() > 1 && pattern[1] == ']') return Walk(text, pattern.substr(2));
    if (text.empty()) return false;
    const auto c = static_cast<unsigned char>(text.front());
    std::size_t used = 1;
    bool accepted;
    if (p == '?') {
      accepted = true;
    } else if (p == '#') {
      accepted = c >= '0' && c <= '9';
    } else if (p == '[') {
      std::size_t listUsed = 0;
      accepted = ListAccepts(c, pattern.substr(1), listUsed);
      used += listUsed;
    } else {
      accepted = c == static_cast<unsigned char>(p);
    }
    return accepted && Walk(text.substr(1), pattern.substr(used));
  }

  std::chrono::steady_clock::duration cap_;
  std::optional<std::chrono::steady_clock::time_point> started_;
  std::size_t steps_ = 0;
  bool gaveUp_ = false;
};

}  // namespace qv::bench
