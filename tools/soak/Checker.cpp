#include "tools/soak/Checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "client/AolClient.h"
#include "driver/Text.h"
#include "engine/ServerState.h"
#include "styling/Phrases.h"
#include "tools/practice/Cp1252.h"
#include "tools/soak/Keys.h"

namespace qv::soak {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxNotes = 12;
constexpr double kNever = std::numeric_limits<double>::infinity();
// The report's times are whole milliseconds; the soak's own are not rounded.
constexpr double kReportRounding = 0.001;
// A look of the soak and a line of the report at one moment of the scenario.
constexpr double kSameMoment = 1e-6;

struct Instance {
  Queue queue = Queue::Send;
  std::string entry;
  std::string key;
  double taken = 0;
  double gone = kNever;
  int mail = -1;          // the mail that answered it
  bool replied = false;   // a status request answered in the room
  bool removed = false;   // removed by the operator
  std::string fold;       // the queue and the entry as AddIfAbsent compares it (Fold)
};

// A member's line that makes a request the server may take (invariant 6).
struct RequestLine {
  double t = 0;
  std::string name, text;
  Queue queue = Queue::Send;
  std::string fold;           // as Instance::fold
  int number = 0;             // a send's mail number
  std::size_t stand = 0;      // the stand it was said in
  double readBy = kNever;     // the server had read it by then (Invariant 6)
  double scrolled = kNever;   // the room's window no longer held it from then on
};

struct Mail {
  double t = 0;
  std::string kind, to, subject;
  bool refused = false;
  std::vector<std::string> keys;
  std::vector<std::string> names;  // the recipients' screen names
  bool claimed = false;            // a room line stands for it
};

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The screen name in a key: "(Name)," follows S and F, the bare name L and T.
std::string KeyName(std::string_view key) {
  std::string_view rest = key.substr(1);
  if (key.front() == 'L' || key.front() == 'T') return std::string(rest);
  const std::size_t close = rest.find("),");
  return close == std::string_view::npos ? std::string() : std::string(rest.substr(1, close - 1));
}

std::string Cp1252(std::string_view utf8) {
  std::optional<std::string> text = practice::Utf8ToCp1252(utf8);
  return text ? *std::move(text) : std::string(utf8);
}

// A queue entry as AddIfAbsent compares it: the queue, and the entry trimmed
// of blanks and in upper case as Windows-1252 has it.
std::string Fold(Queue queue, std::string_view entryUtf8) {
  std::string fold(1, static_cast<char>('0' + static_cast<int>(queue)));
  fold += qv::EntryKey(Cp1252(entryUtf8));
  return fold;
}

Queue QueueOfKey(std::string_view key) {
  switch (key.front()) {
    case 'S': return Queue::Send;
    case 'F': return Queue::Find;
    case 'L': return Queue::List;
    default: return Queue::Status;
  }
}

std::string Describe(const char* format, double t, const std::string& what) {
  char head[64];
  std::snprintf(head, sizeof head, format, t);
  return head + what;
}

class Checking {
 public:
  Checking(const Plan& plan, const Json& report, const Observation& seen)
      : plan_(plan), report_(report), seen_(seen) {}

  Verdict Run() {
    verdict_.requests = plan_.requests;
    TakeInstances();
    TakeMails();
    CountShown();
    AnswerMails();     // invariant 1
    ClaimRoomLines();  // invariant 3, and the status replies
    Account();         // invariant 2
    Drain();           // invariant 5
    EveryRequestSaid();  // invariant 6
    verdict_.breaks[3] = seen_.waitBreaks + (seen_.stuck ? 1 : 0);
    for (const std::string& note : seen_.waitNotes) Note(4, note);
    if (seen_.stuck) Note(4, "the run did not come to an end: a wait never ended");
    for (const char* queue : {"send", "list", "find", "status"})
      verdict_.queued += static_cast<int>(report_["state"][queue].size());
    return verdict_;
  }

 private:
  void Break(int invariant, const std::string& what) {
    ++verdict_.breaks[static_cast<std::size_t>(invariant - 1)];
    Note(invariant, what);
  }
  void Note(int invariant, const std::string& what) {
    if (verdict_.notes.size() < kMaxNotes)
      verdict_.notes.push_back("invariant " + std::to_string(invariant) + ": " + what);
  }

