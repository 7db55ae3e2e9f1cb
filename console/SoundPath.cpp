/*
 * Joins the folder and the sound's name without doubling a trailing backslash.
 */
#include "console/SoundPath.h"

#include "driver/Text.h"

namespace qv {

std::string ClickSoundPath(std::string_view folder) {
  std::string path(folder);
  if (!PatternMatch(folder, "*\\")) path += '\\';
  path += kClickSoundName;
  return path;
}

}  // namespace qv
