#include "tools/soak/Checker.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/ServerState.h"
#include "styling/Phrases.h"
#include "tools/soak/Keys.h"

namespace qv::soak {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxNotes = 12;
constexpr double kNever = std::numeric_limits<double>::infinity();
// The report's times are whole milliseconds; the soak's own are not rounded.
constexpr double kReportRounding = 0.001;

struct Instance {
  Queue queue = Queue::Send;
  std::string entry;
  std::string key;
  double taken = 0;
  double gone = kNever;
  int mail = -1;          // the mail that answered it
  bool replied = false;   // a status request answered in the room
  bool removed = false;   // removed by the operator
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
        i.taken = e.t;
        open[at] = instances_.size();
        byKey_[i.key].push_back(instances_.size());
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

  const Plan& plan_;
  const Json& report_;
  const Observation& seen_;
  Verdict verdict_;
  std::vector<Instance> instances_;
  std::unordered_map<std::string, std::vector<std::size_t>> byKey_;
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
