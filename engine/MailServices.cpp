#include "engine/MailServices.h"

#include "driver/Text.h"
#include "engine/NameLists.h"
#include "engine/PutBack.h"
#include "engine/Replies.h"
#include "styling/Phrases.h"

namespace qv {

namespace {

constexpr char kLineBreak = '\r';
// The blanks and the word between the comma and the value: "    Send ".
constexpr std::size_t kEntryVerbLength = 9;
// The refused name starts at character 67 of the error text (from 1).
constexpr std::size_t kRefusedNameStart = 66;

}  // namespace

RequestEntry ParseRequestEntry(std::string_view entry) {
  RequestEntry parts;
  const std::size_t comma = entry.find(',');
  if (comma != std::string_view::npos) {
    parts.recipient = std::string(entry.substr(0, comma + 1));
    const std::size_t valueAt = comma + 1 + kEntryVerbLength;
    if (valueAt < entry.size()) parts.value = std::string(entry.substr(valueAt));
  }
  const std::size_t close = entry.find("),");
  if (close != std::string_view::npos) parts.requester = std::string(entry.substr(0, close + 1));
  return parts;
}

std::string RefusedName(std::string_view errorText) {
  // The name ends two characters before the "-" (a blank stands between).
  if (errorText.size() <= kRefusedNameStart + 1) return {};
  const std::size_t dash = errorText.find('-', kRefusedNameStart + 1);
  if (dash == std::string_view::npos) return {};
  return std::string(errorText.substr(kRefusedNameStart, dash - 1 - kRefusedNameStart));
}

std::string MailboxFullLine(std::string_view refusedName) {
  return std::string(phrases::kReplyPrefix) + std::string(refusedName) + phrases::kMailboxFullTail;
}

void RemoveServedEntry(ListBox& queue, const std::string& served) {
  const auto& entries = queue.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == served) {
      queue.RemoveAt(i);
      return;
    }
  }
}

Flow ServeFindRequest(ServerState& state, Driver& driver, Announcer& announcer) {
  if (state.List7.Empty()) return Flow::Continue;
  const std::string served = state.List7.Head();
  const RequestEntry entry = ParseRequestEntry(served);
  const std::string& word = entry.value;

  int matches = 0;
  std::string result = announcer.StyleChatLine(phrases::kFindHeadingOpen);
  result += word;
  result += kLineBreak;
  result += kLineBreak;
  // Built piece by piece: "*" + Upper(word) trips a false -Wrestrict in g++ 12 -O3.
  std::string pattern = "*";
  pattern += Upper(word);
  pattern += '*';
  const std::vector<std::string> mailList = state.List1.Entries();
  for (const std::string& mail : mailList) {
    if (PatternMatch(Upper(mail), pattern)) {
      result += mail;
      result += kLineBreak;
      ++matches;
    }
  }

  const std::string heading = announcer.StyleChatLine(std::string(phrases::kFindHeadingOpen) + word +
                                                      phrases::kFrameClose);
  if (matches == 0) {
    result = heading;
    result += kLineBreak;
    result += kLineBreak;
    result += phrases::kFindNotFound;
    result += kLineBreak;
  }
  const std::string banner = announcer.StyleChatLine(phrases::kBanner);
  const std::string text = phrases::kFindFontPrefix + result + kLineBreak + banner;

  const MailResult mailed = driver.ComposeMail(entry.recipient, phrases::kFindSubject, text);
  // The driver closed what it opened; the room may still stand behind
  // another window. Its line is said only once it is in front.
  if (mailed.outcome == MailOutcome::TimedOut) {
    BringRoomToFront(driver);
    return Flow::EndTick;
  }
  SayReply(driver, announcer,
           mailed.outcome == MailOutcome::Refused
               ? MailboxFullLine(RefusedName(mailed.errorText))
               : std::string(phrases::kReplyPrefix) + entry.requester +
                     (matches != 0 ? phrases::kFindSentTail : phrases::kFindNotFoundTail));
  RemoveServedEntry(state.List7, served);
  return Flow::Continue;
}

Flow ServeListRequests(ServerState& state, Driver& driver, Announcer& announcer) {
  if (state.List4.Empty()) return Flow::Continue;
  const std::string recipients = RecipientList(state.List4);

  std::string listing;
  for (const std::string& mail : state.List1.Entries()) {
    listing += mail;
    listing += kLineBreak;
  }
  const std::string banner = announcer.StyleChatLine(phrases::kBanner);
  const std::string text = banner + kLineBreak + kLineBreak + listing;

  const MailResult mailed = driver.ComposeMail(recipients, phrases::kListSubject, text);
  if (mailed.outcome == MailOutcome::TimedOut) {
    BringRoomToFront(driver);
    return Flow::EndTick;
  }
  // The names as the queue holds them now: a name the operator removed
  // meanwhile got the mail but is not named.
  SayReply(driver, announcer,
           mailed.outcome == MailOutcome::Refused ? MailboxFullLine(RefusedName(mailed.errorText))
                                                  : std::string(phrases::kListSentOpen) + NameList(state.List4));
  state.List4.Clear();
  return Flow::Continue;
}

}  // namespace qv
