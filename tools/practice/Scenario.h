#pragma once
// The practice scenario: how the client is set up, what is stored before
// start, and what the room and the operator do when. UTF-8 text, one directive
// a line; texts are converted to Windows-1252 as the client holds them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/ClientActions.h"
#include "client/ClientConfig.h"
#include "console/MainWindowPort.h"

namespace qv::practice {

enum class ClickArea { getlist, start, requests, options, exit, send, close, minimize, help, splash };
enum class QueueList { send, list, find, ban };

struct Action {
  enum class Kind {
    Client,         // what the room, the operator at the client or the client does: `client`
    Click,          // area
    Menu,           // item
    Answer,         // text
    Cancel,
    Ban,            // text
    Chat,           // text
    Remove,         // list, index
  };
  double at = 0;
  Kind kind = Kind::Client;
  ClientAction client;
  std::string text;
  ClickArea area = ClickArea::getlist;
  MenuItem item = MenuItem::None;
  QueueList list = QueueList::send;
  int index = 0;
  int line = 0;  // where it stands in the scenario
};

struct Scenario {
  ClientConfig client;  // from the client directives (ClientConfig.h)
  std::optional<std::string> setting;     // stored mailbox choice before start
  long long clockSeconds = 21 * 3600 + 5 * 60 + 7;  // time of day at start (9:05:07 PM)
  double end = 0;
  std::vector<Action> actions;            // in scenario order
};

// Parses a whole scenario. On a bad line gives false and `error` names the
// line: "line 7: ...".
bool ParseScenario(std::string_view text, Scenario& scenario, std::string& error);

}  // namespace qv::practice
