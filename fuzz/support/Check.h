#pragma once
// The one way a fuzz target reports a broken invariant: it prints what broke
// and aborts, so libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qv::fuzz {

// Printable form of a Windows-1252 text: bytes outside 32..126 as \xHH.
inline std::string Shown(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

[[noreturn]] inline void Broken(const char* file, int line, const char* what, const std::string& detail) {
  std::fprintf(stderr, "\n%s:%d: invariant broken: %s\n%s\n", file, line, what, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace qv::fuzz

// Aborts with `detail` (a std::string expression, built only on failure)
// unless `condition` holds.
#define QV_FUZZ_CHECK(condition, detail)                                             \
  do {                                                                               \
    if (!(condition)) ::qv::fuzz::Broken(__FILE__, __LINE__, #condition, (detail)); \
  } while (0)
