// A refused mail's line in the room while the room cannot be brought in
// front: the client hangs past the service's wait, or goes and comes back.
// The line is said once, when the room is back, and not before.

#include <gtest/gtest.h>

#include <algorithm>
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

// The operator brings the mailbox in front while the reply's line is typed
// (the click runs inside the fade), after Stop and Start clicked around the
// refusal: the reply and the Start line cut off with it are said by the next
// tick, with the room brought back, not dropped. Cut down from a long soak.
TEST(KeptRepliesByTheAnnouncer, ALineWhoseRoomGoesWhileItIsTypedIsSaidByTheNextTick) {
  const PracticeRun run(
    "signon DJ Øle\n"
    "newmail Movie quotes\n"
    "newmail Crème brûlée\n"
    "newmail Star charts\n"
    "newmail Poems 100%\n"
    "newmail Jokes [old]\n"
    "newmail Tax #forms\n"
    "newmail Bike repair\n"
    "refuse Fullbox2\n"
    "confirm\n"
    "pace 0.036\n"
    "setting new\n"
    "at 0.500 click splash\n"
    "at 3.000 open newmail\n"
    "at 4.000 click getlist\n"
    "at 6.000 front chat\n"
    "at 7.000 click start\n"
    "at 26.549 click start\n"
    "at 39.776 say KimWAE: /dj Øle send 7\n"
    "at 43.476 say zoëWAF: /DJ Øle send 5\n"
    "at 58.209 click start\n"
    "at 63.329 say TomWAK: /dj Øle send list\n"
    "at 138.402 say Fullbox2: /dj Øle send 02\n"
    "at 141.614 click start\n"
    "at 169.617 click start\n"
    "at 172.183 open newmail\n"
    "end 420.000\n");
  std::vector<std::string> after;  // the server's lines from the last Start on
  for (const auto& line : run.report["room"])
    if (line["name"] == "DJ \xC3\x98le" && line["t"].get<double>() > 170.0) after.push_back(line["text"].get<std::string>());
  ASSERT_GE(after.size(), 5u);
  EXPECT_EQ(after[3], Framed("\"/DJ \xC3\x98le Find\" for finds"));
  EXPECT_EQ(after[4], Reply("Fullbox2 mailbox is full"));
  EXPECT_EQ(std::count(after.begin(), after.end(), Reply("Fullbox2 mailbox is full")), 1);
}

// The operator's Stop-taking line, said while the server waits behind the
// refusal's windows, is kept; the client then goes, and the operator's
// Now-taking line, said to no client outside any service, goes nowhere, but
// must not take the kept line with it: that one is said once the client is
// back, before the reply.
TEST(KeptRepliesByTheAnnouncer, AKeptLineOutlastsALineSaidWithNoClient) {
  const PracticeRun run(std::string(kClientSetup) + "refuse Full Box\n" + kStarted +
                        "at 10 say Full Box: /Host send 1\n"
                        "at 15 click requests\nat 20 quitclient\nat 25 click requests\nat 30 startclient\n"
                        "end 120\n");
  std::vector<std::string> back;  // the server's lines from the client's return on
  for (const auto& line : run.report["room"])
    if (line["name"] == "Host" && line["t"].get<double>() >= 30) back.push_back(line["text"].get<std::string>());
  EXPECT_EQ(back, (std::vector<std::string>{Framed("Quorvane Stopped Taking Requests"),
                                            Reply("Full Box mailbox is full")}));
}

}  // namespace
}  // namespace qv::practice::test
