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

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "driver/Driver.h"

namespace qv {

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
  // front. False if the line is kept so.
  bool Announce(std::string_view text);

  // The operator's own line, sent as typed (no styling); kept like an
  // announcement while a service has the room out of sight.
  void SayAsTyped(std::string_view line);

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
  // Lines kept (see Announce and ServiceScope) and not yet said.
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
  };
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
  std::deque<Line> kept_;  // lines that found no room during a service
};

}  // namespace qv
