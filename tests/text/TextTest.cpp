// Letter case of Windows-1252, the pattern match and the add-once helper.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "driver/Text.h"
#include "engine/ListBox.h"

namespace qv {
namespace {

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

std::string Hex(std::string_view s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(ch);
    } else {
      out += "\\x";
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    }
  }
  return out;
}

// --- Letter case --------------------------------------------------------------

struct CaseCase {
  int code;
  int upper;
  int lower;
};

TEST(LetterCase, FollowsCodePage1252) {
  const CaseCase cases[] = {
      {'a', 'A', 'a'},   {'z', 'Z', 'z'},   {'A', 'A', 'a'},   {'Z', 'Z', 'z'},
      {'@', '@', '@'},   {'[', '[', '['},   {'`', '`', '`'},   {'{', '{', '{'},
      {'1', '1', '1'},   {' ', ' ', ' '},   {13, 13, 13},
      {0xE0, 0xC0, 0xE0},  // ÃÂ  ÃÂ
      {0xC0, 0xC0, 0xE0},
      {0xFE, 0xDE, 0xFE},  // ÃÂ¾ ÃÂ
      {0xDE, 0xDE, 0xFE},
      {0xE9, 0xC9, 0xE9},  // ÃÂ© ÃÂ
      {0xF7, 0xF7, 0xF7},  // ÃÂ· is no letter
      {0xD7, 0xD7, 0xD7},  // ÃÂ is no letter
      {0xDF, 0xDF, 0xDF},  // ÃÂ has no upper case
      {0xB5, 0xB5, 0xB5},  // ÃÂµ has no upper case
      {0x9A, 0x8A, 0x9A},  {0x8A, 0x8A, 0x9A},  // ÃÂ¡ ÃÂ 
      {0x9C, 0x8C, 0x9C},  {0x8C, 0x8C, 0x9C},  // ÃÂ ÃÂ
      {0x9E, 0x8E, 0x9E},  {0x8E, 0x8E, 0x9E},  // ÃÂ¾ ÃÂ½
      {0xFF, 0x9F, 0xFF},  {0x9F, 0x9F, 0xFF},  // ÃÂ¿ ÃÂ¸
      {0x80, 0x80, 0x80},  {0xAA, 0xAA, 0xAA},  {0xBA, 0xBA, 0xBA},
      {0xB8, 0xB8, 0xB8},  {0xA4, 0xA4, 0xA4},
  };
  for (const CaseCase& c : cases) {
    const char ch = static_cast<char>(c.code);
    EXPECT_EQ(static_cast<unsigned char>(UpperChar(ch)), c.upper) << "code " << c.code;
    EXPECT_EQ(static_cast<unsigned char>(LowerChar(ch)), c.lower) << "code " << c.code;
  }
}

TEST(LetterCase, EveryCaseChangeGoesBothWays) {
  for (int code = 0; code < 256; ++code) {
    const char ch = static_cast<char>(code);
    const char up = UpperChar(ch);
    const char low = LowerChar(ch);
    if (up != ch) {
      EXPECT_EQ(LowerChar(up), ch) << "code " << code;
    }
    if (low != ch) {
      EXPECT_EQ(UpperChar(low), ch) << "code " << code;
    }
    EXPECT_FALSE(up != ch && low != ch) << "code " << code << " is both cases";
  }
}

TEST(LetterCase, WholeTexts) {
  EXPECT_EQ(Upper("/Ann Lee send 12"), "/ANN LEE SEND 12");
  EXPECT_EQ(Lower("(ANN LEE),    SEND 12"), "(ann lee),    send 12");
  EXPECT_EQ(Upper(Bytes({'r', 0xE9, 's', 'u', 'm', 0xE9})), Bytes({'R', 0xC9, 'S', 'U', 'M', 0xC9}));
  EXPECT_EQ(Upper(std::string("a\0b", 3)), std::string("A\0B", 3));
  EXPECT_EQ(Upper(""), "");
}

// --- Pattern match ------------------------------------------------------------

