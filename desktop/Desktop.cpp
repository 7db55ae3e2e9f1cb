/*
 * Simulates a desktop in memory: windows looked up by handle, sibling lists in front-to-back
 * order, programs that hang, and timers, all sharing one scheduler clock. Messages pass through
 * Send, which delivers at once, waits out a hang or gives up; the window's handler then reacts.
 * Calls on titles, stacking order and activation bypass Send and take effect even while the
 * program hangs. Handlers may destroy or message windows during a callback, so a window is looked
 * up again after one instead of keeping a pointer. Timer ticks are scheduler events and fire only
 * when the scheduler runs them.
 */
#include "desktop/Desktop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

namespace {

// A program that has not pumped for this long is taken as hung: a message
// with SMTO_ABORTIFHUNG gives up on it at once.
constexpr double kHungAfter = 5.0;

// The capacity includes a terminating null, as in Win32 text calls, so 5 turns "hello" into
// "hell". Zero is handled apart because capacity - 1 would wrap to a huge unsigned value.
std::string Clip(const std::string& text, std::size_t capacity) {
  if (capacity == 0) return {};
  return text.substr(0, std::min(text.size(), capacity - 1));
}

}  // namespace

// --- Windows ---------------------------------------------------------------------

const Desktop::Window* Desktop::Find(Hwnd window) const {
  if (window == 0) return nullptr;
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

Desktop::Window* Desktop::Find(Hwnd window) {
  if (window == 0) return nullptr;
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

// Gives the stored list itself, not a copy, so edits through it change the stacking order. A
// nonzero parent must exist, since at() throws otherwise.
std::vector<Hwnd>& Desktop::SiblingsOf(Hwnd parent) {
  if (parent == 0) return topLevel_;
  return windows_.at(parent).children;
}

// Removes the window from its list before inserting it, so it is never listed twice, and Create
// can use the same path for a handle not listed yet. The window must already be in the table.
void Desktop::Place(Hwnd window, bool front) {
  Window& w = windows_.at(window);
  std::vector<Hwnd>& siblings = SiblingsOf(w.parent);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  if (w.parent != 0) {
    siblings.insert(front ? siblings.begin() : siblings.end(), window);
    return;
  }
  // Top-level: topmost windows form a band in front of all others.
  auto firstPlain = std::find_if(siblings.begin(), siblings.end(),
                                 [this](Hwnd h) { return !windows_.at(h).topmost; });
  // firstPlain marks the border between the bands. From T1 T2 P1 P2, with T topmost, sending T1
  // back gives T2 T1 P1 P2, and bringing P2 forward gives T1 T2 P2 P1.
  if (w.topmost) {
    siblings.insert(front ? siblings.begin() : firstPlain, window);
  } else {
    siblings.insert(front ? firstPlain : siblings.end(), window);
  }
}

// Returns 0 when a nonzero parent does not exist. A new top-level window starts at the front of
// its band; a child goes behind its siblings unless atFront is set.
Hwnd Desktop::Create(const WindowDesc& desc, std::shared_ptr<WindowHandler> handler) {
  if (desc.parent != 0 && !Find(desc.parent)) return 0;
  const Hwnd handle = nextHandle_;
  nextHandle_ += 4;
  Window w;
  w.className = desc.className;
  // For a window that keeps content, the given title becomes its content and its title text starts
  // empty, so a search by that title will not find it.
  w.keepsContent = desc.keepsContent;
  (desc.keepsContent ? w.content : w.text) = desc.title;
  w.program = desc.program;
  w.parent = desc.parent;
  w.show = desc.show;
  w.topmost = desc.parent == 0 && desc.topmost;
  w.handler = std::move(handler);
  windows_.emplace(handle, std::move(w));
  Place(handle, desc.atFront || desc.parent == 0);
  if (desc.parent == 0 && desc.activate) foreground_ = handle;
  return handle;
}

void Desktop::Destroy(Hwnd window) {
  Window* w = Find(window);
  if (!w) return;
  // Each child's Destroy erases it from this window's list, so the loop runs over a copy.
  const std::vector<Hwnd> children = w->children;
  for (Hwnd child : children) Destroy(child);
  w = Find(window);
  if (!w) return;
  std::vector<Hwnd>& siblings = SiblingsOf(w->parent);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  // The handler may be running this very call; let it finish on its own copy.
  std::shared_ptr<WindowHandler> keep = std::move(w->handler);
  windows_.erase(window);
  // The foreground passes to the front-most window that is not hidden; a minimized one qualifies.
  // With none left it becomes 0. The destroyed handle has already left topLevel_, so at() finds
  // every handle in the loop.
  if (foreground_ == window) {
    foreground_ = 0;
    for (Hwnd h : topLevel_) {
      if (windows_.at(h).show != ShowState::Hidden) {
        foreground_ = h;
        break;
      }
    }
  }
}

bool Desktop::Exists(Hwnd window) const { return Find(window) != nullptr; }

Hwnd Desktop::Parent(Hwnd window) const {
  const Window* w = Find(window);
  return w ? w->parent : 0;
}

std::vector<Hwnd> Desktop::Children(Hwnd parent) const {
  if (parent == 0) return topLevel_;
  const Window* w = Find(parent);
  return w ? w->children : std::vector<Hwnd>{};
}

void Desktop::MoveToFront(Hwnd window) {
  if (Find(window)) Place(window, true);
}

void Desktop::MoveToBack(Hwnd window) {
  if (Find(window)) Place(window, false);
}

ShowState Desktop::State(Hwnd window) const {
  const Window* w = Find(window);
  return w ? w->show : ShowState::Hidden;
}

bool Desktop::IsTopmost(Hwnd window) const {
  const Window* w = Find(window);
  return w && w->topmost;
}

void Desktop::SetTitle(Hwnd window, std::string_view text) {
  if (Window* w = Find(window)) w->text = std::string(text);
}

std::string Desktop::TitleOf(Hwnd window) const {
  const Window* w = Find(window);
  return w ? w->text : std::string();
}

// Content and title differ only for windows with keepsContent; for the others both are the same
// text, so SetContent also changes their title.
std::string Desktop::ContentOf(Hwnd window) const {
  const Window* w = Find(window);
  if (!w) return {};
  return w->keepsContent ? w->content : w->text;
}

void Desktop::SetContent(Hwnd window, std::string_view text) {
  if (Window* w = Find(window)) (w->keepsContent ? w->content : w->text) = std::string(text);
}

std::string Desktop::ClassOf(Hwnd window) const {
  const Window* w = Find(window);
  return w ? w->className : std::string();
}

void Desktop::DumpInto(std::string& out, Hwnd window, int depth) const {
  const Window& w = windows_.at(window);
  char head[64];
  std::snprintf(head, sizeof head, "%#llx ", static_cast<unsigned long long>(window));
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += head;
  out += '"' + w.className + "\" \"" + w.text + '"';
  if (w.keepsContent) out += " content \"" + w.content + '"';
  if (w.program != 0 && hangs_.count(w.program)) out += " hung";
  if (w.show == ShowState::Minimized) out += " minimized";
  if (w.show == ShowState::Hidden) out += " hidden";
  if (w.topmost) out += " topmost";
  if (window == foreground_) out += " foreground";
  out += '\n';
  for (Hwnd child : w.children) DumpInto(out, child, depth + 1);
}

std::string Desktop::Dump(Hwnd root) const {
  std::string out;
  if (root == 0) {
    for (Hwnd h : topLevel_) DumpInto(out, h, 0);
  } else if (Find(root)) {
    DumpInto(out, root, 0);
  }
  return out;
}

// --- Finding -------------------------------------------------------------------------

Hwnd Desktop::FindTopLevel(std::string_view className, std::string_view title, bool anyTitle) {
  // Compares exactly, case included, and the front-most match wins, so restacking windows can
  // change which handle is found.
  for (Hwnd h : topLevel_) {
    const Window& w = windows_.at(h);
    if (w.className == className && (anyTitle || w.text == title)) return h;
  }
  return 0;
}

Hwnd Desktop::FirstChild(Hwnd parent) {
  const Window* w = Find(parent);
  return w && !w->children.empty() ? w->children.front() : 0;
}

// Gives the next window towards the back, or 0 after the last. The order is read afresh on each
// call, so restacking during a walk can skip or repeat windows.
Hwnd Desktop::NextSibling(Hwnd window) {
  const Window* w = Find(window);
  if (!w) return 0;
  const std::vector<Hwnd>& siblings = w->parent == 0 ? topLevel_ : windows_.at(w->parent).children;
  auto it = std::find(siblings.begin(), siblings.end(), window);
  if (it == siblings.end() || ++it == siblings.end()) return 0;
  return *it;
}

std::string Desktop::ClassName(Hwnd window, std::size_t capacity) {
  const Window* w = Find(window);
  return w ? Clip(w->className, capacity) : std::string();
}

// Reads the table directly, so it never waits for a hung program, unlike GetTextLength and
// GetText.
std::size_t Desktop::TitleLength(Hwnd window) {
  const Window* w = Find(window);
  return w ? w->text.size() : 0;
}

std::string Desktop::Title(Hwnd window, std::size_t capacity) {
  const Window* w = Find(window);
  return w ? Clip(w->text, capacity) : std::string();
}

// --- Messages --------------------------------------------------------------------------

std::shared_ptr<WindowHandler> Desktop::HandlerOf(Hwnd window) {
  Window* w = Find(window);
  return w ? w->handler : nullptr;
}

// Returns true only if the message was delivered during this call. A hang can cost the sender
// clock time up to sendTimeout_; after that the message is dropped or, with `hold`, queued until
// the hang ends. False can therefore still be followed by a late delivery.
bool Desktop::Send(Hwnd window, const std::function<void()>& deliver, bool hold) {
  answered_ = false;
  const Window* w = Find(window);
  if (!w) return false;
  const int program = w->program;
  auto it = hangs_.find(program);
  if (it == hangs_.end()) {
    deliver();
    // Set after the delivery, because a handler that sends messages itself overwrites answered_.
    answered_ = true;
    return true;
  }
  const double now = scheduler_.Now();
  // For a hang that began at 10.0, every send from 15.0 on fails without moving the clock, and the
  // message is not queued even with `hold`.
  if (now - it->second.since >= kHungAfter) return false;
  const double giveUp = now + sendTimeout_;
  // With now 12 and a timeout of 2, a hang ending at 13.5 is waited out and the message delivered
  // then; one ending at 16 makes the sender give up at 14.
  if (it->second.until <= giveUp) {
    // The hang ends while the sender waits: what it held runs first.
    scheduler_.JumpTo(it->second.until);
    EndHang(program);
    // The held messages that EndHang just ran may have destroyed the window.
    if (!Find(window)) return false;
    deliver();
    answered_ = true;
    return true;
  }
  scheduler_.JumpTo(giveUp);
  if (hold) it->second.held.push_back(deliver);
  return false;
}

std::size_t Desktop::GetTextLength(Hwnd window) {
  std::size_t length = 0;
  // Queries pass false for `hold` because the lambda refers to this call's local variables, which
  // are gone by the time a queued message runs. Without an answer the length stays 0.
  Send(window, [&] { length = ContentOf(window).size(); }, false);
  return length;
}

std::string Desktop::GetText(Hwnd window, std::size_t capacity) {
  std::string text;
  Send(window, [&] { text = Clip(ContentOf(window), capacity); }, false);
  return text;
}

void Desktop::SetText(Hwnd window, std::string_view text) {
  // The text is copied because a held delivery can run after the caller's buffer is gone. The
  // window may be gone by then too, hence the check inside.
  Send(window, [this, window, copy = std::string(text)] {
    if (!Find(window)) return;
    SetContent(window, copy);
    if (auto h = HandlerOf(window)) h->OnTextSet(window);
  });
}

void Desktop::Close(Hwnd window) {
  Send(window, [this, window] {
    if (!Find(window)) return;
    auto h = HandlerOf(window);
    // A handler that returns true from OnClose has dealt with the request itself; otherwise the
    // window and its children are destroyed here.
    if (h && h->OnClose(window)) return;
    Destroy(window);
  });
}

void Desktop::KeyDown(Hwnd window, int virtualKey) {
  Send(window, [this, window, virtualKey] {
    if (auto h = HandlerOf(window)) h->OnKeyDown(window, virtualKey);
  });
}

void Desktop::KeyUp(Hwnd window, int virtualKey) {
  Send(window, [this, window, virtualKey] {
    if (auto h = HandlerOf(window)) h->OnKeyUp(window, virtualKey);
  });
}

void Desktop::Char(Hwnd window, unsigned char code) {
  Send(window, [this, window, code] {
    if (auto h = HandlerOf(window)) h->OnChar(window, code);
  });
}

void Desktop::LButtonDown(Hwnd window) {
  Send(window, [this, window] {
    if (auto h = HandlerOf(window)) h->OnLButtonDown(window);
  });
}

void Desktop::LButtonUp(Hwnd window) {
  Send(window, [this, window] {
    if (auto h = HandlerOf(window)) h->OnLButtonUp(window);
  });
}

void Desktop::SetCheck(Hwnd window, bool checked) {
  Send(window, [this, window, checked] {
    if (auto h = HandlerOf(window)) h->OnSetCheck(window, checked);
  });
}

int Desktop::ListCount(Hwnd window) {
  int count = 0;
  Send(window, [&] {
    auto h = HandlerOf(window);
    count = h ? std::max(0, h->ListCount(window)) : 0;
  }, false);
  return count;
}

// Fetches the whole text to measure it, so on a hung program it can wait as long as ListText does.
std::size_t Desktop::ListTextLength(Hwnd window, int index) { return ListText(window, index).size(); }

std::string Desktop::ListText(Hwnd window, int index) {
  std::string text;
  Send(window, [&] {
    auto h = HandlerOf(window);
    // The index is checked against the count at delivery time, so one out of range gives the empty
    // text and never reaches the handler's ListText.
    if (h && index >= 0 && index < h->ListCount(window)) text = h->ListText(window, index);
  }, false);
  return text;
}

void Desktop::ListSetCurSel(Hwnd window, int index) {
  Send(window, [this, window, index] {
    if (auto h = HandlerOf(window)) h->ListSetCurSel(window, index);
  });
}

// --- Programs ------------------------------------------------------------------------------

void Desktop::Hang(int program, double seconds) {
  // Program 0 can never hang. The negated comparison also turns away NaN.
  if (program == 0 || !(seconds > 0)) return;
  const double until = Now() + seconds;
  auto [it, fresh] = hangs_.try_emplace(program);
  HangState& hang = it->second;
  if (fresh) {
    hang.since = Now();
  } else {
    // Overlapping hangs only lengthen: with an end at 10, a 3-second hang at time 2 changes
    // nothing, while a 9-second one moves the end to 11. `since` keeps the first start, so the
    // limit in Send counts from there.
    if (until <= hang.until) return;
    scheduler_.Cancel(hang.end);
  }
  hang.until = until;
  hang.end = scheduler_.Schedule(until, [this, program] { EndHang(program); });
}

void Desktop::EndHang(int program) {
  auto it = hangs_.find(program);
  if (it == hangs_.end()) return;
  scheduler_.Cancel(it->second.end);
  // The queue is moved out and the entry erased before the messages run in their queued order. A
  // message they send to the same program then finds it responsive instead of joining the queue
  // being emptied.
  std::vector<std::function<void()>> held = std::move(it->second.held);
  hangs_.erase(it);
  for (auto& message : held) message();
}

bool Desktop::Hung(int program) const { return hangs_.count(program) != 0; }

double Desktop::HungUntil(int program) const {
  auto it = hangs_.find(program);
  return it == hangs_.end() ? scheduler_.Now() : it->second.until;
}

// --- Window state ------------------------------------------------------------------------

void Desktop::ShowNormal(Hwnd window) {
  // Sent as a message, so a hung program's window does not change until the message is delivered.
  // The foreground window stays as it was.
  Send(window, [this, window] {
    Window* w = Find(window);
    if (!w) return;
    w->show = ShowState::Normal;
    Place(window, true);
  });
}

void Desktop::ShowMinimized(Hwnd window) {
  Send(window, [this, window] {
    Window* w = Find(window);
    if (!w) return;
    w->show = ShowState::Minimized;
    Place(window, false);
  });
}

void Desktop::SetTopmost(Hwnd window) {
  Window* w = Find(window);
  if (!w || w->parent != 0) return;
  // The flag must be set before Place, which picks the band by it.
  w->topmost = true;
  Place(window, true);
}

bool Desktop::ActivateByTitle(std::string_view title) {
  for (Hwnd h : topLevel_) {
    if (windows_.at(h).text == title) {
      // The loop must end here, because Activate reorders topLevel_ and invalidates its iterators.
      Activate(h);
      return true;
    }
  }
  return false;
}

void Desktop::Activate(Hwnd window) {
  Window* w = Find(window);
  if (!w || w->parent != 0) return;
  // Only a hidden window changes its state; a minimized one becomes the foreground window and
  // stays minimized.
  if (w->show == ShowState::Hidden) w->show = ShowState::Normal;
  foreground_ = window;
  Place(window, true);
}

Hwnd Desktop::Foreground() { return foreground_; }

void Desktop::SendKeys(std::string_view keys) {
  if (keys.empty()) return;
  // The target is fixed at the call, so held keys still go to this window if the foreground
  // changes meanwhile. Unlike Send, this neither moves the clock nor gives up on a long hang.
  const Hwnd target = foreground_;
  auto deliver = [this, target, copy = std::string(keys)] {
    if (auto h = HandlerOf(target)) h->OnKeys(target, copy);
  };
  const Window* w = Find(target);
  auto it = w ? hangs_.find(w->program) : hangs_.end();
  if (it != hangs_.end()) {
    it->second.held.push_back(deliver);  // input waits in the program's queue
    return;
  }
  deliver();
}

// --- Events, timers and time -----------------------------------------------------------------

void Desktop::ProcessPendingEvents() { scheduler_.RunDue(); }

void Desktop::WaitForEvents(double deadline) { scheduler_.Advance(deadline); }

double Desktop::Now() { return scheduler_.Now(); }

void Desktop::RunUntil(double time) {
  for (;;) {
    // Due events run before the clock is tested, so those due exactly at `time` still run before
    // the loop ends.
    scheduler_.RunDue();
    if (scheduler_.Now() >= time) break;
    scheduler_.Advance(time);
  }
}

// Wraps at midnight: a start at 86390 with the clock at 20 gives 10.
double Desktop::TimeOfDay() const { return std::fmod(wallStart_ + scheduler_.Now(), 86400.0); }

int Desktop::StartTimer(double intervalSeconds, std::function<void()> tick) {
  const int id = nextTimer_++;
  Timer t;
  // A zero or negative interval would tick without time passing.
  t.interval = intervalSeconds > 0.001 ? intervalSeconds : 0.001;
  t.tick = std::make_shared<std::function<void()>>(std::move(tick));
  timers_.emplace(id, std::move(t));
  ArmTimer(id, scheduler_.Now() + timers_.at(id).interval);
  return id;
}

void Desktop::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // Without the cancel, the event already scheduled would stay in the scheduler after the timer's
  // entry is gone.
  scheduler_.Cancel(it->second.pending);
  timers_.erase(it);
}

void Desktop::ArmTimer(int id, double due) {
  timers_.at(id).pending = scheduler_.Schedule(due, [this, id, due] {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // The next tick is one interval after this one was due; ticks missed
    // while nobody pumped are coalesced into this one.
    double next = due + it->second.interval;
    // With an interval of 1 and a tick due at 10, running it at 10.2 sets the next for 11, which
    // keeps the rhythm; running it at 13.4 sets 14.4.
    if (next <= scheduler_.Now()) next = scheduler_.Now() + it->second.interval;
    // Armed before firing, so a tick that calls StopTimer cancels its successor too, and a tick
    // that pumps events leaves the schedule running.
    ArmTimer(id, next);
    FireTimer(id);
  });
}

void Desktop::FireTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (it->second.running) return;  // never re-entered: this tick is dropped
  it->second.running = true;
  // The timer may be stopped (and its entry erased) from inside its own tick.
  std::shared_ptr<std::function<void()>> tick = it->second.tick;
  if (*tick) (*tick)();
  // The entry is looked up again because the tick may have erased it, which leaves the earlier
  // iterator invalid.
  it = timers_.find(id);
  if (it != timers_.end()) it->second.running = false;
}

}  // namespace qv
