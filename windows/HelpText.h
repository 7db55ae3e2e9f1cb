#pragma once
// The help window's text: eight steps for running the server, 34 lines
// separated by CR LF, the last line empty. The blanks at the ends of the lines
// are part of the text: with the box's width they decide where it breaks.

#include <string>

namespace qv {

std::string HelpText();

}  // namespace qv