struct MatchCase {
  std::string text;
  std::string pattern;
  bool matches;
};

void ExpectMatches(const std::vector<MatchCase>& cases) {
  for (const MatchCase& c : cases) {
    EXPECT_EQ(PatternMatch(c.text, c.pattern), c.matches)
        << "text \"" << Hex(c.text) << "\" pattern \"" << Hex(c.pattern) << "\"";
  }
}

TEST(PatternMatch, WildcardsAndWholeText) {
  ExpectMatches({
      {"", "", true},
      {"a", "", false},
      {"", "a", false},
      {"", "*", true},
      {"", "**", true},
      {"", "?", false},
      {"abc", "abc", true},
      {"abc", "ab", false},   // the whole text must match
      {"abc", "bc", false},
      {"abcd", "abc", false},
      {"abc", "a*", true},
      {"abc", "*c", true},
      {"abc", "*b*", true},
      {"abc", "*d*", false},
      {"abc", "a*b*c", true},
      {"ac", "a*b*c", false},
      {"aXbYc", "a?b?c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abbbc", "a*bc", true},
      {"abcbc", "*bc", true},
      {"abcbd", "*bc", false},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*iss*iss*ppi", true},
      {"mississippi", "m*iss*iss*iss*ppi", false},
      {"\r", "?", true},      // ? takes any character, a line break too
      {Bytes({0xFF}), "?", true},
      {"abc", "ABC", false},  // letter case counts
  });
}

TEST(PatternMatch, DigitPlaceholder) {
  ExpectMatches({
      {"7", "#", true},
      {"07", "#", false},
      {"07", "##", true},
      {"1234", "####", true},
      {"12345", "####", false},
      {"3a", "##", false},
      {"a", "#", false},
      {"", "#", false},
      {Bytes({0xB2}), "#", false},  // superscript two is no decimal digit
      {"/ZED SEND 12", "/ZED SEND *", true},
      {"/Z9D SEND 1", "/Z#D SEND *", true},  // a # in a trigger word takes any digit
      {"/ZXD SEND 1", "/Z#D SEND *", false},
  });
}

TEST(PatternMatch, BanTextLookup) {
  ExpectMatches({
      {" Bob, Ann, Cy,", "* Ann,*", true},
      {" Bob, Anne, Cy,", "* Ann,*", false},
      {" Bob, ann,", "* Ann,*", false},
      {" Mr Bob, Ann,", "* Bob,*", true},   // a name inside another name
      {" Mr Bob, Ann,", "* ann,*", false},
      {" Ann Lee, Bob,", "* Ann Lee,*", true},
      {"", "* Ann,*", false},
  });
}

TEST(PatternMatch, CharacterLists) {
  ExpectMatches({
      {"b", "[abc]", true},
      {"d", "[abc]", false},
      {"d", "[!abc]", true},
      {"a", "[!abc]", false},
      {"m", "[a-z]", true},
      {"M", "[a-z]", false},
      {"-", "[a-z]", false},
      {"-", "[-a]", true},     // a hyphen first or last stands for itself
      {"-", "[a-]", true},
      {"b", "[a-]", false},
      {"5", "[0-36-9]", false},
      {"7", "[0-36-9]", true},
      {"*", "[*?#]", true},    // wildcards inside a list are plain characters
      {"x", "[*?#]", false},
      {"!", "[a!]", true},     // ! only negates at the front
      {"b", "[z-a]", false},   // a range written backwards takes nothing
      {"z", "[z-a]", false},
      {"x", "[!]", true},      // an empty negated list takes any one character
      {"", "[!]", false},
      {"ab", "a[]b", true},    // an empty list stands for no character
      {"axb", "a[]b", false},
      {"a]", "[a]]", true},    // the first ] closes the list
      {"a-z", "a[-]z", true},
      {"ab1", "[a-c][a-c]#", true},
  });
}

