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
  busy_ = true;
  struct Release {
    Announcer& self;
    ~Release() { self.busy_ = false; }
  };
  {
    Release release{*this};
    const std::string line = StyleChatLine(text);
    driver_.SayInChat(line);
  }
  RunHeldBack();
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
