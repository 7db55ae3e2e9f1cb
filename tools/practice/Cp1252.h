#pragma once
// Windows-1252 to UTF-8 and back, for the edges of the practice runner: the
// scenario (UTF-8) and the report (UTF-8) around the system's own
// Windows-1252 texts. All 256 byte values map; the five bytes that Windows-1252
// leaves undefined (81, 8D, 8F, 90, 9D) map to the code points of equal value.

#include <optional>
#include <string>
#include <string_view>

namespace qv::practice {

// The code point of one Windows-1252 byte.
char32_t Cp1252CodePoint(unsigned char byte);

std::string Cp1252ToUtf8(std::string_view text);

// Nothing if `utf8` is not well-formed UTF-8 or holds a character that
// Windows-1252 cannot write.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

}  // namespace qv::practice