TEST(PatternMatch, ListsCompareByUnsignedCode) {
  ExpectMatches({
      {Bytes({0xE9}), Bytes({'[', 0xE0, '-', 0xFF, ']'}), true},
      {Bytes({0xC9}), Bytes({'[', 0xE0, '-', 0xFF, ']'}), false},
      {"e", Bytes({'[', 0xE0, '-', 0xFF, ']'}), false},
      {Bytes({0x80}), Bytes({'[', 'a', '-', 0x90, ']'}), true},  // 0x80 lies above 'a'
      {Bytes({0xFF}), Bytes({'[', 0x01, '-', 0xFF, ']'}), true},
      {Bytes({0x00}), Bytes({'[', 0x01, '-', 0xFF, ']'}), false},
      {Bytes({0xFF}), Bytes({'[', '!', 0xFF, ']'}), false},
      {Bytes({0xB8, 0x2E}), Bytes({0xB8, '?'}), true},
      {Bytes({0xB8}), Bytes({0xB7}), false},
  });
}

TEST(PatternMatch, MalformedListsAreLiteral) {
  ExpectMatches({
      {"[", "[", true},
      {"a[b", "a[b", true},
      {"[abc", "[abc", true},
      {"a", "[abc", false},
      {"[x", "[?", true},       // after a lone [ the rest keeps its wildcards
      {"[9", "[#", true},
      {"x[", "*[", true},
      {"[[a", "[[a", true},
      {"[", "[[a]", true},      // a [ inside a list is a plain character
      {"a", "[[a]", true},
      {"[a", "[[a]", false},
      {"[!", "[!", true},
      {"]", "]", true},
      {"x]", "?]", true},
      {"/ZED SEND [", "/ZED SEND *", true},
      {"/[ZED SEND 1", "/[ZED SEND *", true},   // a trigger word with a lone [
  });
}

TEST(PatternMatch, AgreesWithAPlainRecursiveMatcherOnSmallInputs) {
  // Random patterns over a b 1 * ? # up to 6 characters against texts over
  // a b 1 up to 5 characters: the walk that goes back to the latest * must
  // give what trying every split gives, with and without lists.
  struct Reference {
    static bool Match(std::string_view t, std::string_view p) {
      if (p.empty()) return t.empty();
      if (p[0] == '*') return Match(t, p.substr(1)) || (!t.empty() && Match(t.substr(1), p));
      if (t.empty()) return false;
      const bool one = p[0] == '?' || (p[0] == '#' ? (t[0] >= '0' && t[0] <= '9') : p[0] == t[0]);
      return one && Match(t.substr(1), p.substr(1));
    }
  };
  std::mt19937 random(12345);
  const std::string patternChars = "ab1*?#";
  const std::string textChars = "ab1";
  for (int round = 0; round < 20000; ++round) {
    std::string pattern;
    std::string text;
    const int plen = static_cast<int>(random() % 7);
    const int tlen = static_cast<int>(random() % 6);
    for (int i = 0; i < plen; ++i) pattern.push_back(patternChars[random() % patternChars.size()]);
    for (int i = 0; i < tlen; ++i) text.push_back(textChars[random() % textChars.size()]);
    // The same pattern with its letters written as one-letter lists.
    std::string listed;
    for (char p : pattern) listed += (p == 'a' || p == 'b') ? std::string("[") + p + "]" : std::string(1, p);
    const bool expected = Reference::Match(text, pattern);
    ASSERT_EQ(PatternMatch(text, pattern), expected) << "text \"" << text << "\" pattern \"" << pattern << "\"";
    ASSERT_EQ(PatternMatch(text, listed), expected) << "text \"" << text << "\" pattern \"" << listed << "\"";
  }
}

TEST(PatternMatch, WorstCaseAnswersAtOnce) {
  const std::string pattern = "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
  const std::string text(10000, 'a');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(PatternMatch(text, pattern));
  EXPECT_TRUE(PatternMatch(text + "b", pattern));
  EXPECT_FALSE(PatternMatch(text, "*[a]*[a]*[a]*[a]*[a]*[a]*[a]*[a]*[a]*[a]*[a]*[a]*[a]*[a]*[b]"));
  EXPECT_FALSE(PatternMatch(text, std::string(5000, '*') + "b"));
  EXPECT_TRUE(PatternMatch(std::string(10000, '['), std::string(10000, '[')));
  EXPECT_FALSE(PatternMatch(std::string(10000, '['), std::string(9999, '[') + "*]"));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Backtracking into every earlier * would take longer than the age of the
  // universe; the bounded walk takes well under a millisecond (seconds here
  // leave room for sanitizers and Wine).
  EXPECT_LT(seconds, 2.0);
}

