/*
 * Pins down the arithmetic of a colour fade from the bottom up: reading a two-character channel,
 * writing one, rounding the step, then whole faded texts. The local Fade helper runs FadeText into
 * an empty string and cuts the output back into one six-character colour per input character, so
 * the tables compare plain colour lists. Expected colours depend on the number of characters, not
 * on which they are, which is why many cases fade a run of x. The last two tests call FadeText
 * directly, because they check what it appends to and when it pauses.
 */
#include "styling/Fade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

std::string Tag(std::string_view channels) { return "<font color=#" + std::string(channels) + ">"; }

// The six channel characters of every character's tag in faded output.
std::vector<std::string> Colours(const std::string& faded) {
  // Each character takes its tag plus one byte, hence the stride. Adding on both sides of the
  // comparison, instead of subtracting the tag length from the size, keeps the unsigned arithmetic
  // from wrapping on an empty text.
  std::vector<std::string> colours;
  for (std::size_t at = 0; at + kColourTagLength < faded.size() + 1; at += kColourTagLength + 1) {
    // The channels start at 13, the length of "<font color=#".
    colours.push_back(faded.substr(at + 13, 6));
  }
  return colours;
}

// Checks the total size before cutting, since Colours would quietly skip a truncated last tag.
std::vector<std::string> Fade(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  FadeText(out, text, from, to);
  EXPECT_EQ(out.size(), text.size() * (kColourTagLength + 1));
  return Colours(out);
}

TEST(ChannelScale, ReadsLetterAndDigitPairs) {
  struct Case {
    const char* pair;
    bool blue;
    int value;
    bool letter;
    bool readable;
  };
  // A doubled letter reads as the top of the five values written with it: aa is 104, ff is 129.
  // The pair fe counts as ff for blue and is unreadable elsewhere. Mixed, upper-case or
  // one-character pairs give 0 with readable false, which tells them from a real 00.
  const Case cases[] = {
      {"ff", false, 129, true, true}, {"fe", true, 129, true, true},  {"fe", false, 0, false, false},
      {"ee", false, 124, true, true}, {"dd", false, 119, true, true}, {"cc", false, 114, true, true},
      {"bb", false, 109, true, true}, {"aa", true, 104, true, true},  {"60", false, 60, false, true},
      {"06", false, 6, false, true},  {"00", true, 0, false, true},   {"99", false, 99, false, true},
      {"FF", false, 0, false, false}, {"3f", false, 0, false, false}, {"ab", false, 0, false, false},
      {"6", false, 0, false, false},
  };
  for (const Case& c : cases) {
    const ChannelReading r = ReadChannel(c.pair, c.blue);
    EXPECT_EQ(r.value, c.value) << c.pair << " blue=" << c.blue;
    EXPECT_EQ(r.letterPair, c.letter) << c.pair;
    EXPECT_EQ(r.readable, c.readable) << c.pair;
  }
}

TEST(ChannelScale, WritesEveryRangeOfTheTable) {
  // Letter rows take both edges of each band of five, such as 105 and 109 for bb. Values above 129
  // stay ff and negative ones become 00.
  const std::pair<int, const char*> cases[] = {
      {0, "00"},    {10, "10"},   {60, "60"},   {99, "99"},   {100, "aa"}, {104, "aa"},
      {105, "bb"},  {109, "bb"},  {110, "cc"},  {114, "cc"},  {115, "dd"}, {119, "dd"},
      {120, "ee"},  {124, "ee"},  {125, "ff"},  {129, "ff"},  {400, "ff"}, {-3, "00"},
  };
  for (const auto& [value, pair] : cases) EXPECT_EQ(WriteChannel(value), pair) << value;
}

