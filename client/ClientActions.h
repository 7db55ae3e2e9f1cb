#pragma once
// The client-side actions of a scenario, shared by both hosts: what a room
// member, the operator at the client, or the client itself does at a moment
// of the run (`say`, `open`, `front chat`, `closeerror`, `compose`,
// `closecompose`, `hang`, `slow`, `popup`, `quitclient`, `startclient`,
// `room`).
// Texts are Windows-1252.

#include <string>
#include <string_view>

namespace qv {

class AolClient;

struct ClientAction {
  enum class Kind {
    Say,           // name, text
    OpenNewMail,
    OpenFlashMail,
    FrontChat,
    CloseError,
    Compose,
    CloseCompose,
    Hang,          // seconds
    Slow,          // seconds
    Popup,         // text
    QuitClient,
    StartClient,
    Room,          // text: the room's name
  };
  Kind kind = Kind::Say;
  std::string name;
  std::string text;
  double seconds = 0;
};

enum class ActionParse { NotClient, Parsed, Bad };

// Parses an action (what follows "at SECONDS "). NotClient: the action is
// someone else's (left for the caller); Bad: a client action with a missing
// or wrong argument, `error` says why.
ActionParse ParseClientAction(std::string_view text, ClientAction* action, std::string* error);

// Does the action on the client.
void PerformClientAction(AolClient& client, const ClientAction& action);

}  // namespace qv
