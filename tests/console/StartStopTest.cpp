// Start and Stop, the requests toggle, and the click areas behind them.

#include <algorithm>

#include "ConsoleFixture.h"
#include "styling/Phrases.h"

namespace qv::test {
namespace {

using StartStop = ConsoleFixture;

// Builds the expected text of a usage line before styling. The verb brings its own leading blank:
// "abc" with " Send" gives "/abc Send" in quotes, followed by the tail.
std::string Usage(const std::string& trigger, const char* verb, const char* tail) {
  return std::string(phrases::kUsageOpen) + "\"/" + trigger + verb + "\"" + tail;
}

// The click areas check the enabled flags and stay silent, without even the click sound, until a
// list has been fetched. Command2_Click itself has no such check:
// EmptyTriggerWordGivesSlashRightBeforeTheVerb calls it without EnableButtons and gets the start
// lines.
TEST_F(StartStop, StartAndRequestsAreasDoNothingBeforeAGoodGetList) {
  console.Image4_Click();
  console.Image5_Click();
  EXPECT_TRUE(window.log.empty());
  EXPECT_TRUE(driver.log.empty());
  EXPECT_EQ(state.Command2, "Start");
  EXPECT_EQ(state.Command4, "Requests on");
}

TEST_F(StartStop, StartSetsPreferencesFirstAnnouncesThenRuns) {
  EnableButtons();
  state.Text15 = "abc";
  console.Image4_Click();
  // front() on an empty log would be undefined, so the test stops here if nothing was logged.
  ASSERT_GE(driver.log.size(), 1u);
  EXPECT_EQ(driver.log.front(), "prefs");
  EXPECT_EQ(driver.said, StyledAll({phrases::kBanner, Usage("abc", " Send", phrases::kUsageMailTail),
                                    Usage("abc", " Find", phrases::kUsageFindTail)}));
  EXPECT_EQ(window.log, (std::vector<std::string>{"sound:C:\\Server\\Quorv1", "timer1:on", "timer2:on"}));
  EXPECT_EQ(state.Command2, "Stop");
  EXPECT_FALSE(state.trigEnabled);
  // The running overlay is moved onto the Start area, so that the next press there lands on the
  // overlay and stops the server.
  EXPECT_EQ(window.running, kImage4Position);
}

TEST_F(StartStop, TimersAreEnabledOnlyAfterTheStartLines) {
  EnableButtons();
  std::vector<bool> timerOnDuringSay;
  // Samples the timers at each of the three lines; a timer enabled early would show as true in one
  // of them.
  driver.onSay = [&](std::string_view) { timerOnDuringSay.push_back(window.timer1 || window.timer2); };
  console.Command2_Click();
  EXPECT_EQ(timerOnDuringSay, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(window.timer1 && window.timer2);
}

// Start uses the trigger word as it stands and does not fall back to the screen name as the
// trigger dialog does. The blank after the slash is the verb's own.
TEST_F(StartStop, EmptyTriggerWordGivesSlashRightBeforeTheVerb) {
  state.Text15 = "";
  console.Command2_Click();
  ASSERT_EQ(driver.said.size(), 3u);
  EXPECT_EQ(driver.said[1], Styled(std::string(phrases::kFrameOpen) + "\"/ Send\"" + phrases::kUsageMailTail));
  EXPECT_EQ(driver.said[2], Styled(std::string(phrases::kFrameOpen) + "\"/ Find\"" + phrases::kUsageFindTail));
}

TEST_F(StartStop, RunningOverlayStopsOnMouseDownWithoutSound) {
  EnableButtons();
  console.Image4_Click();
  driver.said.clear();
  window.log.clear();
  // The overlay reacts to the press itself. It stops the server as Command2 does, but the log
  // begins with the timers because no click sound is played.
  console.Image2_MouseDown();
  EXPECT_EQ(window.log, (std::vector<std::string>{"timer1:off", "timer2:off"}));
  EXPECT_EQ(driver.said, StyledAll({phrases::kServerStopped}));
  EXPECT_EQ(state.Command2, "Start");
  EXPECT_TRUE(state.trigEnabled);
  // Parked: only the left coordinate moves.
  EXPECT_EQ(window.running, (PixelPoint{kOverlayParkLeft, kImage4Position.top}));
}

// Command2 is one button for both actions and picks by its caption, so three clicks are start,
// stop, start: two banners, one stop line, and timers that end up on.
TEST_F(StartStop, StartStopStartSaysTheStartLinesTwiceAndRuns) {
  EnableButtons();
  console.Command2_Click();
  console.Command2_Click();
  console.Command2_Click();
  EXPECT_EQ(std::count(driver.said.begin(), driver.said.end(), Styled(phrases::kBanner)), 2);
  EXPECT_EQ(std::count(driver.said.begin(), driver.said.end(), Styled(phrases::kServerStopped)), 1);
  EXPECT_TRUE(window.timer1 && window.timer2);
  EXPECT_EQ(state.Command2, "Stop");
}

// The captions serve as the state and are compared exactly. "stop" and "Requests Off" differ only
// in letter case from the known ones, yet nothing is announced and the caption stays.
TEST_F(StartStop, UnknownCaptionsDoNothing) {
  EnableButtons();
  state.Command2 = "stop";
  state.Command4 = "Requests Off";
  console.Command2_Click();
  console.Command4_Click();
  EXPECT_TRUE(driver.log.empty());
  EXPECT_EQ(state.Command2, "stop");
  EXPECT_EQ(state.Command4, "Requests Off");
}

TEST_F(StartStop, RequestsToggleAnnouncesBeforeTheCaptionChanges) {
  EnableButtons();
  std::vector<std::string> captionDuringSay;
  // Records the caption while the line is being said. It is still the old one each time, so a
  // request that arrives during the announcement is judged by the state before the change.
  driver.onSay = [&](std::string_view) { captionDuringSay.push_back(state.Command4); };

  console.Image5_Click();
  EXPECT_EQ(state.Command4, "Requests off");
  EXPECT_EQ(window.requestsOff, kImage5Position);

  console.Image1_Click();  // the overlay now lies on the area
  EXPECT_EQ(state.Command4, "Requests on");
  EXPECT_EQ(window.requestsOff, (PixelPoint{kOverlayParkLeft, kImage5Position.top}));

  EXPECT_EQ(driver.said, StyledAll({phrases::kRequestsStopped, phrases::kRequestsTaken}));
  EXPECT_EQ(captionDuringSay, (std::vector<std::string>{"Requests on", "Requests off"}));
  EXPECT_EQ(window.Sounds(), 1);  // the overlay plays none
}

// Requests go off when the caption says so: the lines the room showed until
// then are marked to be taken still, those of the announcement's time too;
// turning them on again forgets the mark.
TEST_F(StartStop, RequestsOffMarksTheRoomAsTheCaptionChanges) {
  EnableButtons();
  state.anchorRoom = 7;
  driver.roomText = "Ann:  hi";
  // The room grows while the announcement goes out. A mark taken before it would end at 8, the
  // length of "Ann:  hi"; taken after it, readEnd is 8 + 21 = 29 and the tail is Bob's line with
  // its leading \r.
  driver.onSay = [&](std::string_view) { driver.roomText += "\rBob:  /Zed send list"; };
  console.Image5_Click();
  ASSERT_EQ(state.requestsOffMarks.size(), 1u);
  EXPECT_EQ(state.requestsOffMarks[0].room, 7u);
  EXPECT_EQ(state.requestsOffMarks[0].tail, "\rBob:  /Zed send list");
  EXPECT_EQ(state.requestsOffMarks[0].readEnd, driver.roomText.size());
  console.Image1_Click();
  EXPECT_TRUE(state.requestsOffMarks.empty());
}

// Start leaves the requests caption alone; the two switches are independent.
TEST_F(StartStop, RequestsOffWhileStoppedStaysOffAfterStart) {
  EnableButtons();
  console.Command4_Click();
  console.Command2_Click();
  EXPECT_EQ(state.Command4, "Requests off");
  EXPECT_EQ(state.Command2, "Stop");
}

TEST_F(StartStop, Command1AnnouncesTheNameOnly) {
  console.Command1_Click();
  EXPECT_EQ(driver.said, StyledAll({phrases::kServerName}));
  EXPECT_EQ(state.Command2, "Start");
}

TEST_F(StartStop, CommandDuringAnAnnouncementRunsRightAfterIt) {
  EnableButtons();
  // The guard is needed because Command1's own line calls onSay again, and without it each such
  // line would ask for another.
  bool once = false;
  driver.onSay = [&](std::string_view) {
    if (!once) {
      once = true;
      console.Command1_Click();  // the operator clicks while the banner goes out
    }
  };
  console.Command2_Click();
  // A held command runs after the line under way, not after the whole start: the server name comes
  // second, and the two places left are for Start's usage lines.
  ASSERT_EQ(driver.said.size(), 4u);
  EXPECT_EQ(driver.said[0], Styled(phrases::kBanner));
  EXPECT_EQ(driver.said[1], Styled(phrases::kServerName));
}

}  // namespace
}  // namespace qv::test
