// The generated plan: the same for the same seed, valid scenario text that
// the practice runner takes, every kind of request and operator action in
// it, and an end that leaves the queues their ten minutes.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/practice/Scenario.h"
#include "tools/soak/Checker.h"
#include "tools/soak/Generator.h"
#include "tools/soak/Soak.h"

namespace qv::soak {
namespace {

TEST(Generator, SameSeedSamePlanOtherSeedOtherPlan) {
  const Plan a = Generate(7, 300);
  EXPECT_EQ(a.scenario, Generate(7, 300).scenario);
  EXPECT_EQ(a.requestLines, Generate(7, 300).requestLines);
  EXPECT_NE(a.scenario, Generate(8, 300).scenario);
}

TEST(Generator, ScenarioParsesAndEndsAfterTheDrain) {
  for (unsigned long long seed : {1ULL, 2ULL, 3ULL}) {
    const Plan plan = Generate(seed, 500);
    practice::Scenario scenario;
    std::string error;
    ASSERT_TRUE(practice::ParseScenario(plan.scenario, scenario, error)) << "seed " << seed << ": " << error;
    EXPECT_EQ(plan.requests, 500);
    EXPECT_DOUBLE_EQ(scenario.end, plan.end);
    EXPECT_GE(plan.end, plan.backAt + kDrainSeconds);
    // Nothing happens after the room and the mailbox are back.
    for (const practice::Action& action : scenario.actions) EXPECT_LE(action.at, plan.backAt) << "line " << action.line;
  }
}

// The action keyword of each "at" line ("say", "click requests", ...).
std::set<std::string> ActionsOf(const std::string& scenario) {
  std::set<std::string> kinds;
  std::istringstream in(scenario);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("at ", 0) != 0) continue;
    std::istringstream words(line.substr(3));
    std::string time, keyword, first;
    words >> time >> keyword >> first;
    kinds.insert(keyword == "click" || keyword == "menu" || keyword == "remove" ? keyword + " " + first : keyword);
  }
  return kinds;
}

TEST(Generator, EveryOperatorActionComesUp) {
  // Every stand-in as the action it stands for.
  const Plan plan = Generate(11, 3000);
  const std::set<std::string> kinds = ActionsOf(ScenarioAsRun(plan, std::vector<bool>(plan.standIns.size(), true)));
  for (const char* kind : {"say", "click splash", "click getlist", "click start", "click requests", "open", "front",
                           "closeerror", "ban", "chat", "menu ad", "menu imoff", "menu imon", "remove send",
                           "remove list", "remove find", "remove ban", "hang", "slow", "popup", "compose",
                           "closecompose", "quitclient", "startclient"})
    EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST(Generator, EveryClientDirectiveOverAFewSeeds) {
  std::set<std::string> directives;
  for (unsigned long long seed = 1; seed <= 12; ++seed) {
    std::istringstream in(Generate(seed, 10).scenario);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("at ", 0) != 0 && line.rfind("#", 0) != 0) directives.insert(line.substr(0, line.find(' ')));
  }
  for (const char* directive : {"signon", "newmail", "flashmail", "refuse", "confirm", "delay", "pace", "chatlimit",
                                "prefs", "setting", "clicks", "end"})
    EXPECT_TRUE(directives.count(directive)) << directive;
}

TEST(Generator, RequestsOfEveryKindAndInvalidOnes) {
  const Plan plan = Generate(5, 2000);
  std::set<char> keyed;
  for (const auto& [line, key] : plan.requestLines) keyed.insert(key.front());
  EXPECT_EQ(keyed, (std::set<char>{'S', 'F', 'L', 'T'}));
  // Lines that look like requests but make none the server may take.
  int unkeyed = 0;
  std::istringstream in(plan.scenario);
  std::string line;
  while (std::getline(in, line)) {
    const auto say = line.find(" say ");
    const auto colon = line.find(": /", say);
    if (say == std::string::npos || colon == std::string::npos) continue;
    const std::string name = line.substr(say + 5, colon - say - 5);
    if (!plan.requestLines.count({name, line.substr(colon + 2)})) ++unkeyed;
  }
  EXPECT_GT(unkeyed, 100);
}

// After every start of the client, members who have not spoken before ask
// in the new room's first lines, a little after the start, once the room
// is built: the requests the sixth invariant follows into a new room.
TEST(Generator, RequestsInTheFirstLinesOfEveryNewRoom) {
  for (unsigned long long seed : {1ULL, 2ULL, 3ULL}) {
    const Plan plan = Generate(seed, 3000);
    EXPECT_EQ(plan.requests, 3000);
    std::vector<double> starts;
    std::vector<std::pair<double, std::pair<std::string, std::string>>> says;
    std::istringstream in(plan.scenario);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("at ", 0) != 0) continue;
      const std::size_t blank = line.find(' ', 3);
      const double t = std::stod(line.substr(3, blank - 3));
      const std::string action = line.substr(blank + 1);
      if (action == "startclient") starts.push_back(t);
      if (action.rfind("say ", 0) == 0) {
        const std::size_t colon = action.find(": ");
        says.push_back({t, {action.substr(4, colon - 4), action.substr(colon + 2)}});
      }
    }
    EXPECT_GE(starts.size(), 3u) << "seed " << seed;
    for (double start : starts) {
      int asked = 0;
      for (const auto& [t, said] : says) {
        if (t <= start + 1 || t > start + 1.6 || !plan.requestLines.count(said)) continue;
        bool before = false;
        for (const auto& [u, other] : says) before = before || (u < start && other.first == said.first);
        if (!before) ++asked;
      }
      EXPECT_GE(asked, 1) << "seed " << seed << ", the client started at " << start;
    }
  }
}

// The main window comes only once the splash has said its lines; the
// operator's first clicks on it must wait for it under the slowest chat limit
// the generator draws, or the mail list is never got and the server never
// starts.
TEST(Generator, TheOperatorStartsTheServerUnderASlowChatLimit) {
  for (const char* limit : {"1 1.850", "1 3.000"}) {
    for (unsigned long long seed : {1ULL, 12ULL}) {
      Plan plan = Generate(seed, 40);
      const std::size_t at = plan.scenario.find("\nchatlimit ");
      if (at != std::string::npos) plan.scenario.erase(at + 1, plan.scenario.find('\n', at + 1) - at);
      plan.scenario.insert(plan.scenario.find('\n', plan.scenario.find("signon ")) + 1,
                           std::string("chatlimit ") + limit + "\n");
      const SoakResult result = RunPlan(plan);
      EXPECT_GT(result.verdict.served, 0) << "seed " << seed << ", chatlimit " << limit;
      EXPECT_TRUE(result.verdict.Holds()) << (result.verdict.notes.empty() ? "" : result.verdict.notes.front());
    }
  }
}

}  // namespace
}  // namespace qv::soak
