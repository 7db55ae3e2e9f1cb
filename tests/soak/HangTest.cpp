// While the client hangs, what the operator clicks on it waits, and runs as
// the client wakes, right after what the client held: a refusal's error
// window, a mail it takes. The operator's closing of error windows and the
// client's quit are therefore not made while it hangs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/soak/Keys.h"
#include "tools/soak/Soak.h"

namespace qv::soak {
namespace {

std::string TimeText(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", t);
  return text;
}

// A forward the client refuses. With `hangAt` > 0 the client hangs from then
// for seven seconds (longer than a sender waits for it), and the stand-ins of
// one action `what` come at `standIns`.
Plan RefusedForwardPlan(double hangAt, Plan::StandIn::What what, const std::vector<double>& standIns) {
  Plan plan;
  plan.host = "Host";
  plan.subjects = {"Garden planner", "Road trip maps"};
  plan.refused = {"Fullbox1"};
  plan.scenario =
      "signon Host\nnewmail Garden planner\nnewmail Road trip maps\nrefuse Fullbox1\nsetting new\ndelay 0.3\n"
      "at 0.5 click splash\nat 3 open newmail\nat 4 click getlist\nat 6 front chat\nat 7 click start\n"
      "at 10 say Fullbox1: /Host send 1\n";
  if (hangAt > 0) plan.scenario += "at " + TimeText(hangAt) + " hang 7\n";
  for (double t : standIns) {
    plan.scenario += "at " + TimeText(t - kFirstLook) + " click splash\n";
    plan.scenario += "at " + TimeText(t) + " click splash\n";
    plan.standIns.push_back({t, what, 1});
  }
  plan.scenario += "at 100 startclient\nat 100.5 open newmail\nat 101 front chat\nend 800\n";
  plan.requestLines[{"Fullbox1", "/Host send 1"}] = SendKey(RecipientForm("Fullbox1"), "Garden planner");
  plan.requests = 1;
  plan.backAt = 101;
  plan.end = 800;
  return plan;
}

TEST(Hang, TheOperatorAndTheQuitWaitForTheClientToAnswer) {
  // When the client refuses the forward, in a run without a hang.
  nlohmann::ordered_json ran;
  RunPlan(RefusedForwardPlan(0, Plan::StandIn::What::CloseError, {}), &ran);
  ASSERT_EQ(ran["mails"].size(), 1u);
  const double refused = std::round(ran["mails"][0]["t"].get<double>() * 1000) / 1000;

  // The client hangs between the send click and its answer, which then waits
  // for the hang's end; each action's first candidate comes in the hang, the
  // second once the client has answered again.
  const double hangAt = refused - 0.2;
  for (const Plan::StandIn::What what : {Plan::StandIn::What::CloseError, Plan::StandIn::What::Quit}) {
    const double inHang = hangAt + 2, after = hangAt + 12;
    const SoakResult result = RunPlan(RefusedForwardPlan(hangAt, what, {inHang, after}));
    const char* action = what == Plan::StandIn::What::Quit ? " quitclient" : " closeerror";
    EXPECT_EQ(result.scenario.find("at " + TimeText(inHang) + action), std::string::npos) << action;
    EXPECT_NE(result.scenario.find("at " + TimeText(after) + action), std::string::npos) << action;
    EXPECT_TRUE(result.verdict.Holds()) << (result.verdict.notes.empty() ? "" : result.verdict.notes[0]);
  }
}

}  // namespace
}  // namespace qv::soak
