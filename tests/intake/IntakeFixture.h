#pragma once
// A server state with a trigger word and a mail list, a scripted room, and the
// first two phases of the tick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Intake.h"
#include "engine/ServerState.h"
#include "tests/support/FakeDriver.h"

namespace qv::testing {

class IntakeTest : public ::testing::Test {
 protected:
  IntakeTest() {
    state.Text15 = "Zed";
    SetMailCount(20);
  }

  void SetMailCount(int count) {
    std::vector<std::string> mails;
    for (int i = 1; i <= count; ++i) mails.push_back(std::to_string(i) + ".)     Mail " + std::to_string(i));
    state.List1.Replace(mails);
  }

  // Intake and anchor move, as the tick runs them.
  Flow Tick() {
    if (TakeChatCommands(state, driver) == Flow::EndTick) return Flow::EndTick;
    return MoveChatAnchor(state, driver);
  }

  // Empties the queues, as the services do once they have served them.
  void ServeAll() {
    state.List2.Clear();
    state.List4.Clear();
    state.List7.Clear();
    state.List8.Clear();
  }

  using Entries = std::vector<std::string>;
  void ExpectQueues(const Entries& send, const Entries& list, const Entries& find,
                    const Entries& status, const std::string& what = {}) {
    EXPECT_EQ(state.List2.Entries(), send) << what;
    EXPECT_EQ(state.List4.Entries(), list) << what;
    EXPECT_EQ(state.List7.Entries(), find) << what;
    EXPECT_EQ(state.List8.Entries(), status) << what;
  }

  ServerState state;
  FakeDriver driver;
};

}  // namespace qv::testing
