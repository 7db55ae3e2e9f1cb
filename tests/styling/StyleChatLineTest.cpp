/*
 * Checks a whole styled chat line: a fixed prefix, then the text cut into three parts that fade
 * teal to purple, purple to teal and teal to purple. Since every character takes a tag of fixed
 * length plus one byte, the tests find colours and characters by offset, starting after the 29
 * characters of the prefix.
 */
#include "styling/StyleChatLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "styling/Fade.h"

namespace qv {
namespace {

std::string Tag(std::string_view channels) { return "<font color=#" + std::string(channels) + ">"; }

// The colour of every character of a styled line, after its prefix.
std::vector<std::string> Colours(const std::string& line) {
  std::vector<std::string> colours;
  for (std::size_t at = 29; at + kColourTagLength <= line.size(); at += kColourTagLength + 1) {
    colours.push_back(line.substr(at + 13, 6));
  }
  return colours;
}

TEST(StyleChatLine, HelloRoom) {
  // Ten characters split 3, 3, 4. The last part has three steps of 20, hence 204060 and 402060,
  // while the parts of three pass through 303060.
  const std::string expected =
      "<b><font face=\"Arial Narrow\">" + Tag("006060") + "H" + Tag("303060") + "e" + Tag("600060") +
      "l" + Tag("600060") + "l" + Tag("303060") + "o" + Tag("006060") + " " + Tag("006060") + "r" +
      Tag("204060") + "o" + Tag("402060") + "o" + Tag("600060") + "m";
  EXPECT_EQ(StyleChatLine("Hello room"), expected);
}

TEST(StyleChatLine, SplitsIntoThreeWaves) {
  struct Case {
    std::size_t n, first, second, third;
  };
  // The first two parts each get n/3 rounded to the nearest whole number and the third takes the
  // rest: 8 gives 3, 3, 2, while 7 gives 2, 2, 3. For 2 the third part is empty, for 1 the first
  // two are.
  const Case cases[] = {
      {0, 0, 0, 0}, {1, 0, 0, 1}, {2, 1, 1, 0},  {3, 1, 1, 1},  {4, 1, 1, 2},    {5, 2, 2, 1},
      {6, 2, 2, 2}, {7, 2, 2, 3}, {8, 3, 3, 2},  {9, 3, 3, 3},  {10, 3, 3, 4},   {100, 33, 33, 34},
  };
  for (const Case& c : cases) {
    const std::string text(c.n, 'x');
    const Waves w = SplitIntoWaves(text);
    EXPECT_EQ(w.first.size(), c.first) << c.n;
    EXPECT_EQ(w.second.size(), c.second) << c.n;
    EXPECT_EQ(w.third.size(), c.third) << c.n;
  }
}

TEST(StyleChatLine, ColoursOfShortAndMiddleLengths) {
  struct Case {
    const char* text;
    std::vector<std::string> colours;
  };
  const Case cases[] = {
      // Three parts of two: each shows its start and end colour.
      {"abcdef", {"006060", "600060", "600060", "006060", "006060", "600060"}},
      // Parts of 2, 2, 3: the third part's middle character is 303060.
      {"abcdefg", {"006060", "600060", "600060", "006060", "006060", "303060", "600060"}},
      // Parts of 3, 3, 2.
      {"abcdefgh", {"006060", "303060", "600060", "600060", "303060", "006060", "006060", "600060"}},
      // Below six characters a part of one shows its end colour, an empty part nothing.
      {"abcde", {"006060", "600060", "600060", "006060", "600060"}},
      {"abcd", {"600060", "006060", "006060", "600060"}},
      {"abc", {"600060", "006060", "600060"}},
      {"ab", {"600060", "006060"}},
      {"a", {"600060"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Colours(StyleChatLine(c.text)), c.colours) << '"' << c.text << '"';
}

TEST(StyleChatLine, LengthIs29Plus21PerCharacter) {
  for (std::size_t n : {0u, 1u, 5u, 6u, 10u, 57u, 100u, 1000u}) {
    // A byte above ASCII counts as one character, so it adds 21 like a letter.
    const std::string text(n, '\xB7');
    EXPECT_EQ(StyleChatLine(text).size(), 29 + 21 * n) << n;
  }
}

TEST(StyleChatLine, KeepsTheTextInOrderAndMarkupUntouched) {
  const std::string text = "\xB8.\xB7\xB0\xB7.\xB7\xA4(<b>a>b</b>)\xA4\xB7";
  const std::string line = StyleChatLine(text);
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // starts-with test.
  ASSERT_EQ(line.rfind(kStyledLinePrefix, 0), 0u);
  std::string characters;
  // Starts on the first character after its tag. Markup in the text is not kept together: each
  // byte of "<b>" gets its own colour tag, so the stride holds throughout.
  for (std::size_t at = 29 + kColourTagLength; at < line.size(); at += kColourTagLength + 1) {
    characters += line[at];
  }
  EXPECT_EQ(characters, text);
}

TEST(StyleChatLine, PausesBeforeEveryCharacter) {
  int pauses = 0;
  StyleChatLine("\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane: Ann, 3 requests pending", [&] { ++pauses; });
  // Nine characters of ornament and 33 of text; the prefix brings no pause.
  EXPECT_EQ(pauses, 42);
}

}  // namespace
}  // namespace qv
