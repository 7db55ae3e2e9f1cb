/*
 * Reads a window's text into a buffer with one extra place for the closing NUL, which the final
 * resize drops.
 */
#include "windows/WindowText.h"

namespace qv {

std::string WindowText(HWND window) {
  if (!window) return {};
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

}  // namespace qv
