#include "engine/NameLists.h"

namespace qv {
namespace {

// Joins `before` + entry + `after` for every entry with ", " between them.
// Built as the entries followed by ", " with the last two characters dropped,
// which for an empty list leaves nothing to drop: the empty text.
std::string Join(const ListBox& list, const char* before, const char* after) {
  std::string out;
  for (const std::string& entry : list.Entries()) {
    out += before;
    out += entry;
    out += after;
    out += ", ";
  }
  if (out.size() >= 2) out.resize(out.size() - 2);
  return out;
}

}  // namespace

std::string RecipientList(const ListBox& list) { return Join(list, "(", ")"); }

std::string NameList(const ListBox& list) { return Join(list, "", ""); }

}  // namespace qv
