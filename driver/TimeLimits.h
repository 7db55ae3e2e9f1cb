#pragma once
// The one table of time limits and pacing of the driver. Passed in as a value;
// tests shrink it.

namespace qv {

struct TimeLimits {
  // Every wait for a client window to come, to go or to change gives up after
  // this long and returns quietly, leaving the client as it is.
  double windowWait = 30.0;
  // Once a mail's send icon has been clicked the mail may have gone, and a
  // mail sent again would reach its recipient twice: the wait for the
  // client's answer (the window closed, the confirmation, the error window)
  // outlasts a client that hangs or crawls for a while. Past it the window
  // still stands unanswered, so the client has not taken the mail.
  double sendAnswerWait = 120.0;
  // The client's windows are shown and minimized without waiting for the
  // client (a hung one must not hold the server), so they take their places
  // a moment later: the room asked to the front is looked for until it stands
  // there, for up to this long.
  double showWait = 2.0;
  // How long the client's frame may take to come to the foreground before
  // keystrokes; if it does not, the operation is given up and sends no key.
  double foregroundWait = 2.0;
  // Pause between two looks of a polling loop. The loop blocks on the event
  // pump for this long, so it never spins.
  double pollInterval = 0.02;
  // Passes of the look for a recipient field in a new forward window before
  // the forward goes on to wait for the whole window. Each pass blocks for up
  // to pollInterval, so this is about one second.
  int forwardFieldPasses = 50;
  // A line in the chat entry box goes out when the client empties the box. A
  // client that holds lines back (a rate limit of a few lines a second) keeps
  // the line until it allows the next one, and needs another Enter then: so
  // Enter is pressed again every chatEnterInterval while the box still holds
  // the line, for up to chatLineWait, first for a line found in the box (a
  // half-typed or held-back one), then for the system's own line.
  // Past chatLineWait the client takes no lines at all: a box that still holds
  // an earlier line is left as it is and the new line is not put in (the
  // earlier line is never overwritten); the system's own line that is still
  // in the box stays there and goes out first with the next line said.
  double chatLineWait = 10.0;
  double chatEnterInterval = 0.5;

  // Fixed pauses that pace the client.
  double afterChatLine = 0.15;
  double beforeComposeFill = 1.0;
  double beforeComposeSend = 1.0;
  double afterForwardClick = 0.2;
  double beforeForwardFill = 0.5;
  double afterForwardField = 0.3;
};

}  // namespace qv
