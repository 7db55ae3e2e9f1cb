#pragma once
// The engine: the tick that takes chat commands and serves the queues, and the
// announcement cycle. Chief header of the engine.

#include "driver/Driver.h"
#include "engine/Flow.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"

namespace qv {

class Engine {
 public:
  Engine(ServerState& state, Driver& driver, Announcer& announcer)
      : state_(state), driver_(driver), announcer_(announcer) {}

  // One engine tick (Timer1, every 1000 ms while the server runs): the phases
  // in their fixed order, each to its end; a phase that ends the tick stops it.
  void Timer1_Timer();

  // One announcement cycle (Timer2): waits 120 s, then tells the room how many
  // commands are pending and how to ask.
  void Timer2_Timer();

 private:
  ServerState& state_;
  Driver& driver_;
  Announcer& announcer_;
};

}  // namespace qv
