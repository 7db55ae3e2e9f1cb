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

std::string_view DropReasonText(DropReason why) {
  static const std::string tooOld = "kept over " + std::to_string(static_cast<int>(kKeptLineMaxAge)) + " s";
  static const std::string overCap = "over " + std::to_string(kKeptLinesCap) + " kept lines";
  switch (why) {
    case DropReason::TooOld: return tooOld;
    case DropReason::OverCap: return overCap;
    case DropReason::NotKept: return "the room did not take it; an announcement is not kept";
    case DropReason::NoRoom: return "no chat room in front";
  }
  return {};
}

Announcer::Line Announcer::Due(std::string_view text, bool styled, bool keep) {
  return Line{std::string(text), styled, driver_.Now(), keep};
}

bool Announcer::Announce(std::string_view text) { return AnnounceLine(Due(text, true)); }

bool Announcer::AnnounceOrDrop(std::string_view text) { return AnnounceLine(Due(text, true, false)); }

bool Announcer::AnnounceLine(Line line) {
  if (ended_) return true;
  if (busy_) {
    // Reached from inside an announcement by a handler that did not go
    // through RunWhenFree: said right after the current line.
    RunWhenFree([this, line = std::move(line)] { AnnounceLine(line); });
    return true;
  }
  if (services_ > 0 && driver_.LocateChatRoom() == 0) {
    KeepLine(std::move(line));
    return false;
  }
  return SayAfterKept(std::move(line));
}

void Announcer::SayAsTyped(std::string_view text) {
  if (ended_) return;
  Line line = Due(text, false);
  if (services_ > 0 && driver_.LocateChatRoom() == 0) {
    KeepLine(std::move(line));
    return;
  }
  if (busy_ || kept_.empty()) {
    const ChatLine fared = driver_.SayInChat(line.text);
    if (Untaken(fared))
      KeepLine(std::move(line));
    else if (fared == ChatLine::NoRoom)
      Drop(line, DropReason::NoRoom);
    return;
  }
  SayAfterKept(std::move(line));
}

void Announcer::Keep(std::string_view text) {
  if (ended_) return;
  KeepLine(Due(text, true));
}

void Announcer::SayKept() {
  if (ended_ || busy_ || kept_.empty()) return;
  SayAfterKept(std::nullopt);
}

void Announcer::KeepLine(Line line) {
  if (!line.keep) {
    Drop(line, DropReason::NotKept);
    return;
  }
  kept_.push_back(std::move(line));
  while (kept_.size() > kKeptLinesCap) {
    Drop(kept_.front(), DropReason::OverCap);
    kept_.pop_front();
  }
}

bool Announcer::TooOld(const Line& line) { return driver_.Now() - line.due > kKeptLineMaxAge; }

void Announcer::DropStaleLines() {
  std::deque<Line> lines = std::move(kept_);
  kept_.clear();
  for (Line& line : lines) {
    if (TooOld(line))
      Drop(line, DropReason::TooOld);
    else
      kept_.push_back(std::move(line));
  }
}

void Announcer::Drop(const Line& line, DropReason why) {
  // The operator's log will write "dropped (why)" here, through the hook.
  if (onDropped_) onDropped_(DroppedLine{line.text, line.due, driver_.Now(), why});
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
      // Checked as its turn comes: the lines before it may take a while.
      if (TooOld(line)) {
        Drop(line, DropReason::TooOld);
      } else {
        const ChatLine fared = driver_.SayInChat(line.styled ? StyleChatLine(line.text) : line.text);
        // A kept line waits for the room whoever says the next line; the new
        // line behind it that finds no room outside a service goes nowhere.
        if (keptLeft > 0 && fared == ChatLine::NoRoom) {
          if (last && services_ == 0 && lines.back().keep) {
            Drop(lines.back(), DropReason::NoRoom);
            lines.pop_back();
          }
          break;
        }
        // An announcement-cycle line that went to no room did not go either.
        if (Untaken(fared) || (fared == ChatLine::NoRoom && !line.keep)) break;
        if (fared == ChatLine::NoRoom) Drop(line, DropReason::NoRoom);
      }
      lines.pop_front();
      if (keptLeft > 0) --keptLeft;
    }
  }
  const bool allSaid = lines.empty();
  // Kept again before any line kept while these were said; a line not to be
  // kept is dropped, and the oldest go over the cap.
  std::deque<Line> keptMeanwhile = std::move(kept_);
  kept_.clear();
  for (Line& line : lines) KeepLine(std::move(line));
  for (Line& line : keptMeanwhile) KeepLine(std::move(line));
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
