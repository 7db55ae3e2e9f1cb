/*
 * Converts text through single code points in both directions, with one table for the bytes 80 to
 * 9F serving both. Towards UTF-8 every byte has a result, so that direction cannot reject its
 * input. The way back decodes strictly and gives up on the first bad sequence or unmappable
 * character, never returning a partial string.
 */
#include "tools/practice/Cp1252.h"

namespace qv::practice {

namespace {

// Code points of the bytes 80 to 9F; the rest map to themselves.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough, as no code point in the table exceeds FFFF. 20AC, for example, becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points 80 to 9F are not taken as bytes directly but must be found in the table: 81 is
// there, 80 is not and gives nothing. 2122 sits at index 25, so it gives byte 99.
std::optional<unsigned char> ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

}  // namespace

char32_t Cp1252CodePoint(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(std::string_view text) {
  // Sized exactly up front: a long run's report holds hundreds of thousands
  // of these, and a string grown past its first guess keeps twice its size.
  std::size_t size = 0;
  for (char c : text) {
    // Where char is signed, a byte from 80 up would be negative without the cast and miss the
    // table.
    const char32_t cp = Cp1252CodePoint(static_cast<unsigned char>(c));
    // These limits must match the branches of AppendUtf8, or the reserved size is wrong.
    size += cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
  }
  std::string out;
  out.reserve(size);
  for (char c : text) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    // Leads C0 and C1 are refused because they could only start overlong forms of ASCII.
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
    } else {
      return std::nullopt;  // 4-byte characters lie outside Windows-1252 anyway
    }
    // Checked before the continuation bytes are read: E2 82 at the end of the text gives 0 + 2 >=
    // 2 and is refused.
    if (extra > 0 && i + static_cast<std::size_t>(extra) >= utf8.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Refuses overlong three-byte forms, such as E0 80 80, and surrogates.
    if ((extra == 2 && cp < 0x800) || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    const auto byte = ByteOf(cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += 1 + static_cast<std::size_t>(extra);
  }
  return out;
}

}  // namespace qv::practice
