#include "styling/Announcer.h"

#include <utility>

#include "styling/StyleChatLine.h"

namespace qv {

std::string Announcer::StyleChatLine(std::string_view text) {
  // Built in a local text, so a styling that runs inside this one's event
  // pauses cannot mix its characters into this line.
  std::string line = qv::StyleChatLine(text, [this] { driver_.ProcessPendingEvents(); });
  text11_ = line;
  return line;
}

void Announcer::Announce(std::string_view text) {
  if (ended_) return;
  if (busy_) {
    // Reached from inside an announcement by a handler that did not go
    // through RunWhenFree: said right after the current line.
    RunWhenFree([this, line = std::string(text)] { Announce(line); });
    return;
  }
  if (services_ > 0 && driver_.LocateChatRoom() == 0) {
    kept_.push_back({std::string(text), true});
    return;
  }
  SayAfterKept({std::string(text), true});
}

void Announcer::SayAsTyped(std::string_view line) {
  if (ended_) return;
  if (services_ > 0 && driver_.LocateChatRoom() == 0) {
    kept_.push_back({std::string(line), false});
    return;
  }
  if (busy_ || kept_.empty()) {
    driver_.SayInChat(line);
    return;
  }
  SayAfterKept({std::string(line), false});
}

void Announcer::SayAfterKept(Line last) {
  std::deque<Line> lines = std::move(kept_);
  kept_.clear();
  lines.push_back(std::move(last));
  busy_ = true;
  struct Release {
    Announcer& self;
    ~Release() { self.busy_ = false; }
  };
  {
    Release release{*this};
    for (const Line& line : lines) driver_.SayInChat(line.styled ? StyleChatLine(line.text) : line.text);
  }
  RunHeldBack();
}

void Announcer::ServiceEnded() {
  if (--services_ > 0 || kept_.empty() || driver_.LocateChatRoom() == 0) return;
  Line first = std::move(kept_.front());
  kept_.pop_front();
  SayAfterKept(std::move(first));
}

void Announcer::AnnounceLast(std::string_view text) {
  RunWhenFree([this, line = std::string(text)] { SayLast(line); });
}

void Announcer::AnnounceLastNow(std::string_view text) { SayLast(text); }

void Announcer::SayLast(std::string_view text) {
  if (ended_) return;
  busy_ = true;
  struct End {
    Announcer& self;
    ~End() {
      self.busy_ = false;
      self.ended_ = true;
      self.heldBack_.clear();
    }
  };
  End end{*this};
  driver_.SayInChat(StyleChatLine(text));
}

void Announcer::RunWhenFree(std::function<void()> handler) {
  if (ended_) return;
  // Queued first, so a handler that comes while earlier held-back ones still
  // wait runs after them.
  heldBack_.push_back(std::move(handler));
  RunHeldBack();
}

void Announcer::RunHeldBack() {
  while (!busy_ && !ended_ && !heldBack_.empty()) {
    std::function<void()> handler = std::move(heldBack_.front());
    heldBack_.pop_front();
    if (handler) handler();
  }
}

}  // namespace qv