TEST(ChannelScale, RoundsHalvesToEven) {
  // The step of a fade is rounded this way, so ties matter: 7.5 goes up to 8 but 4.5 down to 4,
  // and 0.5 becomes 0, which stops a fade from moving.
  const std::pair<double, long> cases[] = {
      {7.5, 8},  {12.5, 12}, {4.5, 4},   {0.5, 0},  {1.5, 2},     {8.57, 9},
      {6.43, 6}, {-7.5, -8}, {-0.5, 0},  {2.4999, 2}, {2.5001, 3}, {0.0, 0},
  };
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST(FadeText, WorkedPartsFromTealToPurple) {
  struct Case {
    const char* text;
    std::vector<std::string> colours;
  };
  // Eight characters make seven steps of 60/7, about 8.57, rounded to 9. Red goes 0, then 9 raised
  // to 10, then 19, 28 and so on; green falls 60, 51, 42 down to 15, where 6 is raised to 10. The
  // last character takes the end colour itself. Nine characters give 7.5, rounded to 8.
  const Case cases[] = {
      {"ab", {"006060", "600060"}},
      {"abc", {"006060", "303060", "600060"}},
      {"abcdefgh",
       {"006060", "105160", "194260", "283360", "372460", "461560", "551060", "600060"}},
      {"abcdefghi",
       {"006060", "105260", "184460", "263660", "342860", "422060", "501260", "581060",
        "600060"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Fade(c.text, kTeal, kPurple), c.colours) << c.text;
}

TEST(FadeText, HundredCharacterPartClimbsPastItsDigitEnd) {
  // The step 60/99 rounds to 1. Red at index k from 1 to 98 is 9 + k, so index 91 holds 100, the
  // first value written aa, and index 96 holds 105, written bb.
  const std::vector<std::string> colours = Fade(std::string(100, 'x'), kTeal, kPurple);
  ASSERT_EQ(colours.size(), 100u);
  // Red climbs by one a character from 10, green falls by one to 10 and stays.
  EXPECT_EQ(colours[0], "006060");
  EXPECT_EQ(colours[1], "105960");
  EXPECT_EQ(colours[50], "591060");
  EXPECT_EQ(colours[91], "aa1060");
  EXPECT_EQ(colours[96], "bb1060");
  EXPECT_EQ(colours[98], "bb1060");  // the 99th character
  EXPECT_EQ(colours[99], "600060");
  for (std::size_t k = 1; k < 99; ++k) {
    EXPECT_EQ(colours[k].substr(4), "60") << k;
    EXPECT_GE(colours[k].substr(2, 2), "10") << k;
  }
}

TEST(FadeText, LongPartsStandStillOnceTheStepIsHalfOrLess) {
  // With 121 characters the step is 60/120, exactly 0.5, which rounds to 0; with 120 it is 60/119,
  // just over a half, and rounds to 1.
  for (std::size_t n : {121u, 200u, 1000u}) {
    const std::vector<std::string> colours = Fade(std::string(n, 'x'), kTeal, kPurple);
    ASSERT_EQ(colours.size(), n);
    for (std::size_t k = 0; k + 1 < n; ++k) ASSERT_EQ(colours[k], "006060") << n << " at " << k;
    EXPECT_EQ(colours.back(), "600060");
  }
  // 119 and 120 characters still move, and red reaches "ff" before the end.
  for (std::size_t n : {119u, 120u}) {
    const std::vector<std::string> colours = Fade(std::string(n, 'x'), kTeal, kPurple);
    EXPECT_EQ(colours[n - 2].substr(0, 2), "ff") << n;
    EXPECT_EQ(colours.back(), "600060") << n;
  }
}

TEST(FadeText, EndsAndStartsOfOtherColours) {
  struct Case {
    const char* name;
    std::string from, to;
    std::size_t n;
    std::vector<std::string> colours;
  };
  // For a start of 01 to 09 the step is still taken from the unraised value: 05 to 60 over two
  // steps is 27.5, rounded to 28, and 10 + 28 gives the 38 in the middle.
  const Case cases[] = {
      {"all ff becomes fffffe", Tag("ffffff"), Tag("ffffff"), 3, {"fffffe", "fffffe", "fffffe"}},
      {"blue fe end is written ff", Tag("000000"), Tag("0000fe"), 2, {"000000", "0000ff"}},
      {"blue fe with red and green ff", Tag("ffffff"), Tag("fffffe"), 2, {"fffffe", "fffffe"}},
      {"starts 01 to 09 show as 10", Tag("050901"), Tag("606060"), 3, {"101010", "383640", "606060"}},
      {"digit end written as it stands", Tag("606060"), Tag("060606"), 2, {"606060", "060606"}},
      {"letter end bounds a rising channel", Tag("000000"), Tag("aaaaaa"), 2, {"000000", "aaaaaa"}},
      {"unreadable pairs count as 00", Tag("FF3fzz"), Tag("GGGGGG"), 2, {"000000", "000000"}},
      {"short tags count as 00", "<font", "", 2, {"000000", "000000"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Fade(std::string(c.n, 'x'), c.from, c.to), c.colours) << c.name;
}

TEST(FadeText, OnlyALetterEndBoundsARisingChannel) {
  // Over 121 characters a channel from 0 climbs one a character from 10 (the
  // raised start outruns the even steps). A letter end stops it at its value;
  // a digit end does not, and the channels pass "ff" (and so show "fffffe").
  const std::vector<std::string> toLetters = Fade(std::string(121, 'x'), Tag("000000"), Tag("aaaaaa"));
  // Both steps round to 1 (104/120 and 99/120), so the two fades agree up to 99 at index 90. At
  // index 96 the count is 105: the letter end holds it at 104, aa, while the digit end lets it
  // through as bb.
  const std::vector<std::string> toDigits = Fade(std::string(121, 'x'), Tag("000000"), Tag("999999"));
  EXPECT_EQ(toLetters[90], "999999");
  EXPECT_EQ(toDigits[90], "999999");
  EXPECT_EQ(toLetters[96], "aaaaaa");
  EXPECT_EQ(toDigits[96], "bbbbbb");
  EXPECT_EQ(toLetters[119], "aaaaaa");
  EXPECT_EQ(toDigits[119], "fffffe");
  EXPECT_EQ(toLetters[120], "aaaaaa");
  EXPECT_EQ(toDigits[120], "999999");
}

TEST(FadeText, TooShortTextsNeitherHangNorCrash) {
  std::string out = "kept";
  FadeText(out, "", kTeal, kPurple);
  EXPECT_EQ(out, "kept");
  out.clear();
  // One character is first and last at once, and the end colour wins.
  FadeText(out, "x", kTeal, kPurple);
  EXPECT_EQ(out, std::string(kPurple) + "x");
}

TEST(FadeText, AppendsCharactersUnchangedAndPausesBeforeEach) {
  std::string out = "<b>";
  int pauses = 0;
  std::size_t lengthAtPause = 0;
  // The callback reads the string while it is being built, so the length it sees shows that the
  // pause comes before the character's tag, not between tag and character.
  FadeText(out, "<>\xA4", kTeal, kPurple, [&] {
    ++pauses;
    lengthAtPause = out.size();
  });
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(lengthAtPause, 3u + 2 * (kColourTagLength + 1));  // before the third character
  EXPECT_EQ(out, "<b>" + Tag("006060") + "<" + Tag("303060") + ">" + Tag("600060") + "\xA4");
}

}  // namespace
}  // namespace qv
