// The client's quit is held back right after it took a mail: a client that
// ends then leaves nothing from which the server could tell whether the mail
// went. A paced client's notice that the mail went comes up with its title
// first, and is that notice already.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/practice/Scenario.h"
#include "tools/practice/World.h"
#include "tools/soak/Keys.h"
#include "tools/soak/Soak.h"

namespace qv::soak {
namespace {

std::string TimeText(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", t);
  return text;
}

// A list request served by a paced client that confirms every new mail; the
// quit candidates (stand-ins at `quits`) come after the request, the client
// is back at 40.
Plan ListRequestPlan(const std::vector<double>& quits) {
  Plan plan;
  plan.host = "Host";
  plan.subjects = {"Garden planner", "Road trip maps"};
  plan.scenario =
      "signon Host\nnewmail Garden planner\nnewmail Road trip maps\nsetting new\n"
      "confirm\npace 0.036\n"
      "at 0.5 click splash\nat 3 open newmail\nat 4 click getlist\nat 6 front chat\nat 7 click start\n"
      "at 10 say Kim: /Host send list\n";
  for (double t : quits) {
    plan.scenario += "at " + TimeText(t) + " click splash\n";
    plan.standIns.push_back({t, Plan::StandIn::What::Quit, 1});
  }
  plan.scenario += "at 40 startclient\nat 40.5 open newmail\nat 41 front chat\nend 300\n";
  plan.requestLines[{"Kim", "/Host send list"}] = ListKey("Kim");
  plan.requests = 1;
  plan.backAt = 41;
  plan.end = 300;
  return plan;
}

TEST(Quit, IsHeldBackWhileThePacedNoticeOfATakenMailIsStillComing) {
  // When the client takes the mail, in a run without a quit.
  practice::Json ran;
  RunPlan(ListRequestPlan({}), &ran);
  ASSERT_EQ(ran["mails"].size(), 1u);
  const double taken = ran["mails"][0]["t"].get<double>();

  // The first candidate comes while the notice has its title and no text
  // yet; the second, three seconds on, may quit.
  const double early = std::ceil(taken * 1000 + 10) / 1000;
  const SoakResult result = RunPlan(ListRequestPlan({early, early + 3}));
  EXPECT_EQ(result.scenario.find("at " + TimeText(early) + " quitclient"), std::string::npos);
  EXPECT_NE(result.scenario.find("at " + TimeText(early + 3) + " quitclient"), std::string::npos);
  EXPECT_TRUE(result.verdict.Holds()) << (result.verdict.notes.empty() ? "" : result.verdict.notes[0]);
}

}  // namespace
}  // namespace qv::soak
