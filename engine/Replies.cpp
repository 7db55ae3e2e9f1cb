#include "engine/Replies.h"

#include "engine/PutBack.h"

namespace qv {

void SayReply(ServerState& state, Driver& driver, Announcer& announcer, std::string line) {
  state.keptReplies.push_back(std::move(line));
  SayKeptReplies(state, driver, announcer);
}

void SayKeptReplies(ServerState& state, Driver& driver, Announcer& announcer) {
  if (state.keptReplies.empty() || !BringRoomToFront(driver)) return;
  // Each line leaves the list only when the room stands in front to take it;
  // saying one processes events, and the client may go meanwhile. A line the
  // room's entry box does not take the announcer keeps; the lines after it
  // wait here.
  while (!state.keptReplies.empty() && driver.LocateChatRoom() != 0) {
    const std::string line = std::move(state.keptReplies.front());
    state.keptReplies.erase(state.keptReplies.begin());
    if (!announcer.Announce(line)) break;
  }
}

}  // namespace qv
