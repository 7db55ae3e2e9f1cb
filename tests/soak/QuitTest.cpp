// The client's quit is held back right after it took a mail: a client that
// ends then leaves nothing from which the server could tell whether the mail
// went. A paced client's notice that the mail went comes up with its title
// first, and is that notice already. Held back too while one of the server's
// lines is on its way from the entry box to the transcript.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/soak/Plans.h"
#include "tools/practice/Scenario.h"
#include "tools/practice/World.h"
#include "tools/soak/Keys.h"
#include "tools/soak/Soak.h"

namespace qv::soak {
namespace {

using testing::TimeText;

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

TEST(Quit, IsHeldBackWhileTheServersLineIsOnItsWayToTheRoom) {
  // The operator brings the mailbox back in front of the refusal's windows at
  // 30; the server then says that Fullbox1's mailbox is full, and the client,
  // slow by then, shows the line two seconds after its entry box sent it.
  const std::string more = "at 25 slow 2\nat 30 open newmail\n";
  practice::Json ran;
  RunPlan(testing::RefusedForwardPlan(more, Plan::StandIn::What::Quit, {}), &ran);
  double shown = 0;
  for (const auto& line : ran["room"])
    if (line["text"].get<std::string>().find("Fullbox1 mailbox is full") != std::string::npos)
      shown = line["t"].get<double>();
  ASSERT_GT(shown, 30);

  // A quit a second before the client shows the line would leave it in no
  // transcript, though the room heard it; the quit comes three seconds on.
  const double onItsWay = std::round(shown * 1000 - 1000) / 1000;
  const SoakResult result =
      RunPlan(testing::RefusedForwardPlan(more, Plan::StandIn::What::Quit, {onItsWay, onItsWay + 3}));
  EXPECT_EQ(result.scenario.find("at " + TimeText(onItsWay) + " quitclient"), std::string::npos);
  EXPECT_NE(result.scenario.find("at " + TimeText(onItsWay + 3) + " quitclient"), std::string::npos);
  EXPECT_TRUE(result.verdict.Holds()) << (result.verdict.notes.empty() ? "" : result.verdict.notes[0]);
}

}  // namespace
}  // namespace qv::soak
