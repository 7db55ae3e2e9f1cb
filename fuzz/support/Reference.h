#pragma once
// Plain restatements that the fuzz targets check the system against: the
// pattern match as a table over text and pattern positions, and the
// Windows-1252 upper case. Slow and simple on purpose.

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace qv::fuzz {

// Windows-1252 upper case: a-z, the accented small letters E0..FE except F7
// (÷), and š œ ž ÿ (9A 9C 9E FF) to Š Œ Ž Ÿ (8A 8C 8E 9F).
inline unsigned char ReferenceUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

inline std::string ReferenceUpper(std::string_view text) {
  std::string out;
  for (unsigned char c : text) out += static_cast<char>(ReferenceUpper(c));
  return out;
}

// One piece of a pattern: `*`, or a set of characters that takes one.
struct PatternPiece {
  bool star = false;
  std::bitset<256> set;
};

// `*` any run, `?` any one, `#` a digit, `[list]` / `[!list]` one of / not of
// the list (up to the first `]` after the `[`; `x-y` a range by code, empty
// when backwards; a `-` with nothing after it is itself); a `[` with no `]`
// anywhere after it is itself, and `[]` stands for nothing at all.
inline std::vector<PatternPiece> ReferencePieces(std::string_view pattern) {
  std::vector<PatternPiece> pieces;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const unsigned char p = static_cast<unsigned char>(pattern[i]);
    PatternPiece piece;
    const std::size_t close = p == '[' ? pattern.find(']', i + 1) : std::string_view::npos;
    if (close != std::string_view::npos) {
      std::string_view list = pattern.substr(i + 1, close - i - 1);
      i = close;
      if (list.empty()) continue;
      const bool negate = list[0] == '!';
      if (negate) list.remove_prefix(1);
      for (std::size_t k = 0; k < list.size(); ++k) {
        const unsigned char from = static_cast<unsigned char>(list[k]);
        if (k + 2 < list.size() && list[k + 1] == '-') {
          const unsigned char to = static_cast<unsigned char>(list[k + 2]);
          for (unsigned c = from; c <= to; ++c) piece.set.set(c);
          k += 2;
        } else {
          piece.set.set(from);
        }
      }
      if (negate) piece.set.flip();
    } else if (p == '*') {
      piece.star = true;
    } else if (p == '?') {
      piece.set.set();
    } else if (p == '#') {
      for (unsigned c = '0'; c <= '9'; ++c) piece.set.set(c);
    } else {
      piece.set.set(p);
    }
    pieces.push_back(piece);
  }
  return pieces;
}

// The whole text against the whole pattern, by a table of which text prefix
// matches which pattern prefix.
inline bool ReferenceMatch(std::string_view text, std::string_view pattern) {
  const std::vector<PatternPiece> pieces = ReferencePieces(pattern);
  // row[j]: the text read so far matches the first j pieces.
  std::vector<char> row(pieces.size() + 1, 0), next(pieces.size() + 1, 0);
  row[0] = 1;
  for (std::size_t j = 0; j < pieces.size() && pieces[j].star; ++j) row[j + 1] = 1;
  for (unsigned char c : text) {
    next[0] = 0;
    bool any = false;
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      if (pieces[j].star) {
        next[j + 1] = row[j + 1] || row[j] || next[j];
      } else {
        next[j + 1] = row[j] && pieces[j].set.test(c);
      }
      any = any || next[j + 1];
    }
    if (!any) return false;
    row.swap(next);
  }
  return row[pieces.size()] != 0;
}

}  // namespace qv::fuzz
