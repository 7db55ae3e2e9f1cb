#pragma once
// Announce: the one way the system says a styled line in the room, and the
// gate that keeps two announcements from ever overlapping.
//
// Styling lets pending events run before every character, and SayInChat waits
// for the client, so a timer tick or an operator command could otherwise start
// a second announcement in the middle of the first. Handlers that may announce
// (engine timers, operator commands) are therefore run through RunWhenFree:
// during an announcement they are held back, and run, in the order they came,
// right after it.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "driver/Driver.h"

namespace qv {

// Kept lines (see Announce, Keep and ServiceScope) are bounded and never
// stale; one rule for every kept line, whoever said it.
//
// A kept line is dropped, not said, once it is older than this (seconds
// since it was first due): a reply a few minutes late answers a room that has
// moved on. It outlasts the longest hang the server rides out elsewhere (a
// mail's TimeLimits::sendAnswerWait, 120 s, and one chatLineWait after it),
// so a line held up by such a hang is still said.
inline constexpr double kKeptLineMaxAge = 180.0;
// At most this many lines are kept. Five is every line one engine tick can
// say (the replies to a send, a find and a list, and the two status lines),
// so the replies of one tick held up together are never cut. A backlog
// beyond that is of many ticks or commands, the most of it stale, and comes
// out as a flood (the room once heard 61 lines in 9 s after an hour's hang).
// The oldest go: they are the stalest, the next the age limit would take,
// and the newest tell the room how things stand now.
inline constexpr std::size_t kKeptLinesCap = 5;

// Why a line was dropped unsaid.
enum class DropReason {
  TooOld,   // kept for longer than kKeptLineMaxAge
  OverCap,  // the oldest of more than kKeptLinesCap kept lines
  NotKept,  // an announcement-cycle line the room did not take: never kept
  NoRoom,   // no chat room in front, outside a service: said to no room
};
// The words the operator's log gives the reason: "dropped (why)".
std::string_view DropReasonText(DropReason why);

struct DroppedLine {
  std::string text;  // as given, unstyled
  double due;        // Driver::Now() when it was first due
  double at;         // Driver::Now() when it was dropped
  DropReason why;
};

class Announcer {
 public:
  explicit Announcer(Driver& driver) : driver_(driver) {}
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

  // Styles `text` into a local line and puts it into the styled line buffer
  // in one step; returns the styled line.
  std::string StyleChatLine(std::string_view text);

  // StyleChatLine, then SayInChat with the buffer's whole content. Handlers held
  // back meanwhile run right after it. A line the room's entry box does not
  // take (the client hangs) is kept, with the lines after it, and said
  // before the next line, or at the end of the next service with the room in
  // front. False if the line is kept so. Kept lines go out once each, at the
  // pace of SayInChat, within kKeptLinesCap and kKeptLineMaxAge.
  bool Announce(std::string_view text);

  // Announce for a line that is no use later (the announcement cycle's, said
  // again next round): said now, after the kept lines, if the room takes it;
  // otherwise (no room, or the entry box does not take it) dropped, never
  // kept. False if so: the caller skips what it had left to say.
  bool AnnounceOrDrop(std::string_view text);

  // The operator's own line, sent as typed (no styling); kept like an
  // announcement while a service has the room out of sight.
  void SayAsTyped(std::string_view line);

  // Keeps a styled line to be said with the room in front (a served
  // request's reply, engine/Replies.h), after the lines kept before it.
  void Keep(std::string_view text);
  // Says the kept lines now, the room being in front; a line the room does
  // not take stays kept with those after it.
  void SayKept();
  // Drops the kept lines that are too old.
  void DropStaleLines();

  // Each line dropped unsaid (DropReason) is reported here, once, as it is
  // dropped; the hook says nothing itself. The operator's log (quorvane.log,
  // the practice report's "log") will give one line per drop through this
  // hook; until it exists only the tests listen.
  void OnDropped(std::function<void(const DroppedLine&)> hook) { onDropped_ = std::move(hook); }

  // Runs `handler` now, or, during an announcement, right after it.
  void RunWhenFree(std::function<void()> handler);

  // The program's last line (its unload's): once it is said, handlers held
  // back meanwhile are dropped, and from then on nothing is said and no
  // handler runs. Held back like any other during an announcement.
  void AnnounceLast(std::string_view text);
  // The same at once, also in the middle of an announcement, which will never
  // go on (the session ends and the program with it).
  void AnnounceLastNow(std::string_view text);

  bool Busy() const { return busy_; }
  // Lines kept (see Announce, Keep and ServiceScope) and not yet said.
  bool HoldsLines() const { return !kept_.empty(); }

  // While a mail service of the server has the room out of sight (the
  // mailbox, a mail or a compose window in front), an operator command that
  // runs in one of the service's waits would say its line to no room. For as
  // long as a ServiceScope lives, a line that finds no room in front is kept
  // instead; kept lines are said, in order, before the next line said with the
  // room in front, or when the last scope ends if the room is in front then.
  // Lines still kept after that go out with the next announcement.
  class ServiceScope {
   public:
    explicit ServiceScope(Announcer& announcer) : announcer_(announcer) { ++announcer_.services_; }
    ~ServiceScope() { announcer_.ServiceEnded(); }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

   private:
    Announcer& announcer_;
  };

  // The styled line buffer: the last styled line, kept until the next styling.
  const std::string& Text11() const { return text11_; }

 private:
  struct Line {
    std::string text;
    bool styled;
    double due;        // Driver::Now() when it was first due
    bool keep = true;  // false: said now or dropped (AnnounceOrDrop)
  };
  Line Due(std::string_view text, bool styled, bool keep = true);
  // Keeps `line` last, then drops the oldest lines over the cap.
  void KeepLine(Line line);
  void Drop(const Line& line, DropReason why);
  bool TooOld(const Line& line);
  bool AnnounceLine(Line line);
  void RunHeldBack();
  // Says the kept lines, then `last` if given, as one announcement. A line
  // the client does not take stays kept, with every line after it, in
  // order. False if any line stays kept.
  bool SayAfterKept(std::optional<Line> last);
  // True if `fared` means that the line is to be said again.
  bool Untaken(ChatLine fared) const;
  void ServiceEnded();
  void SayLast(std::string_view text);

  Driver& driver_;
  std::string text11_;  // styled line buffer
  bool busy_ = false;
  bool ended_ = false;
  std::deque<std::function<void()>> heldBack_;
  int services_ = 0;
  std::deque<Line> kept_;  // lines waiting for the room, oldest first
  std::function<void(const DroppedLine&)> onDropped_;
};

}  // namespace qv
