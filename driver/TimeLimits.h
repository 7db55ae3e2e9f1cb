#pragma once
// The one table of time limits and pacing of the driver. Passed in as a value;
// tests shrink it.

namespace qv {

struct TimeLimits {
  // Every wait for a client window to come, to go or to change gives up after
  // this long and returns quietly, leaving the client as it is.
  double windowWait = 30.0;
  // Pause between two looks of a polling loop. The loop blocks on the event
  // pump for this long, so it never spins.
  double pollInterval = 0.02;
  // Passes of the look for a recipient field in a new forward window before
  // the forward goes on to wait for the whole window. Each pass blocks for up
  // to pollInterval, so this is about one second.
  int forwardFieldPasses = 50;
  // Passes of the flush of the chat entry box before a line is sent, and how
  // long each pass waits for the client to take the Enter. A client that never
  // empties its box must not hold the system for ever: after this many Enters
  // (about 2 s in all) the line is put in over the stuck text all the same.
  int chatFlushPasses = 5;
  double chatFlushWait = 0.4;

  // Fixed pauses that pace the client.
  double afterChatLine = 0.15;
  double beforeComposeFill = 1.0;
  double beforeComposeSend = 1.0;
  double afterForwardClick = 0.2;
  double beforeForwardFill = 0.5;
  double afterForwardField = 0.3;
};

}  // namespace qv