  void TakeInstances() {
    std::map<std::pair<Queue, std::string>, std::size_t> open;
    for (const QueueEvent& e : seen_.queueEvents) {
      const auto at = std::make_pair(e.queue, e.entry);
      if (e.added) {
        Instance i;
        i.queue = e.queue;
        i.entry = e.entry;
        i.key = EntryKey(e.queue, e.entry, plan_.subjects);
        i.fold = Fold(e.queue, e.entry);
        i.taken = e.t;
        open[at] = instances_.size();
        byKey_[i.key].push_back(instances_.size());
        byFold_[i.fold].push_back(instances_.size());
        instances_.push_back(std::move(i));
      } else if (auto it = open.find(at); it != open.end()) {
        instances_[it->second].gone = e.t;
        open.erase(it);
      }
    }
  }

  void TakeMails() {
    for (const Json& m : report_["mails"]) {
      Mail mail;
      mail.t = m["t"].get<double>();
      mail.kind = m["kind"].get<std::string>();
      mail.to = m["to"].get<std::string>();
      mail.subject = m["subject"].get<std::string>();
      mail.refused = m["refused"].get<bool>();
      mail.keys = MailKeys(mail.kind, mail.to, mail.subject);
      for (const std::string& key : mail.keys) {
        mail.names.push_back(KeyName(key));
        mailsByKey_[key].push_back(mails_.size());
      }
      if (!mail.keys.empty() && mail.keys.front().front() == 'L') listMails_.push_back(mails_.size());
      mails_.push_back(std::move(mail));
    }
  }

  void CountShown() {
    for (const Json& line : report_["room"]) {
      const std::string name = line["name"].get<std::string>();
      if (name == plan_.host) continue;
      const auto it = plan_.requestLines.find({name, line["text"].get<std::string>()});
      if (it != plan_.requestLines.end()) ++shown_[it->second];
    }
  }

  // Invariant 1: each mail answers, for each of its keys, the oldest entry of
  // that key taken before it, still queued then, and not answered yet.
  void AnswerMails() {
    std::unordered_map<std::string, int> answered;
    for (std::size_t m = 0; m < mails_.size(); ++m) {
      const Mail& mail = mails_[m];
      if (mail.keys.empty()) {
        Break(1, Describe("at %.3f a mail ", mail.t, "that answers no kind of request: \"" + mail.subject + "\" to " + mail.to));
        continue;
      }
      for (const std::string& key : mail.keys) {
        // The oldest entry still queued when the mail went; failing that, the
        // latest one that had left before (the operator removed it while its
        // mail was on the way).
        Instance* found = nullptr;
        Instance* left = nullptr;
        bool earlier = false;
        for (std::size_t i : byKey_[key]) {
          Instance& inst = instances_[i];
          if (inst.taken > mail.t) break;
          if (inst.mail >= 0) {
            earlier = true;
            continue;
          }
          if (inst.gone < mail.t - kReportRounding) {
            left = &inst;
            continue;
          }
          found = &inst;
          break;
        }
        if (found == nullptr) found = left;
        int& count = answered[key];
        if (found && count < shown_[key]) {
          found->mail = static_cast<int>(m);
          ++count;
          continue;
        }
        const std::string what = "\"" + mail.subject + "\" to " + mail.to;
        if (earlier || count > 0)
          Break(1, Describe("at %.3f a second mail ", mail.t, "for one request: " + what));
        else
          Break(1, Describe("at %.3f a mail ", mail.t, "that no request asked for: " + what));
      }
    }
  }

  // The latest mail of `candidates` (in time order) not yet claimed, taken
  // by the client no later than `t`, with the outcome wanted and every key of
  // `keys`: a line is said right after the mail it stands for.
  Mail* Unclaimed(const std::vector<std::size_t>& candidates, double t, bool refused,
                  const std::vector<std::string>& keys) {
    auto after = std::upper_bound(candidates.begin(), candidates.end(), t,
                                  [&](double at, std::size_t m) { return at < mails_[m].t; });
    while (after != candidates.begin()) {
      Mail& mail = mails_[*--after];
      if (mail.claimed || mail.refused != refused) continue;
      bool all = true;
      for (const std::string& key : keys)
        if (std::find(mail.keys.begin(), mail.keys.end(), key) == mail.keys.end()) all = false;
      if (!all) continue;
      mail.claimed = true;
      return &mail;
    }
    return nullptr;
  }

