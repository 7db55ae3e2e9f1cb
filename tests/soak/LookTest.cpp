// The operator's look at the main window: where the server was left stopped
// or not taking requests, the look clicks it back, the scenario written
// holds that click, and it replays as it ran; so does every run.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/practice/Scenario.h"
#include "tools/practice/World.h"
#include "tools/soak/Generator.h"
#include "tools/soak/Soak.h"

namespace qv::soak {
namespace {

struct LookCase {
  const char* name;
  const char* click;  // what the operator leaves the server with before the last look
  bool start;         // the look that must click
};

class Look : public ::testing::TestWithParam<LookCase> {};

std::string TimeText(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", t);
  return text;
}

TEST_P(Look, ClicksTheServerBackAndTheScenarioReplaysAsRun) {
  const LookCase& c = GetParam();
  Plan plan = Generate(3, 60);
  // The last look, at the end: its Start click and its requests click.
  const Plan::StandIn::What what = c.start ? Plan::StandIn::What::Start : Plan::StandIn::What::Requests;
  Plan::StandIn last;
  for (const Plan::StandIn& standIn : plan.standIns)
    if (standIn.what == what) last = standIn;
  ASSERT_GT(last.t, 0);
  // A click well before the look, after every other Start and requests click.
  std::size_t at = 0;
  while (plan.scenario.compare(at, 3, "at ") != 0 || std::stod(plan.scenario.substr(at + 3, 16)) < last.t - 100)
    at = plan.scenario.find('\n', at) + 1;
  plan.scenario.insert(at, "at " + TimeText(last.t - 100) + " " + c.click + "\n");

  practice::Json ran;
  const SoakResult result = RunPlan(plan, &ran);
  EXPECT_EQ(ran["state"]["start"], "Stop");
  EXPECT_EQ(ran["state"]["requests"], "Requests on");
  EXPECT_EQ(result.verdict.breaks[4], 0);
  EXPECT_NE(result.scenario.find("at " + TimeText(last.t) + " " + c.click + "\n"), std::string::npos);

  practice::Scenario replay;
  std::string error;
  ASSERT_TRUE(practice::ParseScenario(result.scenario, replay, error)) << error;
  practice::World world(replay);
  world.Run();
  EXPECT_EQ(world.Report(), ran);
}

INSTANTIATE_TEST_SUITE_P(Soak, Look,
                         ::testing::Values(LookCase{"LeftStopped", "click start", true},
                                           LookCase{"LeftNotTakingRequests", "click requests", false}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// The quits and the closings of error windows look at the world a second
// before they are due; a replay of the scenario as it ran must wake the
// driver's waits at the same moments, or it takes another course.
TEST(Soak, EveryRunReplaysAsItRan) {
  for (unsigned long long seed : {7ULL, 10ULL}) {
    const Plan plan = Generate(seed, 200);
    practice::Json ran;
    const SoakResult result = RunPlan(plan, &ran);
    practice::Scenario replay;
    std::string error;
    ASSERT_TRUE(practice::ParseScenario(result.scenario, replay, error)) << error;
    practice::World world(replay);
    world.Run();
    EXPECT_TRUE(world.Report() == ran) << "seed " << seed << ": the replay took another course";
  }
}

}  // namespace
}  // namespace qv::soak
