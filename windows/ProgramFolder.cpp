#include "windows/ProgramFolder.h"

namespace qv {

std::string FolderOfProgram(std::string_view programPath) {
  const std::size_t slash = programPath.find_last_of("\\/");
  if (slash == std::string_view::npos) return {};
  // "C:" alone names the drive's current folder, not its root: keep the backslash.
  if (slash == 2 && programPath[1] == ':') return std::string(programPath.substr(0, 3));
  if (slash == 0) return std::string(programPath.substr(0, 1));
  return std::string(programPath.substr(0, slash));
}

}  // namespace qv
