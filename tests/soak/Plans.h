#pragma once
// Short plans for the soak's tests: one request in a scenario written by
// hand, with the stand-ins of one action of the operator.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/soak/Keys.h"
#include "tools/soak/Plan.h"

namespace qv::soak::testing {

// A time as the scenario writes it: whole milliseconds.
inline std::string TimeText(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", t);
  return text;
}

// Stand-ins of `what` at `times`, one group, each with the click of its first
// look, as the generator writes them.
inline void AddStandIns(Plan& plan, Plan::StandIn::What what, const std::vector<double>& times) {
  for (double t : times) {
    plan.scenario += "at " + TimeText(t - kFirstLook) + " click splash\n";
    plan.scenario += "at " + TimeText(t) + " click splash\n";
    plan.standIns.push_back({t, what, 1});
  }
}

// A forward of mail 1 that the client (delay 0.3) refuses, asked for at 10 by
// Fullbox1. `more` holds scenario lines of its own ("at ..." lines) and the
// stand-ins of `what` come at `standIns`; the client is back at 100, the
// mailbox and the room in front at 101.
inline Plan RefusedForwardPlan(const std::string& more, Plan::StandIn::What what,
                               const std::vector<double>& standIns) {
  Plan plan;
  plan.host = "Host";
  plan.subjects = {"Garden planner", "Road trip maps"};
  plan.refused = {"Fullbox1"};
  plan.scenario =
      "signon Host\nnewmail Garden planner\nnewmail Road trip maps\nrefuse Fullbox1\nsetting new\ndelay 0.3\n"
      "at 0.5 click splash\nat 3 open newmail\nat 4 click getlist\nat 6 front chat\nat 7 click start\n"
      "at 10 say Fullbox1: /Host send 1\n" +
      more;
  AddStandIns(plan, what, standIns);
  plan.scenario += "at 100 startclient\nat 100.5 open newmail\nat 101 front chat\nend 800\n";
  plan.requestLines[{"Fullbox1", "/Host send 1"}] = SendKey(RecipientForm("Fullbox1"), "Garden planner");
  plan.requests = 1;
  plan.backAt = 101;
  plan.end = 800;
  return plan;
}

}  // namespace qv::soak::testing
