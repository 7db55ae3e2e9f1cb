// Windows-1252 to UTF-8 and back: every byte string comes back exactly, the
// UTF-8 made is well-formed, and UTF-8 that converts to Windows-1252 comes
// back exactly the other way round.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/Check.h"
#include "fuzz/support/ExactText.h"
#include "tools/practice/Cp1252.h"

namespace qv::fuzz {
namespace {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above 10FFFF.
bool WellFormedUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t cp = 0, least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07u, least = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::fuzz;
  using namespace qv::practice;
  const ExactText bytes(std::string_view(reinterpret_cast<const char*>(data), size));

  const std::string utf8 = Cp1252ToUtf8(bytes.View());
  QV_FUZZ_CHECK(WellFormedUtf8(utf8), "from \"" + Shown(bytes.View()) + "\" came \"" + Shown(utf8) + "\"");
  const ExactText exactUtf8(utf8);
  const auto back = Utf8ToCp1252(exactUtf8.View());
  QV_FUZZ_CHECK(back && *back == bytes.View(),
                "\"" + Shown(bytes.View()) + "\" came back as " + (back ? "\"" + Shown(*back) + "\"" : "nothing"));

  // The same bytes read as UTF-8: if they convert, they convert back to themselves.
  const auto asCp1252 = Utf8ToCp1252(bytes.View());
  if (asCp1252) {
    QV_FUZZ_CHECK(WellFormedUtf8(bytes.View()), "ill-formed UTF-8 \"" + Shown(bytes.View()) + "\" was converted");
    QV_FUZZ_CHECK(Cp1252ToUtf8(*asCp1252) == bytes.View(),
                  "UTF-8 \"" + Shown(bytes.View()) + "\" came back as \"" + Shown(Cp1252ToUtf8(*asCp1252)) + "\"");
  }
  return 0;
}
