/*
 * Tells the chat room how much work is queued. One path answers a single waiting status request,
 * the other waits and then announces the load and the command syntax. Both take their numbers from
 * the lists in the shared ServerState and hand finished lines to the Announcer; only the status
 * reply itself alters a list, dropping the name it answers from List8.
 */
#include "engine/StatusService.h"

#include "driver/Text.h"
#include "styling/Phrases.h"

namespace qv {

namespace {

// The verb brings its own leading space: trigger "Zed" with " Find" gives "/Zed Find" between the
// quotes.
std::string UsageLine(std::string_view trigger, std::string_view verb, std::string_view tail) {
  std::string line = phrases::kUsageOpen;
  line += '"';
  line += '/';
  line += trigger;
  line += verb;
  line += '"';
  line += tail;
  return line;
}

}  // namespace

std::string UsageMailLine(std::string_view trigger) {
  return UsageLine(trigger, " Send", phrases::kUsageMailTail);
}

std::string UsageFindLine(std::string_view trigger) {
  return UsageLine(trigger, " Find", phrases::kUsageFindTail);
}

int PendingFor(const ServerState& state, std::string_view screenName) {
  std::string pattern = "*";
  pattern += Upper(screenName);
  pattern += '*';
  int count = 0;
  // The surrounding stars let one pattern fit both entry forms: for "Ann", "*ANN*" matches "(ANN),
  // SEND 3" and the bare "ANN" of List4.
  for (const ListBox* queue : {&state.List2, &state.List4, &state.List7}) {
    for (const std::string& entry : queue->Entries()) {
      if (PatternMatch(Upper(entry), pattern)) ++count;
    }
  }
  return count;
}

Flow ServeStatusRequest(ServerState& state, Announcer& announcer) {
  if (state.List8.Empty()) return Flow::Continue;
  // Kept as a copy because the reply still needs the name after RemoveAt drops the entry.
  const std::string name = state.List8.Head();
  const int mine = PendingFor(state, name);
  const std::size_t total = state.List2.Count() + state.List4.Count() + state.List7.Count();
  state.List8.RemoveAt(0);
  announcer.Announce(std::string(phrases::kReplyPrefix) + name + ", " + std::to_string(mine) +
                     phrases::kRequestsPendingTail);
  announcer.Announce(std::string(phrases::kFrameOpen) + std::to_string(total) +
                     phrases::kTotalPendingTail);
  return Flow::Continue;
}

void AnnouncePending(ServerState& state, Driver& driver, Announcer& announcer) {
  driver.Wait(kAnnouncementCycleSeconds);
  const std::size_t pending = state.List2.Count() + state.List4.Count() + state.List8.Count();
  // Said only if the room takes them now, never kept: a round the room was
  // away for is skipped, the next round says it afresh.
  if (!announcer.AnnounceOrDrop(std::string(phrases::kAnnounceCountOpen) + std::to_string(pending) +
                                phrases::kAnnounceCountTail))
    return;
  if (!announcer.AnnounceOrDrop(UsageMailLine(state.Text15))) return;
  announcer.AnnounceOrDrop(UsageFindLine(state.Text15));
}

}  // namespace qv
