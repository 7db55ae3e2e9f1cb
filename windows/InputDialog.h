#pragma once
// The modal input dialog: a prompt, a text field holding a proposed text, and
// OK and Cancel. Built in memory, no resources needed.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Shows the dialog over `owner` and returns when the operator closes it: the
// field's text on OK (Enter), nothing on Cancel (Escape, the close box).
std::optional<std::string> AskForText(HINSTANCE instance, HWND owner, std::string_view prompt,
                                      std::string_view title, std::string_view proposed);

}  // namespace qv
