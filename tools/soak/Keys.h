#pragma once
// How the soak names a request: one text per request that the server's queue
// entries, the client's mails and the room's reply lines all lead back to.
// Texts are UTF-8.
//
//   send    "S" + recipient form ("(Ann Lee),") + the subject of the mail asked for
//   find    "F" + recipient form
//   list    "L" + screen name
//   status  "T" + screen name
//
// A send whose number names no mail of the mailbox keys to "#" + the number
// as typed in place of a subject: no mail can answer it.

#include <string>
#include <string_view>
#include <vector>

#include "tools/soak/Plan.h"

namespace qv::soak {

std::string SendKey(std::string_view recipientForm, std::string_view subject);
std::string FindKey(std::string_view recipientForm);
std::string ListKey(std::string_view name);
std::string StatusKey(std::string_view name);

// "(" + name + "),"
std::string RecipientForm(std::string_view name);

// The subject of the mail a send value asks for: one to four digits naming
// mail 1 to n of `subjects`; otherwise "#" + the value.
std::string SubjectOf(std::string_view value, const std::vector<std::string>& subjects);

// The key of a queue entry as the server writes it.
std::string EntryKey(Queue queue, std::string_view entry, const std::vector<std::string>& subjects);

// The names of a list mail's recipient field "(Ann Lee), (Bob)".
std::vector<std::string> ListRecipients(std::string_view field);

// The keys a mail answers, from its kind ("forward" or "new"), recipient
// field and subject; empty for a mail that answers no kind of request.
std::vector<std::string> MailKeys(std::string_view kind, std::string_view to, std::string_view subject);

// The server's own texts in UTF-8.
std::string Phrase(const char* cp1252);

}  // namespace qv::soak
