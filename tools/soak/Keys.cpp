/*
 * Builds the text keys by which a request is matched across queue entries and mails. EntryKey
 * starts from a server queue entry and MailKeys from a mail's fields, and both end in the same
 * small key builders, so equal requests give equal strings. The leading letter keeps kinds apart:
 * a list and a status request for one name differ only there.
 */
#include "tools/soak/Keys.h"

#include "styling/Phrases.h"
#include "tools/practice/Cp1252.h"

namespace qv::soak {

namespace {

// The blanks and the word between an entry's comma and its value: "    Send ".
constexpr std::size_t kEntryVerbLength = 9;
constexpr std::size_t kMaxNumberDigits = 4;

// `tag` then `text`. Built by appending: "F" + std::string(...) trips a false
// -Wrestrict in g++ 12 -O3.
std::string Tagged(char tag, std::string_view text) {
  std::string out(1, tag);
  out += text;
  return out;
}

}  // namespace

std::string SendKey(std::string_view recipientForm, std::string_view subject) {
  std::string key = Tagged('S', recipientForm);
  key += subject;
  return key;
}

std::string FindKey(std::string_view recipientForm) { return Tagged('F', recipientForm); }
std::string ListKey(std::string_view name) { return Tagged('L', name); }
std::string StatusKey(std::string_view name) { return Tagged('T', name); }

std::string RecipientForm(std::string_view name) {
  std::string form = Tagged('(', name);
  form += "),";
  return form;
}

// Numbers count from 1 and leading zeros are accepted, so "0012" gives subjects[11], while "0", an
// empty value or a number past the mailbox falls through to the "#" form.
std::string SubjectOf(std::string_view value, const std::vector<std::string>& subjects) {
  bool digits = !value.empty() && value.size() <= kMaxNumberDigits;
  int number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    number = number * 10 + (c - '0');
  }
  if (digits && number >= 1 && number <= static_cast<int>(subjects.size()))
    return subjects[static_cast<std::size_t>(number - 1)];
  return Tagged('#', value);
}

// For "(Ann Lee),    Send 12" the comma is at 9, so the recipient is "(Ann Lee),", comma kept as
// in RecipientForm, and the value starts at 9 + 1 + 9 = 19: "12". An entry without a comma is all
// recipient, with an empty value.
std::string EntryKey(Queue queue, std::string_view entry, const std::vector<std::string>& subjects) {
  const std::size_t comma = entry.find(',');
  const std::string_view recipient = comma == std::string_view::npos ? entry : entry.substr(0, comma + 1);
  switch (queue) {
    case Queue::Send: {
      const std::size_t valueAt = comma == std::string_view::npos ? entry.size() : comma + 1 + kEntryVerbLength;
      const std::string_view value = valueAt < entry.size() ? entry.substr(valueAt) : std::string_view();
      return SendKey(recipient, SubjectOf(value, subjects));
    }
    case Queue::Find: return FindKey(recipient);
    case Queue::List: return ListKey(entry);
    case Queue::Status: return StatusKey(entry);
  }
  return {};
}

std::vector<std::string> ListRecipients(std::string_view field) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < field.size()) {
    std::size_t end = field.find("), (", at);
    // The piece keeps its closing parenthesis, stripped below.
    std::string_view piece = field.substr(at, end == std::string_view::npos ? std::string_view::npos : end + 1 - at);
    if (!piece.empty() && piece.front() == '(') piece.remove_prefix(1);
    if (!piece.empty() && piece.back() == ')') piece.remove_suffix(1);
    names.emplace_back(piece);
    if (end == std::string_view::npos) break;
    // Skips "), " and lands on the next "(": in "(Ann Lee), (Bob)" the match is at 8, so the next
    // piece starts at 11.
    at = end + 3;
  }
  return names;
}

std::vector<std::string> MailKeys(std::string_view kind, std::string_view to, std::string_view subject) {
  static const std::string findSubject = Phrase(phrases::kFindSubject);
  static const std::string listSubject = Phrase(phrases::kListSubject);
  if (kind == "forward") return {SendKey(to, subject)};
  if (kind != "new") return {};
  if (subject == findSubject) return {FindKey(to)};
  if (subject != listSubject) return {};
  std::vector<std::string> keys;
  // One list mail can answer several requests, one per recipient.
  for (const std::string& name : ListRecipients(to)) keys.push_back(ListKey(name));
  return keys;
}

std::string Phrase(const char* cp1252) { return practice::Cp1252ToUtf8(cp1252); }

}  // namespace qv::soak
