// Joining a list's entries for the list mail's recipients and for lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/NameLists.h"

namespace qv {
namespace {

TEST(NameLists, JoinEntriesInOrder) {
  struct Case {
    std::vector<std::string> entries;
    std::string recipients;
    std::string names;
  };
  const Case cases[] = {
      {{"Ann Lee", "Bob"}, "(Ann Lee), (Bob)", "Ann Lee, Bob"},
      {{"Bob"}, "(Bob)", "Bob"},
      {{"Bob", "Ann", "Cy"}, "(Bob), (Ann), (Cy)", "Bob, Ann, Cy"},
      {{" Ann ", ""}, "( Ann ), ()", " Ann , "},  // entries go in as they are
      {{}, "", ""},                              // nothing to join
  };
  for (const Case& c : cases) {
    ListBox list;
    list.Replace(c.entries);
    EXPECT_EQ(RecipientList(list), c.recipients);
    EXPECT_EQ(NameList(list), c.names);
  }
}

}  // namespace
}  // namespace qv
