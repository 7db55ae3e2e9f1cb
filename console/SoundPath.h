#pragma once
// The click sound's file: "Quorv1", without extension, in the program's folder.

#include <string>
#include <string_view>

namespace qv {

inline constexpr char kClickSoundName[] = "Quorv1";

// `folder`, a backslash unless it already ends with one, then "Quorv1":
// "C:\Server" gives "C:\Server\Quorv1", "C:\" gives "C:\Quorv1".
std::string ClickSoundPath(std::string_view folder);

}  // namespace qv
