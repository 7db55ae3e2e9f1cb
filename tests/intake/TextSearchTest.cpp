// Finding the chat anchor: the first and the last occurrence, also where the
// transcript is full of near misses.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "engine/TextSearch.h"

namespace qv {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct SearchCase {
  const char* what;
  std::string hay;
  std::string needle;
  std::size_t expected;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.what; }

class FindFirstCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindFirstCases, GivesTheFirstOccurrence) {
  const SearchCase& c = GetParam();
  EXPECT_EQ(FindFirst(c.hay, c.needle), c.expected) << c.what;
}

constexpr std::size_t kNone = std::string::npos;

INSTANTIATE_TEST_SUITE_P(
    Table, FindFirstCases,
    ::testing::Values(
        SearchCase{"empty needle", "abc", "", 0}, SearchCase{"both empty", "", "", 0},
        SearchCase{"needle longer than hay", "ab", "abc", kNone},
        SearchCase{"whole hay", "\rAnn:  hi", "\rAnn:  hi", 0},
        SearchCase{"at the very end", "\rA:  x\rB:  y", "\rB:  y", 6},
        SearchCase{"the first of two", "\rB:  y\rA:  x\rB:  y", "\rB:  y", 0},
        SearchCase{"overlapping occurrences", "aaaa", "aa", 0},
        SearchCase{"rare character first in the needle", "xxqxxq", "qx", 2},
        SearchCase{"rare character last in the needle", "abcabd", "abd", 3},
        SearchCase{"rare character found, the rest not", "\rA:  zq\rA:  zr", "\rA:  zs", kNone},
        SearchCase{"a needle missing its last character", "\rAnn:  h", "\rAnn:  hi", kNone},
        // Every place of the hay holds the needle's first, last and rarest
        // characters, and the needle differs only in its middle: the search
        // must go past all of them.
        SearchCase{"near misses everywhere", Repeat("ab", 5000) + "ababbbabab" + Repeat("ab", 10), "ababbbabab",
                   10000},
        SearchCase{"near misses and no occurrence", Repeat("ab", 5000), "ababbbabab", kNone}));

class FindLastCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindLastCases, GivesTheLastOccurrence) {
  const SearchCase& c = GetParam();
  EXPECT_EQ(FindLast(c.hay, c.needle), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindLastCases,
    ::testing::Values(
        SearchCase{"empty needle", "abc", "", 3}, SearchCase{"both empty", "", "", 0},
        SearchCase{"needle longer than hay", "ab", "abc", kNone},
        SearchCase{"whole hay", "\rAnn:  hi", "\rAnn:  hi", 0},
        SearchCase{"at the very start", "\rA:  x\rB:  y", "\rA:  x", 0},
        SearchCase{"the last of two", "\rB:  y\rA:  x\rB:  y", "\rB:  y", 12},
        SearchCase{"overlapping occurrences", "aaaa", "aa", 2},
        SearchCase{"a needle missing its first character", "Ann:  hi", "\rAnn:  hi", kNone},
        SearchCase{"near misses everywhere", Repeat("ab", 10) + "ababbbabab" + Repeat("ab", 5000), "ababbbabab",
                   20},
        SearchCase{"a full match at every place", Repeat("a", 50000), "aaa", 49997},
        SearchCase{"the only occurrence far from the end", "xyz" + Repeat("a", 30000), "xy", 0}));

// Against the plain searches on short texts of two letters, where partial
// matches are everywhere.
TEST(FindFirstAndLast, AgreeWithThePlainSearchesOnTwoLetterTexts) {
  std::mt19937 random(7);
  auto text = [&random](std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += (random() % 3 == 0) ? 'b' : 'a';
    return out;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string hay = text(random() % 120);
    const std::string needle = text(1 + random() % 14);
    ASSERT_EQ(FindFirst(hay, needle), hay.find(needle)) << "hay \"" << hay << "\" needle \"" << needle << "\"";
    ASSERT_EQ(FindLast(hay, needle), hay.rfind(needle)) << "hay \"" << hay << "\" needle \"" << needle << "\"";
  }
}

// Long texts of one letter with a few others strewn in: the searches go over
// many stretches of the hay, and occurrences fall on every boundary between
// them.
TEST(FindFirstAndLast, AgreeWithThePlainSearchesOnLongTexts) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    const std::size_t length = 1 + random() % 20000;
    const unsigned sparse = 1 + random() % 400;
    std::string hay;
    for (std::size_t i = 0; i < length; ++i) hay += random() % sparse == 0 ? static_cast<char>('b' + random() % 2) : 'a';
    std::string needle;
    const std::size_t size = 1 + random() % 6;
    for (std::size_t i = 0; i < size; ++i) needle += random() % 3 == 0 ? static_cast<char>('b' + random() % 2) : 'a';
    ASSERT_EQ(FindFirst(hay, needle), hay.find(needle)) << "length " << length << " needle \"" << needle << "\"";
    ASSERT_EQ(FindLast(hay, needle), hay.rfind(needle)) << "length " << length << " needle \"" << needle << "\"";
  }
}

}  // namespace
}  // namespace qv
