#include "engine/Replies.h"

#include "engine/PutBack.h"

namespace qv {

void SayReply(ServerState& state, Driver& driver, Announcer& announcer, std::string line) {
  state.keptReplies.push_back(std::move(line));
  SayKeptReplies(state, driver, announcer);
}

void SayKeptReplies(ServerState& state, Driver& driver, Announcer& announcer) {
  if (state.keptReplies.empty() && !announcer.HoldsLines()) return;
  if (!BringRoomToFront(driver)) return;
  // Each line leaves the list only when the room stands in front to take it;
  // saying one processes events, and the client may go meanwhile. A line the
  // room's entry box does not take the announcer keeps; the lines after it
  // wait here. Under a service's scope, a line whose room goes from the front
  // while it is typed (an operator's click runs inside the fade) is kept by
  // the announcer as well, not dropped, and what the announcer keeps is said
  // at the scope's end or by the next tick, with the room brought back.
  const Announcer::ServiceScope scope(announcer);
  while (!state.keptReplies.empty() && driver.LocateChatRoom() != 0) {
    const std::string line = std::move(state.keptReplies.front());
    state.keptReplies.erase(state.keptReplies.begin());
    if (!announcer.Announce(line)) break;
  }
}

}  // namespace qv
