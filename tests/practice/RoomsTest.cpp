// Every chat room the client shows is read once: a client started again, a
// room changed, a room whose top scrolled away, two rooms taking turns. Each
// request said in the room the server watches gives exactly one mail.

#include <map>
#include <string>
#include <vector>

#include "tests/practice/PracticeFixture.h"

namespace qv::practice::test {
namespace {

// "at T say NAME: /Host send N" for `names`, `gap` seconds apart from `from`;
// gives the time after the last.
double Requests(std::string& scenario, double from, double gap, const std::vector<std::string>& names) {
  double t = from;
  int mail = 0;
  for (const std::string& name : names) {
    scenario += "at " + std::to_string(t) + " say " + name + ": /Host send " + std::to_string(mail % 3 + 1) + "\n";
    ++mail;
    t += gap;
  }
  return t;
}

// "at T say NAME: TEXT" `count` times, all within `seconds` from `from`.
void Chatter(std::string& scenario, double from, double seconds, int count) {
  for (int i = 0; i < count; ++i)
    scenario += "at " + std::to_string(from + seconds * i / count) + " say Chatty: line " + std::to_string(i) + "\n";
}

std::vector<std::string> Names(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

// The client quits and starts again; the operator opens the mailbox and
// brings the new room to the front, as after a lost connection.
std::string Restart(double at) {
  return "at " + std::to_string(at) + " quitclient\n" + "at " + std::to_string(at + 5) + " startclient\n" +
         "at " + std::to_string(at + 5.5) + " open newmail\n" + "at " + std::to_string(at + 6) + " front chat\n";
}

TEST(Rooms, EveryRequestSaidInARoomTheServerWatchesGivesOneMail) {
  struct Case {
    std::string name;
    std::string actions;
    std::vector<std::string> askers;  // each asked once, in a room the server watches
  };
  std::vector<Case> cases;
  {
    Case c{"a restart, twelve requests three seconds apart in the new room", {}, Names("New", 12)};
    Requests(c.actions, 10, 3, {"Old1", "Old2"});
    c.actions += Restart(30);
    Requests(c.actions, 40, 3, c.askers);
    c.askers.insert(c.askers.begin(), {"Old1", "Old2"});
    cases.push_back(c);
  }
  {
    Case c{"a room change, requests right after it", {}, Names("There", 5)};
    Requests(c.actions, 10, 2, {"Here1"});
    c.actions += "at 20 room Town Square\n";
    Requests(c.actions, 20.5, 2, c.askers);
    c.askers.insert(c.askers.begin(), "Here1");
    cases.push_back(c);
  }
  {
    Case c{"two rooms taking turns in front", {}, {}};
    Requests(c.actions, 10, 2, {"A1", "A2"});
    c.actions += "at 20 room Town Square\n";
    Requests(c.actions, 21, 2, {"B1", "B2"});
    c.actions += "at 40 room Lobby 12\n";
    Requests(c.actions, 41, 2, {"A3"});
    c.actions += "at 60 room Town Square\n";
    Requests(c.actions, 61, 2, {"B3", "B4"});
    c.actions += "at 80 room Lobby 12\n";
    Requests(c.actions, 81, 2, {"A4"});
    c.askers = {"A1", "A2", "B1", "B2", "A3", "B3", "B4", "A4"};
    cases.push_back(c);
  }
  {
    // The room keeps its last lines only: a burst of chatter within one tick
    // scrolls the top, the anchor's first lines with it, away.
    Case c{"a trimmed top", {}, Names("Late", 3)};
    Chatter(c.actions, 6, 3, 260);
    Requests(c.actions, 12.01, 0.01, c.askers);
    Chatter(c.actions, 12.05, 0.3, 246);
    cases.push_back(c);
  }
  {
    Case c{"back to a room read before", {}, {"A1", "A2"}};
    Requests(c.actions, 10, 2, c.askers);
    c.actions += "at 30 room Town Square\n";
    Chatter(c.actions, 31, 2, 3);
    c.actions += "at 40 room Lobby 12\n";
    cases.push_back(c);
  }
  {
    // Lines said again word for word, also the ones the anchor is made of.
    Case c{"the same lines said again", {}, {"Echo1", "Echo2"}};
    Requests(c.actions, 10, 0.5, {"Echo1"});
    for (int i = 0; i < 8; ++i) c.actions += "at " + std::to_string(11 + i * 0.1) + " say Chatty: again\n";
    Requests(c.actions, 20, 0.5, {"Echo2"});
    for (int i = 0; i < 8; ++i) c.actions += "at " + std::to_string(21 + i * 0.1) + " say Chatty: again\n";
    cases.push_back(c);
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PracticeRun run(std::string(kClientSetup) + kStarted + c.actions + "end 400\n");
    std::map<std::string, int> mails;
    for (const auto& mail : run.report["mails"]) ++mails[mail["to"].get<std::string>()];
    std::map<std::string, int> expected;
    for (const std::string& name : c.askers) ++expected["(" + name + "),"];
    EXPECT_EQ(mails, expected);
    EXPECT_TRUE(run.State()["send"].empty());
  }
}

}  // namespace
}  // namespace qv::practice::test
