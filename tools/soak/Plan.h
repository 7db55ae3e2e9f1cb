#pragma once
// A soak run's plan: the scenario the generator wrote, and what the checker
// needs to know of it to tell a right run from a wrong one. Texts are UTF-8,
// as in the scenario and the practice report.
//
// Requests are named by keys, as the server's queues and the client's mails
// name them (see Keys.h): a send is its recipient form and the subject of the
// mail asked for, a find its recipient form, a list or status request the
// bare screen name.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qv::soak {

// The queues the soak watches.
enum class Queue { Send, List, Find, Status };

struct Plan {
  unsigned long long seed = 0;
  std::string scenario;              // valid scenario text, for quorvane-practice too
  int requests = 0;                  // requests made, valid and invalid, of all four kinds
  std::string host;                  // the signed-on screen name: who says the server's lines
  std::vector<std::string> subjects; // the served mailbox, in order: mail number i is subjects[i - 1]
  std::vector<std::string> refused;  // screen names whose mail the client refuses

  // Every room line a member says, (name, message), and the key of the
  // request the server may take from it; lines that make no request the
  // server may take are absent.
  std::map<std::pair<std::string, std::string>, std::string> requestLines;

  // When the operator removes an entry of a queue (double-click).
  std::vector<std::pair<double, Queue>> removals;

  // Where the operator looks at the main window and clicks the server back
  // to running (`start`) or to taking requests (not `start`) if it is not.
  // What the look finds is known only while the world runs (a click finds
  // the caption its command leaves only once that command has ended), so the
  // scenario holds a stand-in there: a click on the splash, long gone, which
  // does nothing. The run turns it into the click it makes (Soak.h).
  struct Look {
    double t = 0;
    bool start = true;
  };
  std::vector<Look> looks;

  double backAt = 0;  // the last fault has cleared and the room, mailbox and server are back
  double end = 0;     // the scenario's end
};

}  // namespace qv::soak
