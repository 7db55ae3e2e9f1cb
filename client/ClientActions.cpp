/*
 * Turns the text of a scenario action into a ClientAction and carries such an action out on an
 * AolClient. The parser splits the text at its first blank, chooses the kind by keyword and fills
 * just the fields that kind uses; the performer maps each kind to one call on the client. The two
 * functions share nothing but the ClientAction, so parsing needs no client.
 */
#include "client/ClientActions.h"

#include "client/AolClient.h"
#include "client/ClientConfig.h"

namespace qv {

// `action` is written only when the result is Parsed, and must not be null then; `error` may be
// null and is set only for Bad.
ActionParse ParseClientAction(std::string_view text, ClientAction* action, std::string* error) {
  const auto blank = text.find(' ');
  const bool hasRest = blank != std::string_view::npos;
  // Without a blank, `blank` is npos and substr takes the whole text as the keyword.
  const std::string_view keyword = text.substr(0, blank);
  const std::string_view rest = hasRest ? text.substr(blank + 1) : std::string_view();
  auto bad = [&](const char* why) {
    if (error) *error = std::string(keyword) + ": " + why;
    return ActionParse::Bad;
  };
  using K = ClientAction::Kind;
  ClientAction a;
  if (keyword == "say") {
    a.kind = K::Say;
    if (!hasRest || !SplitSayAction(rest, &a.name, &a.text)) return bad("needs NAME: MESSAGE");
  } else if (keyword == "open") {
    if (rest == "newmail") {
      a.kind = K::OpenNewMail;
    } else if (rest == "flashmail") {
      a.kind = K::OpenFlashMail;
    } else {
      return bad("needs newmail or flashmail");
    }
  } else if (keyword == "front") {
    if (rest != "chat") return bad("needs chat");
    a.kind = K::FrontChat;
  } else if (keyword == "closeerror" || keyword == "compose" || keyword == "closecompose" ||
             keyword == "quitclient" || keyword == "startclient") {
    // Even a lone trailing blank counts as an argument here, so "compose " is Bad while "compose"
    // parses.
    if (hasRest) return bad("takes nothing after it");
    a.kind = keyword == "closeerror"     ? K::CloseError
             : keyword == "compose"      ? K::Compose
             : keyword == "closecompose" ? K::CloseCompose
             : keyword == "quitclient"   ? K::QuitClient
                                         : K::StartClient;
  } else if (keyword == "hang" || keyword == "slow") {
    a.kind = keyword == "hang" ? K::Hang : K::Slow;
    if (!hasRest || !ParseClientSeconds(rest, &a.seconds)) return bad("needs seconds (0 to 3600)");
  } else if (keyword == "room") {
    a.kind = K::Room;
    if (!hasRest || rest.empty()) return bad("needs a room name");
    // Later blanks stay in the text: "room Lobby 12" gives the room name "Lobby 12".
    a.text = std::string(rest);
  } else if (keyword == "popup") {
    a.kind = K::Popup;
    if (!hasRest || rest.empty()) return bad("needs a text");
    a.text = std::string(rest);
  } else {
    return ActionParse::NotClient;
  }
  *action = std::move(a);
  return ActionParse::Parsed;
}

void PerformClientAction(AolClient& client, const ClientAction& action) {
  using K = ClientAction::Kind;
  // The results of OpenMailbox, CloseErrorWindows and CloseOperatorCompose are dropped, so an
  // action that found nothing to do passes silently.
  switch (action.kind) {
    case K::Say: client.MemberSays(action.name, action.text); break;
    case K::OpenNewMail: client.OpenMailbox(Mailbox::NewMail); break;
    case K::OpenFlashMail: client.OpenMailbox(Mailbox::FlashMail); break;
    case K::FrontChat: client.BringChatToFront(); break;
    case K::CloseError: client.CloseErrorWindows(); break;
    case K::Compose: client.OperatorCompose(); break;
    case K::CloseCompose: client.CloseOperatorCompose(); break;
    case K::Hang: client.Hang(action.seconds); break;
    case K::Slow: client.SetReactionDelay(action.seconds); break;
    case K::Popup: client.Popup(action.text); break;
    case K::QuitClient: client.Quit(); break;
    case K::StartClient: client.StartAgain(); break;
    case K::Room: client.EnterRoom(action.text); break;
  }
}

}  // namespace qv
