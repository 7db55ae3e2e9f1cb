#pragma once
// The text of one of the program's own windows or controls.

#include <windows.h>

#include <string>

namespace qv {

// The window's text as it stands (empty for no window): its length asked
// first, then as much as came back.
std::string WindowText(HWND window);

}  // namespace qv
