// The scenario's grammar and the Windows-1252 edges of the practice runner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/practice/Cp1252.h"
#include "tools/practice/Scenario.h"

namespace qv::practice {
namespace {

// Parses one text that mixes directives and actions, then checks each value where the parser puts
// it. Actions are looked up by index, so a new "at" line in the middle of the text shifts every
// index after it.
TEST(Scenario, DirectivesAndActions) {
  const char* text =
      "# a comment\n"
      "   # an indented comment\n"
      "\n"
      "signon Ann Lee\n"
      "newmail Hello there\n"
      "newmail  two blanks \n"
      "flashmail Flash one\n"
      "refuse Bob\n"
      "confirm\n"
      "delay 0.25\n"
      "setting flash\n"
      "clock 11:30:00 AM\n"
      "at 1 say Zed Two: /oper send 1\n"
      "at 1.5 answer  abc \n"
      "at 2 answer\n"
      "at 2 cancel\n"
      "at 3 click start\n"
      "at 3 menu trig\n"
      "at 4 remove find 12\n"
      "at 5 ban Caf\xC3\xA9 \n"
      "at 6 chat \xE2\x82\xAC 5\n"
      "at 7 open flashmail\n"
      "at 7 front chat\n"
      "at 7 closeerror\n"
      "end 600\r\n";
  Scenario s;
  std::string error;
  // ASSERT rather than EXPECT: after a failed parse the indexed checks below could read past the
  // end of an empty vector.
  ASSERT_TRUE(ParseScenario(text, s, error)) << error;
  EXPECT_TRUE(s.client.present);
  EXPECT_EQ(s.client.screenName, "Ann Lee");
  ASSERT_EQ(s.client.newMail.size(), 2u);
  EXPECT_EQ(s.client.newMail[0].subject, "Hello there");
  // Only the one blank after the directive word separates. The second blank and the trailing one
  // belong to the subject.
  EXPECT_EQ(s.client.newMail[1].subject, " two blanks ");
  ASSERT_EQ(s.client.flashMail.size(), 1u);
  EXPECT_EQ(s.client.flashMail[0].subject, "Flash one");
  EXPECT_EQ(s.client.refused, (std::vector<std::string>{"Bob"}));
  EXPECT_TRUE(s.client.confirm);
  EXPECT_DOUBLE_EQ(s.client.delay, 0.25);
  EXPECT_EQ(s.setting, "flash");
  // The clock is kept as seconds since midnight: 11:30:00 AM gives 41400.
  EXPECT_EQ(s.clockSeconds, 11 * 3600 + 30 * 60);
  // This line ends in \r\n in the text, so the carriage return must not spoil the number.
  EXPECT_DOUBLE_EQ(s.end, 600);
  ASSERT_EQ(s.actions.size(), 12u);
  using K = Action::Kind;
  using CK = ClientAction::Kind;
  EXPECT_EQ(s.actions[0].client.kind, CK::Say);
  // The name runs up to the colon and may hold a blank. The blank after the colon is not part of
  // the text.
  EXPECT_EQ(s.actions[0].client.name, "Zed Two");
  EXPECT_EQ(s.actions[0].client.text, "/oper send 1");
  // Lines count from 1, and comments and blank lines count too: three of those and nine directives
  // come before this action.
  EXPECT_EQ(s.actions[0].line, 13);
  EXPECT_EQ(s.actions[1].text, " abc ");
  EXPECT_DOUBLE_EQ(s.actions[1].at, 1.5);
  EXPECT_EQ(s.actions[2].kind, K::Answer);
  // An answer without text is valid and gives an empty string, whereas a popup without text is
  // refused in BadLinesAreNamed.
  EXPECT_EQ(s.actions[2].text, "");
  EXPECT_EQ(s.actions[3].kind, K::Cancel);
  EXPECT_EQ(s.actions[4].area, ClickArea::start);
  EXPECT_EQ(s.actions[5].item, MenuItem::trig);
  EXPECT_EQ(s.actions[6].list, QueueList::find);
  EXPECT_EQ(s.actions[6].index, 12);
  // Texts are stored in Windows-1252, not in the scenario's UTF-8: the two bytes C3 A9 become the
  // single byte E9, and the trailing blank stays.
  EXPECT_EQ(s.actions[7].text, "Caf\xE9 ");
  EXPECT_EQ(s.actions[8].text, "\x80 5");
  EXPECT_EQ(s.actions[9].client.kind, CK::OpenFlashMail);
  EXPECT_EQ(s.actions[10].client.kind, CK::FrontChat);
  EXPECT_EQ(s.actions[11].client.kind, CK::CloseError);
}

// Covers the directives that make the client slow or awkward, and the timed actions that disturb
// it during a run.
TEST(Scenario, ClientFaultsAndTheirActions) {
  const char* text =
      "pace 0.2\n"
      "chatlimit 3 2.5\n"
      "prefs off on\n"
      "clicks merged\n"
      "at 1 compose\n"
      "at 2 closecompose\n"
      "at 3 hang 12.5\n"
      "at 4 slow 0.75\n"
      "at 5 popup  You have  mail \n"
      "at 6 quitclient\n"
      "at 7 startclient\n"
      "end 60\n";
  Scenario s;
  std::string error;
  ASSERT_TRUE(ParseScenario(text, s, error)) << error;
  EXPECT_DOUBLE_EQ(s.client.pace, 0.2);
  EXPECT_EQ(s.client.chatLimitLines, 3);
  EXPECT_DOUBLE_EQ(s.client.chatLimitSeconds, 2.5);
  // The two words of "prefs" are positional: "off on" clears the first and sets the second, the
  // reverse of the defaults.
  EXPECT_FALSE(s.client.prefFirst);
  EXPECT_TRUE(s.client.prefSecond);
  EXPECT_TRUE(s.client.mergeEarlyClicks);
  using K = ClientAction::Kind;
  const std::vector<K> kinds = {K::Compose, K::CloseCompose, K::Hang, K::Slow, K::Popup, K::QuitClient, K::StartClient};
  ASSERT_EQ(s.actions.size(), kinds.size());
  // The kind has two levels: the outer one says that the action goes to the client, the inner one
  // says which client action it is.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(s.actions[i].kind, Action::Kind::Client) << i;
    EXPECT_EQ(s.actions[i].client.kind, kinds[i]) << i;
  }
  EXPECT_DOUBLE_EQ(s.actions[2].client.seconds, 12.5);
  EXPECT_DOUBLE_EQ(s.actions[3].client.seconds, 0.75);
  // One separating blank is taken off; the blanks inside and at the end stay as written.
  EXPECT_EQ(s.actions[4].client.text, " You have  mail ");
}

// "end" is the only directive a scenario must have, so this text shows what every other one falls
// back to.
TEST(Scenario, DefaultsWithoutDirectives) {
  Scenario s;
  std::string error;
  ASSERT_TRUE(ParseScenario("end 10\n", s, error)) << error;
  EXPECT_TRUE(s.client.present);
  EXPECT_EQ(s.client.screenName, "");
  EXPECT_FALSE(s.setting);
  // 9:05:07 PM, or 75907 seconds. Runs without a clock directive rely on it, such as the one in
  // UnkindClientTest.cpp that expects "Loaded At: 9:05 PM".
  EXPECT_EQ(s.clockSeconds, 21 * 3600 + 5 * 60 + 7);
  EXPECT_DOUBLE_EQ(s.client.delay, 0.05);
  EXPECT_DOUBLE_EQ(s.client.pace, 0);
  // Zero stands for no limit given; the directive itself refuses a count of 0.
  EXPECT_EQ(s.client.chatLimitLines, 0);
  EXPECT_TRUE(s.client.prefFirst);
  EXPECT_FALSE(s.client.prefSecond);
  EXPECT_FALSE(s.client.mergeEarlyClicks);
}

TEST(Scenario, BadLinesAreNamed) {
  // Each text is paired with the start its error must have. An empty prefix marks a scenario whose
  // error is not tied to a line here, such as one with no "end".
  const std::pair<const char*, const char*> cases[] = {
      {"end 10\nfoo bar\n", "line 2: "},
      {"end 10\nat 1 jump\n", "line 2: "},
      {"at x say A: b\nend 10\n", "line 1: "},
      {"at 1\nend 10\n", "line 1: "},
      {"at -1 click start\nend 10\n", "line 1: "},
      {"at 1 click nowhere\nend 10\n", "line 1: "},
      {"at 1 menu quit\nend 10\n", "line 1: "},
      {"at 1 remove queue 0\nend 10\n", "line 1: "},
      {"at 1 remove send -1\nend 10\n", "line 1: "},
      {"at 1 remove send\nend 10\n", "line 1: "},
      {"at 1 say nobody speaks\nend 10\n", "line 1: "},
      {"at 1 open inbox\nend 10\n", "line 1: "},
      {"at 1 front mail\nend 10\n", "line 1: "},
      {"at 1 cancel now\nend 10\n", "line 1: "},
      {"clock 25:00:00 PM\nend 10\n", "line 1: "},
      {"clock 9:05 PM\nend 10\n", "line 1: "},
      {"delay fast\nend 10\n", "line 1: "},
      {"end 10\nend 20\n", "line 2: "},
      {"confirm yes\nend 10\n", "line 1: "},
      {"signon A\nnoclient\nend 10\n", ""},
      {"end 10\nat 11 click start\n", "line 2: "},
      {"at 1 chat \xFF\nend 10\n", "line 1: "},
      {"at 1 chat \xE4\xB8\xAD\nend 10\n", "line 1: "},
      {"at 1 say A\xC3: b\nend 10\n", "line 1: "},
      {"# only a comment\n", ""},
      {"end 10\npace\n", "line 2: "},
      {"end 10\npace -1\n", "line 2: "},
      {"end 10\npace 0.5s\n", "line 2: "},
      {"chatlimit 3\nend 10\n", "line 1: "},
      {"chatlimit 0 5\nend 10\n", "line 1: "},
      {"chatlimit 3 0\nend 10\n", "line 1: "},
      {"chatlimit x 5\nend 10\n", "line 1: "},
      {"chatlimit 3 5 7\nend 10\n", "line 1: "},
      {"prefs on\nend 10\n", "line 1: "},
      {"prefs on yes\nend 10\n", "line 1: "},
      {"prefs ON off\nend 10\n", "line 1: "},
      {"prefs on off on\nend 10\n", "line 1: "},
      {"clicks\nend 10\n", "line 1: "},
      {"clicks twice\nend 10\n", "line 1: "},
      {"end 10\nat 1 hang\n", "line 2: "},
      {"end 10\nat 1 hang soon\n", "line 2: "},
      {"end 10\nat 1 hang 4000\n", "line 2: "},
      {"end 10\nat 1 slow -2\n", "line 2: "},
      {"end 10\nat 1 popup\n", "line 2: "},
      {"end 10\nat 1 popup \n", "line 2: "},
      {"end 10\nat 1 compose now\n", "line 2: "},
      {"end 10\nat 1 closecompose 2\n", "line 2: "},
      {"end 10\nat 1 quitclient x\n", "line 2: "},
      {"end 10\nat 1 startclient x\n", "line 2: "},
      {"END 10\n", "line 1: "},
  };
  for (const auto& [text, prefix] : cases) {
    // Fresh for each text, so that an error left by one case cannot satisfy the checks of the
    // next.
    Scenario s;
    std::string error;
    EXPECT_FALSE(ParseScenario(text, s, error)) << text;
    // rfind from position 0 can match only at the start, so this is a starts-with test. An empty
    // prefix matches any error, even an empty one, which is why the next check is needed.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << text << " gave: " << error;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Includes the zero byte and the five bytes Windows-1252 leaves undefined, so neither conversion
// may stop at a zero or lose a byte.
TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // The counter is an int because an 8-bit char could never reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  const auto back = Utf8ToCp1252(utf8);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

TEST(Cp1252, KnownCharacters) {
  // Windows-1252 bytes on the left, UTF-8 on the right. The undefined bytes map to the control
  // characters of the same number, so 81 becomes C2 81, while 80 is the euro sign and takes three
  // bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"\xB8.\xB7\xB0\xB7.\xB7\xA4(", "\xC2\xB8.\xC2\xB7\xC2\xB0\xC2\xB7.\xC2\xB7\xC2\xA4("},
      {"\x80", "\xE2\x82\xAC"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"\x9F", "\xC5\xB8"},
      {"\x92", "\xE2\x80\x99"},
  };
  for (const auto& [cp, utf8] : cases) {
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8), cp);
  }
}

TEST(Cp1252, RejectsWhatItCannotWrite) {
  // In order: a lead byte alone, one followed by a plain character, a cut-off sequence, two
  // overlong forms, a surrogate, and a valid character outside Windows-1252. The last string
  // starts with two daggers that do convert, so one character that doesn't must fail the whole
  // string.
  for (const char* bad : {"\xC3", "\xC3(", "\xE2\x82", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80",
                          "\xF0\x9F\x98\x80", "\xE2\x80\xA0\xE2\x80\xA1\xE4\xB8\xAD"}) {
    EXPECT_FALSE(Utf8ToCp1252(bad)) << bad;
  }
}

}  // namespace
}  // namespace qv::practice
