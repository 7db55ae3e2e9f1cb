#pragma once
// How the replacement AOL client is set up: the client directives of a
// scenario (signon, noclient, newmail, flashmail, refuse, confirm, delay,
// pace, chatlimit, prefs, clicks), and what it records of its run. Texts are
// Windows-1252.

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One entry of a mailbox; its tree text is date, tab, sender, tab, subject.
struct MailEntry {
  std::string subject;
  std::string date = "10/04/99";
  std::string sender = "MailPal";
  std::string TreeText() const { return date + '\t' + sender + '\t' + subject; }
};

struct ClientConfig {
  bool present = true;                 // false: no AOL client at all (noclient)
  std::string screenName;              // signon NAME; empty: no welcome window
  std::vector<MailEntry> newMail;      // the New Mail box, in order
  std::vector<MailEntry> flashMail;    // the Flashmail box "Incoming/Saved Mail"
  std::vector<std::string> refused;    // screen names whose mail is refused
  bool confirm = false;                // every sent new mail is confirmed by a modal OK dialog
  double delay = 0.05;                 // seconds the client takes to react to a click or key
  // Every window the client opens after it has started is built piece by
  // piece: the window with its title first, then its controls in z-order, one
  // every `pace` seconds, each with its text. 0: whole at once.
  double pace = 0;
  // The chat entry box sends at most `chatLimitLines` lines in any
  // `chatLimitSeconds`; 0 lines: no limit.
  int chatLimitLines = 0;
  double chatLimitSeconds = 0;
  // Every click is a click of its own, as in the real client (false: two
  // clicks on Read open the mail twice); true (`clicks merged`): clicks on a
  // control that come before the reaction to an earlier click on it count as
  // that one click.
  bool mergeEarlyClicks = false;
  // The Mail Preferences dialog's first two check boxes when the client starts.
  bool prefFirst = true;
  bool prefSecond = false;
};

enum class DirectiveResult { NotClient, Applied, Bad };

// Applies one scenario line (already converted to Windows-1252, without its
// line end) if it is a client directive. The text of a directive is
// everything after the one blank that follows its keyword, kept exactly.
// NotClient: the line is something else (left for the caller); Bad: a client
// directive with a missing or wrong argument, `error` says why.
DirectiveResult ApplyClientDirective(std::string_view line, ClientConfig& config, std::string* error);

// Seconds of a client directive or action: digits and a point, 0 to 3600.
bool ParseClientSeconds(std::string_view text, double* seconds);

// Splits the text of the action `say NAME: MESSAGE` (what follows "say "):
// the name is everything before the first ": ", the message everything after
// it, kept exactly. False if there is no ": " or the name is empty.
bool SplitSayAction(std::string_view text, std::string* name, std::string* message);

// --- What the client records ------------------------------------------------------

struct RoomLine {  // a transcript line as the client shows it (mark-up removed)
  double t = 0;
  std::string name;
  std::string text;
};

struct SaidLine {  // a line the chat entry box sent, exactly as sent
  double t = 0;
  std::string text;
};

enum class MailKind { Forward, New };
inline const char* MailKindName(MailKind kind) { return kind == MailKind::Forward ? "forward" : "new"; }

struct SentMail {  // a mail the client took (sent or refused)
  double t = 0;
  MailKind kind = MailKind::New;
  std::string to;
  std::string subject;
  std::string text;
  bool refused = false;
};

struct SentIm {
  double t = 0;
  std::string to;
  std::string text;
};

struct ConfirmedPrefs {  // the check boxes of a confirmed Mail Preferences dialog
  double t = 0;
  bool first = false;
  bool second = false;
};

struct MarkedMail {  // a mail of a mailbox that one of its icons acted on
  double t = 0;
  std::string subject;
};

struct ClientRecord {
  std::vector<RoomLine> room;
  std::vector<SaidLine> said;
  std::vector<SentMail> mails;
  std::vector<SentIm> ims;
  std::vector<ConfirmedPrefs> prefs;
  std::vector<MarkedMail> deleted;  // by a Delete icon (mailbox or mail window)
  std::vector<MarkedMail> kept;     // by the mailbox's Keep As New icon
};

}  // namespace qv
