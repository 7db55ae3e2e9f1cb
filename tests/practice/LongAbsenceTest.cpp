// The room away for an hour (the client hangs, or has gone), with lines due
// meanwhile and the announcement cycle running all along. When the room is
// back it hears at most kKeptLinesCap of the kept lines, the newest, once
// each and at the pace of the room lines, none of them an announcement; every
// line dropped unsaid is accounted for: which, and why.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "PracticeFixture.h"
#include "engine/StatusService.h"
#include "styling/Announcer.h"

namespace qv::practice::test {
namespace {

using Lines = std::vector<std::string>;
using Drop = std::pair<std::string, DropReason>;  // the line (UTF-8) and why it went

// The announcement's first line: a round the room is away for is dropped at
// it, and the round's other two lines are never tried.
const std::string kRoundOpen = kOpen + "Quorvane Server: ";
const Lines kRoundLines = {Framed("Quorvane Server: 0 commands pending"), Framed("\"/Host Send\" for mail"),
                           Framed("\"/Host Find\" for finds")};

struct AbsenceCase {
  const char* name;
  const char* client;   // client directives beyond kClientSetup
  const char* actions;  // the absence, and what is said before and in it
  double back;          // the room takes lines again from here
  Lines heard;          // the server's lines the room hears in the 30 s from `back`
  std::vector<Drop> dropped;  // every line dropped but the announcement rounds, in order
};

void PrintTo(const AbsenceCase& c, std::ostream* out) { *out << c.name; }

class LongAbsence : public ::testing::TestWithParam<AbsenceCase> {};

TEST_P(LongAbsence, TheRoomHearsAtMostTheCapAndEveryDropIsAccountedFor) {
  const AbsenceCase& c = GetParam();
  const PracticeRun run(std::string(kClientSetup) + c.client + kStarted + c.actions + "end " +
                        std::to_string(c.back + 30) + "\n");

  Lines heard;
  std::vector<double> heardAt;
  for (const auto& line : run.report["room"]) {
    if (line["name"] != "Host" || line["t"].get<double>() < c.back) continue;
    heard.push_back(line["text"].get<std::string>());
    heardAt.push_back(line["t"].get<double>());
  }
  EXPECT_EQ(heard, c.heard);
  EXPECT_LE(heard.size(), kKeptLinesCap);
  for (const std::string& line : heard)
    for (const std::string& announcement : kRoundLines) EXPECT_NE(line, announcement);
  // One after the other, each line's own SayInChat: no burst beyond its pace.
  for (std::size_t i = 1; i < heardAt.size(); ++i)
    EXPECT_GE(heardAt[i] - heardAt[i - 1], TimeLimits{}.afterChatLine - 1e-6) << i;

  std::vector<Drop> dropped;
  int rounds = 0;
  for (const DroppedLine& line : run.dropped) {
    const std::string text = Cp1252ToUtf8(line.text);
    if (line.why == DropReason::NotKept) {
      EXPECT_EQ(text.rfind(kRoundOpen, 0), 0u) << text;
      ++rounds;
      continue;
    }
    if (line.why == DropReason::TooOld) {
      EXPECT_GT(line.at - line.due, kKeptLineMaxAge) << text;
    }
    dropped.push_back({text, line.why});
  }
  EXPECT_EQ(dropped, c.dropped);
  // Every round that fell due in the hour was dropped, none kept: a round
  // comes every 120 s, and at most a chat line's wait and a second later.
  EXPECT_GE(rounds, static_cast<int>(3600 / (kAnnouncementCycleSeconds + TimeLimits{}.chatLineWait + 1)));
}

INSTANTIATE_TEST_SUITE_P(
    WholeRun, LongAbsence,
    ::testing::Values(
        // The reported fault: the operator's line and twenty rounds of the
        // announcement were kept and said in a flood once the client woke.
        AbsenceCase{"AnOperatorLineAtTheStartOfAnHoursHang", "", "at 10 hang 3600\nat 10.5 chat Hello room\n",
                    3610,
                    {},
                    {{"Hello room", DropReason::TooOld}}},
        // The status reply and the operator's line come due as the client
        // hangs; they are kept in the order they came, and go for their age.
        AbsenceCase{"RepliesDueAsTheHangBegins", "",
                    "at 10 say Cat: /Host find cat\nat 10.3 say Dan: /Host send status\n"
                    "at 12.75 hang 3600\nat 13 chat Hello room\n",
                    3612.75,
                    {},
                    {{Reply("Dan, 0 requests pending"), DropReason::TooOld},
                     {"Hello room", DropReason::TooOld},
                     {kOpen + "0 total commands pending", DropReason::TooOld}}},
        // Seven lines in the hang's last minutes, young enough to be said:
        // the two oldest go for the cap, the five newest are heard.
        AbsenceCase{"MoreLinesThanTheCapInTheHangsLastMinutes", "",
                    "at 10 hang 3600\nat 10.5 chat Hello room\n"
                    "at 3450 ban Eve\nat 3470 chat One\nat 3490 chat Two\nat 3510 chat Three\n"
                    "at 3530 chat Four\nat 3570 chat Five\nat 3590 chat Six\n",
                    3610,
                    {"Two", "Three", "Four", "Five", "Six"},
                    {{"Hello room", DropReason::TooOld},
                     {Reply("Eve is banned"), DropReason::OverCap},
                     {"One", DropReason::OverCap}}},
        // The client goes while a refusal's error window is up and comes back
        // an hour later: the reply the service kept goes for its age; the
        // operator's line said to no room outside a service goes at once.
        AbsenceCase{"ARefusalsWordWhileTheClientIsGoneAnHour", "refuse Full Box\n",
                    "at 10 say Full Box: /Host send 1\nat 20 quitclient\nat 21 chat Hello room\n"
                    "at 3620 startclient\n",
                    3620,
                    {},
                    {{"Hello room", DropReason::NoRoom}, {Reply("Full Box mailbox is full"), DropReason::TooOld}}}),
    [](const ::testing::TestParamInfo<AbsenceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::practice::test
