#include "driver/Text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qv {
namespace {

using Byte = unsigned char;

// Case tables of code page 1252, as CharUpperA and CharLowerA give them:
// ASCII letters, à-þ except ÷ against À-Þ except ×, and the four pairs that
// live in 0x80-0x9F or at 0xFF. ß and µ have no upper case here.
struct CaseTables {
  std::array<Byte, 256> upper{};
  std::array<Byte, 256> lower{};
};

constexpr CaseTables MakeCaseTables() {
  CaseTables t;
  for (int c = 0; c < 256; ++c) {
    t.upper[static_cast<std::size_t>(c)] = static_cast<Byte>(c);
    t.lower[static_cast<std::size_t>(c)] = static_cast<Byte>(c);
  }
  auto pair = [&t](int lowerCode, int upperCode) {
    t.upper[static_cast<std::size_t>(lowerCode)] = static_cast<Byte>(upperCode);
    t.lower[static_cast<std::size_t>(upperCode)] = static_cast<Byte>(lowerCode);
  };
  for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 0x20);
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) pair(c, c - 0x20);  // ÷ (F7) and × (D7) are no letters
  }
  pair(0x9A, 0x8A);  // š Š
  pair(0x9C, 0x8C);  // œ Œ
  pair(0x9E, 0x8E);  // ž Ž
  pair(0xFF, 0x9F);  // ÿ Ÿ
  return t;
}

constexpr CaseTables kCase = MakeCaseTables();

// One element of a compiled pattern: a run of characters (`*`) or a test of
// exactly one character.
struct Element {
  bool star = false;
  std::array<std::uint64_t, 4> accepts{};  // the accepted codes, one bit each

  void Accept(Byte c) { accepts[c >> 6] |= std::uint64_t{1} << (c & 63); }
  bool Accepts(Byte c) const { return (accepts[c >> 6] >> (c & 63)) & 1u; }
  void AcceptAll() { accepts.fill(~std::uint64_t{0}); }
  void Invert() {
    for (auto& word : accepts) word = ~word;
  }
};

// Reads the list of a `[list]` or `[!list]` that starts at `open` (the `[`).
// Gives the position after its `]`, or `open` when there is no `]` (the `[`
// then stands for itself). An empty `[]` matches the empty text and yields no
// element; `[!]` accepts any one character. A range runs by code; a range
// written backwards (`z-a`) accepts nothing. A `-` first or last is itself.
// `lastClose` is the position of the pattern's last `]` (npos if none), so a
// run of lone `[` costs no search each.
std::size_t ReadList(std::string_view pattern, std::size_t open, std::size_t lastClose,
                     std::vector<Element>& out) {
  if (lastClose == std::string_view::npos || lastClose <= open) return open;
  const std::size_t close = pattern.find(']', open + 1);
  std::string_view list = pattern.substr(open + 1, close - open - 1);
  bool negate = false;
  if (!list.empty() && list.front() == '!') {
    negate = true;
    list.remove_prefix(1);
  } else if (list.empty()) {
    return close + 1;
  }
  Element e;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Byte first = static_cast<Byte>(list[i]);
    if (i + 2 < list.size() && list[i + 1] == '-') {
      const Byte last = static_cast<Byte>(list[i + 2]);
      for (unsigned c = first; c <= last; ++c) e.Accept(static_cast<Byte>(c));
      i += 2;
    } else {
      e.Accept(first);
    }
  }
  if (negate) e.Invert();
  out.push_back(e);
  return close + 1;
}

std::vector<Element> Compile(std::string_view pattern) {
  std::vector<Element> elements;
  elements.reserve(pattern.size());
  const std::size_t lastClose = pattern.rfind(']');
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char p = pattern[i];
    if (p == '[') {
      const std::size_t next = ReadList(pattern, i, lastClose, elements);
      if (next != i) {
        i = next;
        continue;
      }
    }
    Element e;
    if (p == '*') {
      ++i;
      if (!elements.empty() && elements.back().star) continue;  // ** is *
      e.star = true;
      elements.push_back(e);
      continue;
    }
    if (p == '?') {
      e.AcceptAll();
    } else if (p == '#') {
      for (Byte c = '0'; c <= '9'; ++c) e.Accept(c);
    } else {
      e.Accept(static_cast<Byte>(p));
    }
    elements.push_back(e);
    ++i;
  }
  return elements;
}

}  // namespace

char UpperChar(char c) { return static_cast<char>(kCase.upper[static_cast<Byte>(c)]); }
char LowerChar(char c) { return static_cast<char>(kCase.lower[static_cast<Byte>(c)]); }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerChar(c);
  return out;
}

namespace {

// Every element but `*` takes exactly one character, so the match walks text
// and pattern together and, on a mismatch, goes back only to the latest `*`,
// letting it take one character more. A later `*` makes earlier ones final:
// whatever they could take is covered by the later one. So each `*` retries at
// most len(text) times over the elements after it: O(len(text) x len(pattern)).
// `Elements` offers size(), IsStar(i) and Accepts(i, code).
template <class Elements>
bool WalkMatch(std::string_view text, const Elements& elements) {
  const std::size_t count = elements.size();
  std::size_t t = 0;
  std::size_t e = 0;
  std::size_t starElement = count;  // none yet
  std::size_t starText = 0;
  while (t < text.size()) {
    if (e < count && elements.IsStar(e)) {
      starElement = e++;
      starText = t;
    } else if (e < count && elements.Accepts(e, static_cast<Byte>(text[t]))) {
      ++e;
      ++t;
    } else if (starElement != count) {
      e = starElement + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (e < count && elements.IsStar(e)) ++e;
  return e == count;
}

// A pattern without `[`: each character is one element, read in place.
struct PlainElements {
  std::string_view pattern;
  std::size_t size() const { return pattern.size(); }
  bool IsStar(std::size_t i) const { return pattern[i] == '*'; }
  bool Accepts(std::size_t i, Byte c) const {
    switch (pattern[i]) {
      case '?': return true;
      case '#': return c >= '0' && c <= '9';
      default: return static_cast<Byte>(pattern[i]) == c;
    }
  }
};

struct CompiledElements {
  std::vector<Element> elements;
  std::size_t size() const { return elements.size(); }
  bool IsStar(std::size_t i) const { return elements[i].star; }
  bool Accepts(std::size_t i, Byte c) const { return elements[i].Accepts(c); }
};

}  // namespace

bool PatternMatch(std::string_view text, std::string_view pattern) {
  if (pattern.find('[') == std::string_view::npos) return WalkMatch(text, PlainElements{pattern});
  return WalkMatch(text, CompiledElements{Compile(pattern)});
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

std::string EntryKey(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  std::string key(trimmed.size(), '\0');
  for (std::size_t i = 0; i < trimmed.size(); ++i) key[i] = LowerChar(trimmed[i]);
  return key;
}

}  // namespace qv
