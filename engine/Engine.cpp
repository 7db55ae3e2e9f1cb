#include "engine/Engine.h"

#include "engine/Intake.h"
#include "engine/MailServices.h"
#include "engine/Replies.h"
#include "engine/SendService.h"
#include "engine/StatusService.h"

namespace qv {

void Engine::Timer1_Timer() {
  // The services take the room out of sight; what commands running in their
  // waits say is said once the room is back in front.
  const Announcer::ServiceScope service(announcer_);
  const MailboxLayout layout = state_.MailboxChoice();
  SayKeptReplies(driver_, announcer_);
  if (TakeChatCommands(state_, driver_) == Flow::EndTick) return;
  if (MoveChatAnchor(state_, driver_) == Flow::EndTick) return;
  if (ServeSendRequest(state_, driver_, announcer_, layout) == Flow::EndTick) return;
  if (ServeFindRequest(state_, driver_, announcer_) == Flow::EndTick) return;
  if (ServeListRequests(state_, driver_, announcer_) == Flow::EndTick) return;
  ServeStatusRequest(state_, announcer_);
}

void Engine::Timer2_Timer() { AnnouncePending(state_, driver_, announcer_); }

}  // namespace qv
