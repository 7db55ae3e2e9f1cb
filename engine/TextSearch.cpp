#include "engine/TextSearch.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qv {
namespace {

// Knuth-Morris-Pratt from `from` on: one look at each character of the hay.
std::size_t KnuthMorrisPratt(std::string_view hay, std::string_view needle, std::size_t from) {
  std::vector<std::size_t> border(needle.size(), 0);
  for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
    while (k > 0 && needle[i] != needle[k]) k = border[k - 1];
    if (needle[i] == needle[k]) ++k;
    border[i] = k;
  }
  for (std::size_t i = from, k = 0; i < hay.size(); ++i) {
    while (k > 0 && hay[i] != needle[k]) k = border[k - 1];
    if (hay[i] == needle[k]) ++k;
    if (k == needle.size()) return i + 1 - needle.size();
  }
  return std::string_view::npos;
}

// The place in `needle` of the character that occurs least often in it (the
// first of them): a character rare in the needle is most likely rare in the
// transcript it was cut from, so few places of the hay hold it.
// Only the needle's first kSample characters are counted: enough to tell the
// rare from the common, and cheap for a long needle.
constexpr std::size_t kSample = 96;

std::size_t RarestPlace(std::string_view needle) {
  const std::string_view sample = needle.substr(0, kSample);
  std::array<std::uint8_t, 256> count{};
  for (char c : sample) ++count[static_cast<unsigned char>(c)];
  std::size_t best = 0;
  std::uint8_t fewest = count[static_cast<unsigned char>(sample[0])];
  for (std::size_t i = 1; i < sample.size(); ++i) {
    const std::uint8_t n = count[static_cast<unsigned char>(sample[i])];
    if (n < fewest) {
      fewest = n;
      best = i;
    }
  }
  return best;
}

}  // namespace

// The hay is scanned with memchr for the needle's rarest character, and only
// where it stands is the needle compared. Each full comparison is charged the
// needle's length; once the charges pass twice the hay's length the search
// goes on by Knuth-Morris-Pratt, so a hay full of near misses costs linear
// time too.
std::size_t FindFirst(std::string_view hay, std::string_view needle) {
  const std::size_t m = needle.size();
  if (m == 0) return 0;
  if (m > hay.size()) return std::string_view::npos;
  const std::size_t rare = RarestPlace(needle);
  const char key = needle[rare];
  const char last = needle[m - 1];
  const std::size_t lastStart = hay.size() - m;  // the last place the needle can begin
  const std::size_t budget = 2 * hay.size();
  std::size_t charged = 0;
  std::size_t start = 0;  // the first place the needle may still begin
  while (start <= lastStart) {
    const void* hit = std::memchr(hay.data() + start + rare, key, lastStart - start + 1);
    if (hit == nullptr) return std::string_view::npos;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) - rare;
    if (hay[at] == needle[0] && hay[at + m - 1] == last) {
      if (std::memcmp(hay.data() + at, needle.data(), m) == 0) return at;
      charged += m;
      if (charged > budget) return KnuthMorrisPratt(hay, needle, at + 1);
    }
    start = at + 1;
  }
  return std::string_view::npos;
}

namespace {

// Knuth-Morris-Pratt from the end backwards: the needle read from its last
// character against the hay read from its last, so the first match met is the
// last occurrence.
std::size_t KnuthMorrisPrattLast(std::string_view hay, std::string_view needle) {
  const std::size_t m = needle.size();
  const std::size_t n = hay.size();
  auto backNeedle = [&](std::size_t i) { return needle[m - 1 - i]; };
  std::vector<std::size_t> border(m, 0);
  for (std::size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && backNeedle(i) != backNeedle(k)) k = border[k - 1];
    if (backNeedle(i) == backNeedle(k)) ++k;
    border[i] = k;
  }
  for (std::size_t j = 0, k = 0; j < n; ++j) {
    const char c = hay[n - 1 - j];
    while (k > 0 && c != backNeedle(k)) k = border[k - 1];
    if (c == backNeedle(k)) ++k;
    if (k == m) return n - 1 - j;
  }
  return std::string_view::npos;
}

}  // namespace

// The places where the needle may begin are taken in blocks from the end of
// the hay. Within a block memchr jumps from front to back between the places
// of the needle's rarest character, and the last full match wins: the first
// block, from the end, that holds a match holds the last occurrence. Every
// full comparison is charged as in FindFirst; once the charges pass twice the
// hay's length, the rest is searched backwards by Knuth-Morris-Pratt.
std::size_t FindLast(std::string_view hay, std::string_view needle) {
  constexpr std::size_t kBlock = 4096;
  const std::size_t m = needle.size();
  const std::size_t n = hay.size();
  if (m == 0) return n;
  if (m > n) return std::string_view::npos;
  const std::size_t rare = RarestPlace(needle);
  const char key = needle[rare];
  const char last = needle[m - 1];
  const std::size_t budget = 2 * n;
  std::size_t charged = 0;
  std::size_t end = n - m + 1;  // the places left to look at lie before this one
  while (end > 0) {
    const std::size_t begin = end > kBlock ? end - kBlock : 0;
    std::size_t found = std::string_view::npos;
    for (std::size_t start = begin; start < end;) {
      const void* hit = std::memchr(hay.data() + start + rare, key, end - start);
      if (hit == nullptr) break;
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) - rare;
      if (hay[at] == needle[0] && hay[at + m - 1] == last) {
        charged += m;
        if (charged > budget) return KnuthMorrisPrattLast(hay.substr(0, end - 1 + m), needle);
        if (std::memcmp(hay.data() + at, needle.data(), m) == 0) found = at;
      }
      start = at + 1;
    }
    if (found != std::string_view::npos) return found;
    end = begin;
  }
  return std::string_view::npos;
}

}  // namespace qv