  // Invariant 3, and the status replies for the count of served requests.
  void ClaimRoomLines() {
    static const std::string reply = Phrase(phrases::kReplyPrefix);
    static const std::string listOpen = Phrase(phrases::kListSentOpen);
    static const std::string full = Phrase(phrases::kMailboxFullTail);
    static const std::string sent = Phrase(phrases::kSentTail);
    static const std::string findSent = std::string(")") + phrases::kFindSentTail;
    static const std::string findNone = std::string(")") + phrases::kFindNotFoundTail;
    static const std::string pending = Phrase(phrases::kRequestsPendingTail);

    std::unordered_map<std::string, std::vector<std::size_t>> refusedTo;
    for (std::size_t m = 0; m < mails_.size(); ++m)
      if (mails_[m].refused)
        for (const std::string& name : mails_[m].names) refusedTo[name].push_back(m);

    for (const Json& line : report_["room"]) {
      if (line["name"].get<std::string>() != plan_.host) continue;
      const std::string text = line["text"].get<std::string>();
      const double t = line["t"].get<double>();
      const std::string what = "\"" + text + "\"";
      if (StartsWith(text, listOpen)) {
        // The names of the list queue when the line is said: the operator
        // may have removed some, or all, of those the mail went to. A line
        // that names nobody stands for any list mail.
        std::vector<std::string> keys;
        const std::string_view names = std::string_view(text).substr(listOpen.size());
        for (std::size_t at = 0; !names.empty();) {
          const std::size_t comma = names.find(", ", at);
          keys.push_back(ListKey(names.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at)));
          if (comma == std::string_view::npos) break;
          at = comma + 2;
        }
        if (!Unclaimed(keys.empty() ? listMails_ : mailsByKey_[keys.front()], t, false, keys))
          Break(3, Describe("at %.3f the room read ", t, what + " without a list mail sent to them"));
        continue;
      }
      if (!StartsWith(text, reply)) continue;
      const std::string_view rest = std::string_view(text).substr(reply.size());
      if (EndsWith(rest, full)) {
        const std::string name(rest.substr(0, rest.size() - full.size()));
        if (!Unclaimed(refusedTo[name], t, true, {}))
          Break(3, Describe("at %.3f the room read ", t, what + " without a mail to them refused"));
      } else if (EndsWith(rest, findSent) || EndsWith(rest, findNone)) {
        const std::size_t close = rest.rfind(") find ");
        const std::string key = FindKey(std::string(rest.substr(0, close + 1)) + ",");
        if (!Unclaimed(mailsByKey_[key], t, false, {key}))
          Break(3, Describe("at %.3f the room read ", t, what + " without a find mail sent"));
      } else if (EndsWith(rest, sent)) {
        const std::size_t split = rest.find("), ");
        if (split == std::string_view::npos) {
          Break(3, Describe("at %.3f the room read ", t, what + ", which names no request"));
          continue;
        }
        const std::string_view value = rest.substr(split + 3, rest.size() - sent.size() - split - 3);
        const std::string key = SendKey(rest.substr(0, split + 2), SubjectOf(value, plan_.subjects));
        if (!Unclaimed(mailsByKey_[key], t, false, {key}))
          Break(3, Describe("at %.3f the room read ", t, what + " without that mail forwarded"));
      } else if (EndsWith(rest, pending)) {
        const std::size_t comma = rest.rfind(", ");
        if (comma != std::string_view::npos) StatusAnswered(StatusKey(rest.substr(0, comma)), t);
      }
    }
  }

  void StatusAnswered(const std::string& key, double t) {
    for (std::size_t i : byKey_[key]) {
      Instance& inst = instances_[i];
      if (inst.taken > t) break;
      if (inst.replied) continue;
      inst.replied = true;
      ++verdict_.served;
      return;
    }
  }

  // Invariant 2.
  void Account() {
    std::vector<std::size_t> gone;
    for (std::size_t i = 0; i < instances_.size(); ++i) {
      const Instance& inst = instances_[i];
      if (inst.queue == Queue::Status) continue;
      if (inst.mail >= 0) {
        const Mail& mail = mails_[static_cast<std::size_t>(inst.mail)];
        if (!mail.refused) {
          ++verdict_.served;
        } else {
          ++verdict_.refused;
          if (!mail.claimed)
            Break(2, Describe("at %.3f a mail ", mail.t, "was refused without a word in the room: " + inst.entry));
        }
      } else if (inst.gone != kNever) {
        gone.push_back(i);
      }
    }
    std::sort(gone.begin(), gone.end(), [&](std::size_t a, std::size_t b) { return instances_[a].gone < instances_[b].gone; });
    std::vector<bool> used(plan_.removals.size(), false);
    for (std::size_t i : gone) {
      Instance& inst = instances_[i];
      for (std::size_t r = 0; r < plan_.removals.size() && !inst.removed; ++r) {
        const auto& [at, queue] = plan_.removals[r];
        if (used[r] || queue != inst.queue || at > inst.gone || inst.gone > at + kRemovalSeconds) continue;
        used[r] = true;
        inst.removed = true;
      }
      if (!inst.removed)
        Break(2, Describe("at %.3f the entry ", inst.gone, "\"" + inst.entry + "\" left its queue without a mail"));
    }
  }

