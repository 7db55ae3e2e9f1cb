#pragma once
// The folder that holds the program file, as the system writes it: the path
// up to its last backslash, with the backslash kept for a drive's root
// ("C:\Server\quorvane.exe" gives "C:\Server", "C:\quorvane.exe" gives "C:\").

#include <string>
#include <string_view>

namespace qv {

std::string FolderOfProgram(std::string_view programPath);

}  // namespace qv
