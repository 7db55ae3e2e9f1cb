// The room as a chat log: the time stamp, one log line per room line whatever
// the line holds, and the log of a whole run.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/practice/PracticeFixture.h"
#include "tools/practice/Transcript.h"

namespace qv::practice::test {
namespace {

struct LineCase {
  double t;
  std::string name;
  std::string text;
  std::string want;
};

TEST(Transcript, OneLogLinePerRoomLine) {
  const std::vector<LineCase> cases = {
      {0, "Host", "hello", "[00:00.0] Host: hello\n"},
      {4.1, "Ann Lee", "/qv send 2", "[00:04.1] Ann Lee: /qv send 2\n"},
      // Tenths are rounded, and a rounded-up minute carries over.
      {59.96, "Bob", "x", "[01:00.0] Bob: x\n"},
      {125.04, "Bob", "x", "[02:05.0] Bob: x\n"},
      {5999.9, "Bob", "x", "[99:59.9] Bob: x\n"},
      {6000, "Bob", "x", "[100:00.0] Bob: x\n"},
      // Blanks around the text are the member's own and stay.
      {1, "Cat", "  two  ", "[00:01.0] Cat:   two  \n"},
      {1, "Cat", "", "[00:01.0] Cat: \n"},
      // A line break or tab inside a chat line must not start a line of its own.
      {1, "Eve", "one\rtwo\nthree\tfour", "[00:01.0] Eve: one two three four\n"},
      {1, "Ev\ne", "x", "[00:01.0] Ev e: x\n"},
      // UTF-8 of the frame characters passes unchanged.
      {2, "Host", kOpen + "Quorvane" + kClose, "[00:02.0] Host: " + kOpen + "Quorvane" + kClose + "\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(TranscriptLine(c.t, c.name, c.text), c.want) << c.t << " " << c.text;
}

TEST(Transcript, LogOfAWholeRunFollowsTheRoom) {
  const PracticeRun run(std::string(kClientSetup) + kStarted +
                        "at 10 say Ann Lee: /Host send 2\n"
                        "at 12 say Bob: hi all\n"
                        "end 30\n");
  const std::string log = Transcript(run.report);
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto room = run.Room();
  ASSERT_EQ(lines.size(), room.size()) << log;
  for (std::size_t i = 0; i < room.size(); ++i) EXPECT_EQ(lines[i].substr(lines[i].find("] ") + 2), room[i]);
  EXPECT_NE(log.find("[00:10.0] Ann Lee: /Host send 2\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[00:12.0] Bob: hi all\n"), std::string::npos) << log;
  // The request is served after it was made, and the log says so in order.
  const auto asked = log.find("Ann Lee: /Host send 2");
  const auto sent = log.find("Quorvane: (Ann Lee), 2 sent");
  ASSERT_NE(sent, std::string::npos) << log;
  EXPECT_LT(asked, sent);
}

}  // namespace
}  // namespace qv::practice::test