// --- Trimming and the add-once helper -----------------------------------------

TEST(TrimBlanks, OnlyBlanksAtTheEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"   ", ""},          {" a ", "a"},
      {"a b", "a b"},     {"  a b  ", "a b"},   {"\ta\t", "\ta\t"},  // only blanks
      {"\r a", "\r a"},   {"a", "a"},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimBlanks(text), trimmed) << Hex(text);
}

TEST(AddIfAbsent, AddsUnlessAnEqualEntryIsPresent) {
  struct Case {
    std::vector<std::string> entries;
    std::string text;
    bool present;
  };
  const Case cases[] = {
      {{}, "Ann", false},
      {{"(Ann Lee),    Send 12"}, "(ann lee),    send 12", true},
      {{"(Ann Lee),    Send 12"}, "  (ANN LEE),    SEND 12 ", true},
      {{"  Ann  "}, "ann", true},
      {{"(Ann Lee),    Send 12"}, "(Ann Lee),    Send 012", false},
      {{"Ann Lee"}, "Ann", false},       // an entry that only begins with the text
      {{"Ann"}, "Ann Lee", false},
      {{"Bob", "Cy", "ann"}, "ANN", true},  // the last entry counts too
      {{"\tAnn"}, "Ann", false},         // a tab is no blank
      {{Bytes({0xC9, 'v', 'e'})}, Bytes({0xE9, 'V', 'E'}), true},  // accented letters
      {{Bytes({0xDF})}, "SS", false},
      {{""}, "   ", true},
  };
  for (const Case& c : cases) {
    ListBox list;
    list.Replace(c.entries);
    EXPECT_EQ(AddIfAbsent(list, c.text), c.present) << Hex(c.text);
    std::vector<std::string> expected = c.entries;
    if (!c.present) expected.push_back(c.text);  // unchanged and unstripped
    EXPECT_EQ(list.Entries(), expected) << Hex(c.text);
  }
}

// The list's changes after it was filled: an entry taken out, the list
// cleared or replaced, decide what counts as present afterwards.
TEST(AddIfAbsent, SeesTheListAsItIsAfterEachChange) {
  struct Case {
    const char* what;
    std::function<void(ListBox&)> change;
    std::string text;
    bool present;
  };
  const Case cases[] = {
      {"the equal entry removed", [](ListBox& l) { l.RemoveAt(0); }, "ANN ", false},
      {"another entry removed", [](ListBox& l) { l.RemoveAt(0); }, "bob", true},
      {"one of two equal entries removed", [](ListBox& l) { l.RemoveAt(1); }, "Bob", true},
      {"both equal entries removed",
       [](ListBox& l) {
         l.RemoveAt(2);
         l.RemoveAt(1);
       },
       "Bob", false},
      {"an index past the end", [](ListBox& l) { l.RemoveAt(9); }, "ann", true},
      {"cleared", [](ListBox& l) { l.Clear(); }, "Ann", false},
      {"replaced", [](ListBox& l) { l.Replace({"Cy"}); }, "Ann", false},
      {"replaced, the new entry", [](ListBox& l) { l.Replace({"Cy"}); }, " cy", true},
  };
  for (const Case& c : cases) {
    ListBox list;
    list.Replace({"Ann", "Bob", " bob"});
    c.change(list);
    const std::vector<std::string> before = list.Entries();
    EXPECT_EQ(AddIfAbsent(list, c.text), c.present) << c.what;
    EXPECT_EQ(list.Count(), before.size() + (c.present ? 0 : 1)) << c.what;
  }
}

}  // namespace
}  // namespace qv
