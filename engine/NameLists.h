#pragma once
// The two list-joining helpers: recipients of the list mail, and names joined
// for lines in the room and for the ban text.

#include <string>

#include "engine/ListBox.h"

namespace qv {

// "(" + entry + ")" for every entry, first to last, joined by ", ":
// "Ann Lee", "Bob" give "(Ann Lee), (Bob)". An empty list gives the empty text.
std::string RecipientList(const ListBox& list);

// The entries, first to last, joined by ", ": "Ann Lee", "Bob" give
// "Ann Lee, Bob". An empty list gives the empty text.
std::string NameList(const ListBox& list);

}  // namespace qv
