#pragma once
// The latency run under Wine: the replacement client's scenario, and what its
// report says about how long each request waited.
//
// Every request comes from a member of its own, alone: the one before it has
// been answered and the server is idle again when it is said. So the tick that
// takes it is the first tick after its line, and ticks follow each other one
// second after the previous one returned (an engine tick is re-armed when its
// handler returns). The previous tick returned 0.15 s after its last line was
// said (the pause after every chat line), which the report shows.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qv::bench {

enum class Kind { Send, Find, List, Status };
const char* KindName(Kind kind);

struct Request {
  Kind kind = Kind::Send;
  std::string member;
  std::string command;  // as said in the room, after "/Zed "
  double at = 0;        // seconds after the client's start
};

struct LatencyPlan {
  double delay = 0.05;  // the client's reaction delay
  double openMailbox = 0;
  double frontChat = 0;
  double firstRequest = 0;
  double end = 0;
  std::vector<Request> requests;
};

// 50 sends, 20 finds, 20 lists and 20 statuses, interleaved, each said once
// the one before has been answered, at a spread of phases against the
// one-second tick.
LatencyPlan MakePlan();
std::string ScenarioText(const LatencyPlan& plan);
// The same run for the practice world, in virtual time: the client's part and
// the operator's clicks that the Wine run makes from outside (the splash,
// Get List while New Mail is in front, Start once the chat room is back).
std::string PracticeScenarioText(const LatencyPlan& plan);

// What the design fixes from the tick that takes a request to its mail and
// to its room line: the pauses of the mail and chat operations and one
// client reaction per click or key the path waits on.
struct Fixed {
  double mail = 0;  // 0 for a status request: no mail
  double room = 0;
};
Fixed FixedPauses(Kind kind, double delay);

struct Measured {
  Request request;
  double line = -1;  // its line in the room
  double tick = -1;  // the tick that took it (see above)
  double mail = -1;  // its mail, -1 when none was seen
  double room = -1;  // its room line, -1 when none was seen
  bool clean = true;  // false: an announcement or another request fell in between
};

std::vector<Measured> Measure(const LatencyPlan& plan, const nlohmann::json& report);

}  // namespace qv::bench