  // Invariant 5. The drain proves something only with the server running
  // and taking requests, as the operator left it when the faults had cleared.
  void Drain() {
    const Json& state = report_["state"];
    if (state.value("start", "") != kCaptionStop || state.value("requests", "") != kCaptionRequestsOn)
      Break(5, "the server was not running and taking requests at the end");
    const double by = plan_.backAt + kDrainSeconds;
    for (const Instance& inst : instances_) {
      if (inst.queue == Queue::Status || inst.removed || inst.gone <= plan_.backAt) continue;
      const bool answered = inst.mail >= 0 && mails_[static_cast<std::size_t>(inst.mail)].t <= by;
      if (answered && inst.gone <= by) continue;
      Break(5, Describe("%.3f s after the faults cleared ", kDrainSeconds,
                        "\"" + inst.entry + "\" was " + (answered ? "answered but still queued" : "not served")));
    }
  }

  // --- Invariant 6 ---------------------------------------------------------------

  void EveryRequestSaid() {
    stands_ = seen_.stands;
    const std::vector<Stand>& stands = stands_;
    if (stands.empty()) {
      if (!plan_.requestLines.empty() && !report_["room"].empty())
        Break(6, "the soak did not see how the world stood when the requests were said");
      return;
    }
    std::vector<RequestLine> lines = RequestLines();
    // When each stand's room ends: the first later stand with another room.
    std::vector<double> roomEnds(stands.size(), kNever);
    for (std::size_t j = stands.size() - 1; j-- > 0;)
      roomEnds[j] = stands[j + 1].room != stands[j].room ? stands[j + 1].since : roomEnds[j + 1];
    std::vector<double> roomStarts(stands.size(), 0);
    for (std::size_t j = 1; j < stands.size(); ++j)
      roomStarts[j] = stands[j].room != stands[j - 1].room ? stands[j].since : roomStarts[j - 1];
    ReadBy(lines);
    for (const RequestLine& line : lines) {
      const Stand& stand = stands[line.stand];
      if (!Valid(line, stand)) continue;
      if (ReadingOf(line, 1).readings == 0) {
        ++verdict_.leftOut;
        continue;
      }
      const double by = std::min(line.readBy, roomEnds[line.stand]) + kReportRounding;
      const Instance* entry = EntryOf(line, by);
      if (entry != nullptr && entry->queue == Queue::Status && !Settled(*entry) &&
          entry->gone + kMarginSeconds > roomEnds[line.stand]) {
        // Answered as its room ended: the client quit with the reply on its
        // way to the room (it shows its own lines in its own time).
        ++verdict_.leftOut;
        continue;
      }
      ++verdict_.said;
      const std::string what = line.name + " said \"" + line.text + "\"" + Context(line, roomStarts) + ", and it ";
      if (entry == nullptr)
        Break(6, Describe("at %.3f ", line.t, what + "was never taken"));
      else if (!Settled(*entry))
        Break(6, Describe("at %.3f ", line.t, what + "was taken as \"" + entry->entry + "\" but " +
                                                     (entry->mail >= 0 ? "refused without a word in the room"
                                                                       : "left its queue unanswered")));
    }
  }

