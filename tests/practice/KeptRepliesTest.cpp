// A refused mail's line in the room while the room cannot be brought in
// front: the client hangs past the service's wait, or goes and comes back.
// The line is said once, when the room is back, and not before.

#include <gtest/gtest.h>

#include <string>

#include "tests/practice/PracticeFixture.h"

namespace qv::practice::test {
namespace {

struct KeptCase {
  const char* name;
  const char* faults;  // scenario lines after the request at 10 s
  double back;         // the room can be in front again from here on
};

class KeptReplies : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptReplies, RefusalIsSaidOnceTheRoomIsBack) {
  const KeptCase& c = GetParam();
  const PracticeRun run(std::string(kClientSetup) + "refuse Full Box\n" + kStarted +
                        "at 10 say Full Box: /Host send 1\n" + c.faults + "end 120\n");
  ASSERT_EQ(run.Mails(), (std::vector<std::string>{"forward (Full Box), Summer recipes refused"}));
  const std::string full = Reply("Full Box mailbox is full");
  EXPECT_EQ(run.Count(full), 1);
  for (const auto& line : run.report["room"]) {
    if (line["text"] != full) continue;
    EXPECT_GE(line["t"].get<double>(), c.back);
  }
  EXPECT_TRUE(run.State()["send"].empty());
}

INSTANTIATE_TEST_SUITE_P(
    WholeRun, KeptReplies,
    ::testing::Values(KeptCase{"HangPastTheWaitForTheMailbox", "at 15 hang 40\n", 55},
                      KeptCase{"ClientGoesWhileTheErrorIsUp", "at 20 quitclient\nat 30 startclient\n", 30}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::practice::test
