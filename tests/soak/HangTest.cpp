// While the client hangs, what the operator clicks on it waits, and runs as
// the client wakes, right after what the client held: a refusal's error
// window, a mail it takes. The operator's closing of error windows and the
// client's quit are therefore not made while it hangs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/soak/Plans.h"
#include "tools/soak/Soak.h"

namespace qv::soak {
namespace {

using testing::RefusedForwardPlan;
using testing::TimeText;

TEST(Hang, TheOperatorAndTheQuitWaitForTheClientToAnswer) {
  // When the client refuses the forward, in a run without a hang.
  nlohmann::ordered_json ran;
  RunPlan(RefusedForwardPlan("", Plan::StandIn::What::CloseError, {}), &ran);
  ASSERT_EQ(ran["mails"].size(), 1u);
  const double refused = std::round(ran["mails"][0]["t"].get<double>() * 1000) / 1000;

  // The client hangs between the send click and its answer, which then waits
  // for the hang's end; each action's first candidate comes in the hang, the
  // second once the client has answered again.
  const double hangAt = refused - 0.2;
  for (const Plan::StandIn::What what : {Plan::StandIn::What::CloseError, Plan::StandIn::What::Quit}) {
    const double inHang = hangAt + 2, after = hangAt + 12;
    const std::string hang = "at " + TimeText(hangAt) + " hang 7\n";
    const SoakResult result = RunPlan(RefusedForwardPlan(hang, what, {inHang, after}));
    const char* action = what == Plan::StandIn::What::Quit ? " quitclient" : " closeerror";
    EXPECT_EQ(result.scenario.find("at " + TimeText(inHang) + action), std::string::npos) << action;
    EXPECT_NE(result.scenario.find("at " + TimeText(after) + action), std::string::npos) << action;
    EXPECT_TRUE(result.verdict.Holds()) << (result.verdict.notes.empty() ? "" : result.verdict.notes[0]);
  }
}

}  // namespace
}  // namespace qv::soak
