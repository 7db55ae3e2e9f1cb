#include "engine/Engine.h"

#include "engine/Intake.h"

namespace qv {

void Engine::Timer1_Timer() {
  const MailboxLayout layout = state_.MailboxChoice();
  (void)layout;  // read at the start of the tick; the services use it
  if (TakeChatCommands(state_, driver_) == Flow::EndTick) return;
  if (MoveChatAnchor(state_, driver_) == Flow::EndTick) return;
}

void Engine::Timer2_Timer() {}

}  // namespace qv
