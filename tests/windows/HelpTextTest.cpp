/*
 * Checks the text that HelpText returns: its total length, its line breaks and the blanks in
 * selected lines. Both tests cut the text with Lines, which splits at CR LF only, so a stray CR or
 * LF stays inside a line where it can be found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/HelpText.h"

namespace qv {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", from);
    // What follows the last break is a line too, even when empty: "a\r\nb\r\n" gives "a", "b" and
    // "". That is why a text ending in a break has an empty last line.
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      return lines;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
}

TEST(HelpText, HasItsLengthAndThirtyFourLinesEndingWithAnEmptyOne) {
  const std::string text = HelpText();
  EXPECT_EQ(text.size(), 1116u);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines.back(), "");
  // Every line break is a CR LF pair: no lone CR or LF anywhere.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

TEST(HelpText, KeepsTheBlanksAroundAndInsideItsLines) {
  const std::vector<std::string> lines = Lines(HelpText());
  // Must stop the test on failure, since the cases index up to lines[32].
  ASSERT_EQ(lines.size(), 34u);
  struct Case {
    std::size_t line;  // from 1
    std::string text;
  };
  const Case cases[] = {
      {1, "  Steps for using this server:   "},
      {2, std::string(45, ' ')},
      {3, "1: In \"Option\" select either "},
      {6, "    serve from.  And, if you "},
      {9, "    Zantik1234)" + std::string(23, ' ')},
      {10, std::string(27, ' ')},
      {13, "    \"Get List\"" + std::string(30, ' ')},
      {14, "3: Click \"Start\"" + std::string(28, ' ')},
      {18, "    requests." + std::string(34, ' ')},
      {21, "     box  beside \"Exit\" and "},
      {22, "     press  enter." + std::string(31, ' ')},
      {25, "    item you  wish to remove" + std::string(16, ' ')},
      {27, "    turn  you IM's Off (\"Option\" "},
      {28, "    menu) before server." + std::string(17, ' ')},
      {32, "    requests so keep  that in "},
      {33, "    mind."},
  };
  for (const Case& c : cases) EXPECT_EQ(lines[c.line - 1], c.text) << "line " << c.line;
}

}  // namespace
}  // namespace qv
