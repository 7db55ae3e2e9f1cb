#pragma once
// Finding the chat anchor in the transcript: the first or the last occurrence
// of one text in another, in time linear in the two lengths whatever they hold.

#include <cstddef>
#include <string_view>

namespace qv {

// Position (from 0) of the first occurrence of `needle` in `hay`; 0 for an
// empty needle; npos when there is none.
std::size_t FindFirst(std::string_view hay, std::string_view needle);

// Position (from 0) of the last occurrence of `needle` in `hay`; hay.size()
// for an empty needle; npos when there is none.
std::size_t FindLast(std::string_view hay, std::string_view needle);

}  // namespace qv
