#include "engine/Replies.h"

#include "engine/PutBack.h"

namespace qv {

void SayReply(Driver& driver, Announcer& announcer, std::string_view line) {
  announcer.Keep(line);
  SayKeptReplies(driver, announcer);
}

void SayKeptReplies(Driver& driver, Announcer& announcer) {
  announcer.DropStaleLines();
  if (!announcer.HoldsLines()) return;
  if (!BringRoomToFront(driver)) return;
  // A line leaves the kept lines only when the room takes it; saying one
  // processes events, and the client may go meanwhile. Under a service's
  // scope, a line whose room goes from the front while it is typed (an
  // operator's click runs inside the fade) stays kept, with the lines after
  // it, and is said at the scope's end or by the next tick, with the room
  // brought back.
  const Announcer::ServiceScope scope(announcer);
  announcer.SayKept();
}

}  // namespace qv
