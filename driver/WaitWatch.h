#pragma once
// What one wait of the driver took, for whoever checks that no wait outlasts
// its limit. Times are seconds on the window system's clock.
//
// A wait runs pending events between its looks; those events (a timer tick,
// an operator command) may wait themselves and take long. Their time is not
// the wait's own: `own` is the wait's whole length less the time spent in the
// events it ran.

namespace qv {

struct WaitSpan {
  double limit = 0;     // the time limit the wait was given; for a pause, its length
  double own = 0;       // the wait's own time, as above
  double lastLook = 0;  // how long its last look at the condition took (0 for a pause)
  double interval = 0;  // its pause between looks (0 for a pause)
};

class WaitWatch {
 public:
  virtual ~WaitWatch() = default;
  // Called as each wait returns, inner waits before the waits around them.
  virtual void WaitEnded(const WaitSpan& span) = 0;
};

}  // namespace qv