  // Where the line stood, for the note of a break: how long after its room
  // came, what ended its reading, how long the server ran by then, and how
  // many of its ticks read the room meanwhile.
  std::string Context(const RequestLine& line, const std::vector<double>& roomStarts) const {
    const std::vector<Stand>& stands = stands_;
    char text[240];
    int n = std::snprintf(text, sizeof text, " %.3f s into its room", line.t - roomStarts[line.stand]);
    const Reading reading = ReadingOf(line, std::numeric_limits<int>::max());
    if (reading.endStand == stands.size()) return text;
    const Stand& end = stands[reading.endStand];
    const char* what = end.room != stands[line.stand].room ? "its room ended" : "the intake would drop it";
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %s %.3f s later", what,
                       end.since - line.t);
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                  " (the server running %.3f s of them, with %d ticks that read its room)", reading.running,
                  reading.readings);
    return text;
  }

  // The member lines of the report that make a request the server may take,
  // in the room's order, each with the stand it was said in.
  std::vector<RequestLine> RequestLines() const {
    std::vector<RequestLine> lines;
    const std::string trigger = Cp1252(plan_.host);
    const Json& said = report_["room"];
    for (std::size_t k = 0; k < said.size(); ++k) {
      const Json& room = said[k];
      std::string name = room["name"].get<std::string>();
      if (name == plan_.host) continue;
      std::string text = room["text"].get<std::string>();
      const auto it = plan_.requestLines.find({name, text});
      if (it == plan_.requestLines.end()) continue;
      RequestLine line;
      line.t = room["t"].get<double>();
      line.queue = QueueOfKey(it->second);
      // The entry as the intake writes it: the value is the
      // message after "/", the trigger word and " send " or " find ".
      std::string entry = Cp1252(name);
      if (line.queue == Queue::Send || line.queue == Queue::Find) {
        const std::string message = Cp1252(text);
        const std::string value = message.size() > trigger.size() + 7 ? message.substr(trigger.size() + 7) : "";
        entry = "(" + entry + ")," + (line.queue == Queue::Send ? "    Send " : "    Find ") + value;
        if (line.queue == Queue::Send)
          for (char c : value) line.number = line.number * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
      }
      line.fold = std::string(1, static_cast<char>('0' + static_cast<int>(line.queue))) + qv::EntryKey(entry);
      line.stand = StandAt(stands_, line.t);
      // The client's chat window keeps its last lines: the line scrolls away
      // as the room shows that many more. One fewer makes it the window's top
      // line, before any line break: where the anchor has scrolled away too,
      // the intake reads the room from its first line break and passes over
      // the line above it, which may be the rest of a line taken before.
      if (const std::size_t later = k + AolClient::kTranscriptLines - 1; later < said.size())
        line.scrolled = said[later]["t"].get<double>();
      line.name = std::move(name);
      line.text = std::move(text);
      lines.push_back(std::move(line));
    }
    return lines;
  }

  // The stand the world showed a line said at `t`: the last one seen by then
  // (a line is said right after the look of its moment).
  static std::size_t StandAt(const std::vector<Stand>& stands, double t) {
    const auto after = std::upper_bound(stands.begin(), stands.end(), t + kSameMoment,
                                        [](double at, const Stand& stand) { return at < stand.t; });
    return after == stands.begin() ? 0 : static_cast<std::size_t>(after - stands.begin() - 1);
  }

  // When the server had surely read each line: it reads a room's lines in
  // their order, so by the time it took a request said after the line in
  // the same room. Only entries said once tell which line they were taken
  // from.
  void ReadBy(std::vector<RequestLine>& lines) const {
    std::unordered_map<std::string, int> said;
    for (const RequestLine& line : lines) ++said[line.fold];
    double later = kNever;
    for (std::size_t i = lines.size(); i-- > 0;) {
      RequestLine& line = lines[i];
      if (i + 1 < lines.size() && stands_[lines[i + 1].stand].room != stands_[line.stand].room) later = kNever;
      line.readBy = later;
      if (said[line.fold] != 1) continue;
      const auto found = byFold_.find(line.fold);
      if (found == byFold_.end()) continue;
      for (std::size_t k : found->second)
        if (instances_[k].taken >= line.t - kReportRounding) {
          later = std::min(later, instances_[k].taken);
          break;
        }
    }
  }

  bool Valid(const RequestLine& line, const Stand& stand) const {
    return stand.running && stand.requestsOn && stand.room != 0 && Takeable(line, stand);
  }
  // Whether the intake, reading the line now, would take it: a send's number
  // within the mail list, a name the ban text does not hold (the intake's ban
  // test: a blank, the name and a comma in a row; none for a status request).
  static bool Takeable(const RequestLine& line, const Stand& stand) {
    if (line.queue == Queue::Send && (line.number < 1 || line.number > stand.mails)) return false;
    return line.queue == Queue::Status || stand.banText.find(" " + line.name + ",") == std::string::npos;
  }
  // Whether a line said in `room` can no longer be taken from this stand on:
  // its room has ended, or a tick that reads it now passes it over (the
  // operator's Get List or ban made it one the intake drops).
  static bool Ends(const RequestLine& line, long long room, const Stand& stand) {
    return stand.room != room || (stand.running && !Takeable(line, stand));
  }

  // How the server could read a line, from the moment it was said until its
  // reading ended (Ends): `running`, the time with the tick enabled and the
  // line one the intake takes; `readings`, the ticks that began meanwhile
  // with its room in front of the client's other windows and the client
  // answering (the server reads a room only as a tick begins, and a room
  // behind another window, or a hung client, reads as no room). Requests
  // off do not end the reading: the lines said before the caption went off
  // are still taken. The ticks are counted up to `enough`.
  struct Reading {
    double running = 0;
    int readings = 0;
    std::size_t endStand = 0;  // the stand that ended its reading; stands_.size(): none did
  };
  Reading ReadingOf(const RequestLine& line, int enough) const {
    const std::vector<Stand>& stands = stands_;
    const long long room = stands[line.stand].room;
    Reading reading;
    reading.endStand = line.stand + 1;
    while (reading.endStand < stands.size() && !Ends(line, room, stands[reading.endStand])) ++reading.endStand;
    const double end =
        std::min(reading.endStand < stands.size() ? stands[reading.endStand].since : kNever, line.scrolled);
    for (std::size_t j = line.stand; j < reading.endStand; ++j) {
      const double from = std::max(line.t, stands[j].since), until = j + 1 < reading.endStand ? stands[j + 1].since : end;
      if (stands[j].running && Takeable(line, stands[j]) && until > from) reading.running += until - from;
    }
    // Without the looks at the room's place (a run that did not watch it)
    // the room counts as in front; without the ticks, one begins every
    // second.
    const std::vector<std::pair<double, bool>>& front = seen_.roomFront;
    const auto inFront = [&front](double t) {
      const auto after = std::upper_bound(front.begin(), front.end(), t + kSameMoment,
                                          [](double at, const std::pair<double, bool>& c) { return at < c.first; });
      return front.empty() || (after != front.begin() && std::prev(after)->second);
    };
    const auto reads = [&](double begins) {
      const Stand& stand = stands[StandAt(stands, begins)];
      return stand.running && Takeable(line, stand) && inFront(begins);
    };
    const std::vector<std::pair<double, double>>& ticks = seen_.ticks;
    if (ticks.empty()) {
      for (double t = std::floor(line.t) + 1; t < end && t < line.t + 3600 && reading.readings < enough; t += 1)
        if (reads(t)) ++reading.readings;
      return reading;
    }
    for (auto tick = std::upper_bound(ticks.begin(), ticks.end(), line.t + kSameMoment,
                                      [](double t, const std::pair<double, double>& span) { return t < span.first; });
         tick != ticks.end() && tick->first < end && reading.readings < enough; ++tick)
      if (reads(tick->first)) ++reading.readings;
    return reading;
  }


  // The entry the line went into: one equal to it still queued when it was
  // said (AddIfAbsent folds the line into it), or else the first one taken
  // from its moment on, by `by` (a tick that reads the line at the moment it
  // is said may take it and answer it at once, all at that moment).
  const Instance* EntryOf(const RequestLine& line, double by) const {
    const auto found = byFold_.find(line.fold);
    if (found == byFold_.end()) return nullptr;
    for (std::size_t k : found->second) {
      const Instance& inst = instances_[k];
      if (inst.taken > by) break;
      if (inst.taken >= line.t - kSameMoment || inst.gone > line.t + kSameMoment) return &inst;
    }
    return nullptr;
  }

  bool Settled(const Instance& inst) const {
    if (inst.queue == Queue::Status) return inst.replied || inst.gone == kNever;
    if (inst.mail >= 0) {
      const Mail& mail = mails_[static_cast<std::size_t>(inst.mail)];
      return !mail.refused || mail.claimed;
    }
    return inst.removed || inst.gone == kNever;
  }

  const Plan& plan_;
  const Json& report_;
  const Observation& seen_;
  Verdict verdict_;
  std::vector<Instance> instances_;
  std::unordered_map<std::string, std::vector<std::size_t>> byKey_;
  std::unordered_map<std::string, std::vector<std::size_t>> byFold_;
  std::vector<Stand> stands_;     // invariant 6: the stands the soak saw
  std::vector<Mail> mails_;
  std::unordered_map<std::string, std::vector<std::size_t>> mailsByKey_;
  std::vector<std::size_t> listMails_;
  std::unordered_map<std::string, int> shown_;
};

}  // namespace

bool Verdict::Holds() const {
  for (int b : breaks)
    if (b != 0) return false;
  return true;
}

Verdict Check(const Plan& plan, const nlohmann::ordered_json& report, const Observation& seen) {
  return Checking(plan, report, seen).Run();
}

}  // namespace qv::soak
