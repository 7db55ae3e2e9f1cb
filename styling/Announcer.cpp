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

bool Announcer::Announce(std::string_view text) {
  if (ended_) return true;
  if (busy_) {
    // Reached from inside an announcement by a handler that did not go
    // through RunWhenFree: said right after the current line.
    RunWhenFree([this, line = std::string(text)] { Announce(line); });
    return true;
  }
  if (services_ > 0 && driver_.LocateChatRoom() == 0) {
    kept_.push_back({std::string(text), true});
    return false;
  }
  return SayAfterKept(Line{std::string(text), true});
}

void Announcer::SayAsTyped(std::string_view line) {
  if (ended_) return;
  if (services_ > 0 && driver_.LocateChatRoom() == 0) {
    kept_.push_back({std::string(line), false});
    return;
  }
  if (busy_ || kept_.empty()) {
    if (Untaken(driver_.SayInChat(line))) kept_.push_back({std::string(line), false});
    return;
  }
  SayAfterKept(Line{std::string(line), false});
}

bool Announcer::Untaken(ChatLine fared) const {
  // A line that finds no room is dropped, unless a service has the room out of sight.
  return fared == ChatLine::NotTaken || (fared == ChatLine::NoRoom && services_ > 0);
}

bool Announcer::SayAfterKept(std::optional<Line> last) {
  std::deque<Line> lines = std::move(kept_);
  kept_.clear();
  std::size_t keptLeft = lines.size();
  if (last) lines.push_back(std::move(*last));
  busy_ = true;
  struct Release {
    Announcer& self;
    ~Release() { self.busy_ = false; }
  };
  {
    Release release{*this};
    while (!lines.empty()) {
      const Line& line = lines.front();
      const ChatLine fared = driver_.SayInChat(line.styled ? StyleChatLine(line.text) : line.text);
      // A kept line waits for the room whoever says the next line; the new
      // line behind it that finds no room outside a service goes nowhere.
      if (keptLeft > 0 && fared == ChatLine::NoRoom) {
        if (last && services_ == 0) lines.pop_back();
        break;
      }
      if (Untaken(fared)) break;
      lines.pop_front();
      if (keptLeft > 0) --keptLeft;
    }
  }
  // Before any line kept while these were said.
  const bool allSaid = lines.empty();
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) kept_.push_front(std::move(*line));
  RunHeldBack();
  return allSaid;
}

void Announcer::ServiceEnded() {
  if (--services_ > 0 || kept_.empty() || driver_.LocateChatRoom() == 0) return;
  SayAfterKept(std::nullopt);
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
