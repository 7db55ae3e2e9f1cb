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

// How long before a quit or a closing of error windows is due the world is
// first looked at (see Plan::StandIn).
inline constexpr double kFirstLook = 1;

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

  // Actions that depend on what the world shows when they are due, so that
  // the scenario holds a stand-in for each (a click on the splash, long gone,
  // which does nothing) and the run turns it into the action (Soak.h):
  // - Start, Requests: the operator looks at the main window and clicks the
  //   server back to running or to taking requests if it is not (a click
  //   finds the caption its command leaves only once that command has ended);
  // - Quit: the client quits, but not right after it took a mail the server
  //   has not seen go yet: a client that ends then leaves nothing from which
  //   any program outside it could tell whether the mail went; nor while
  //   one of the server's lines is on its way from the entry box to the
  //   transcript (the room heard it, the client that ends never shows it);
  // - CloseError: the operator closes the error windows, but not one that
  //   came up in the last second (no one sees and closes a window that fast,
  //   and the server reads its text as it comes);
  // and neither a quit nor a closing while the client hangs: done to a hung
  // client, it runs as the client wakes, right after what the client held.
  // The candidates of one action share a group: the first that may go makes
  // it, the others do nothing. A quit or a closing of error windows first
  // looks at the world kFirstLook seconds before it is due, at a stand-in
  // click of its own that never becomes anything: the scenario holds an
  // action at every moment the run looks at the world, so that the driver's
  // waits wake at the same moments when the scenario is replayed.
  struct StandIn {
    enum class What { Start, Requests, Quit, CloseError };
    double t = 0;
    What what = What::Start;
    int group = 0;
  };
  std::vector<StandIn> standIns;

  double backAt = 0;  // the last fault has cleared and the room, mailbox and server are back
  double end = 0;     // the scenario's end
};

}  // namespace qv::soak
