// Whole runs against a client that builds its windows piece by piece, holds
// chat lines back, shows notices of its own and lets the operator open
// windows of their own, checked on the report.

#include "PracticeFixture.h"

namespace qv::practice::test {
namespace {

using Lines = std::vector<std::string>;

// The lines said after the three start lines.
Lines LinesAfterStart(const PracticeRun& run) {
  const Lines lines = run.ServerLines();
  return lines.size() < 6 ? Lines{} : Lines(lines.begin() + 6, lines.end());
}

const Lines kStartLines = {Framed("Quorvane Server By: Zantik"), Framed("\"/Host Send\" for mail"),
                           Framed("\"/Host Find\" for finds")};

TEST(UnkindClient, CommandsDuringAServiceAreHeardOnceTheRoomIsBack) {
  // With a paced client a service keeps the room out of sight for seconds;
  // an operator command in that time says its lines before the service's own.
  struct Case {
    const char* what;
    const char* actions;
    Lines lines;
  };
  const Case cases[] = {
      {"stop and start during a forward", "at 12 say Ann: /Host send 1\nat 14 click start\nat 15 click start\n",
       {Framed("Quorvane Server Has Stopped"), kStartLines[0], kStartLines[1], kStartLines[2],
        Reply("(Ann), 1 sent")}},
      {"requests off during a find", "at 12 say Cat: /Host find cat\nat 14 click requests\n",
       {Framed("Quorvane Stopped Taking Requests"), Reply("(Cat) find results sent")}},
      {"a ban during a list mail", "at 12 say Bob: /Host send list\nat 14 ban Eve\n",
       {Reply("Eve is banned"), kOpen + "Quorvane Server List sent to: Bob"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PracticeRun run(std::string(kClientSetup) + "pace 0.1\n" + kStarted + c.actions + "end 40\n");
    EXPECT_EQ(LinesAfterStart(run), c.lines);
  }
}

}  // namespace
}  // namespace qv::practice::test
