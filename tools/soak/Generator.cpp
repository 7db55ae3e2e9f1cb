#include "tools/soak/Generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/soak/Checker.h"
#include "tools/soak/Keys.h"

namespace qv::soak {

namespace {

// mt19937_64 is the same on every platform; the standard's distributions are
// not, so the draws are made here.
class Draw {
 public:
  explicit Draw(unsigned long long seed) : rng_(seed) {}
  double Real() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
  double Between(double lo, double hi) { return lo + (hi - lo) * Real(); }
  int Int(int lo, int hi) {
    return lo + static_cast<int>(rng_() % static_cast<unsigned long long>(hi - lo + 1));
  }
  bool Chance(double p) { return Real() < p; }
  template <class T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[static_cast<std::size_t>(Int(0, static_cast<int>(N) - 1))];
  }

 private:
  std::mt19937_64 rng_;
};

// Texts are UTF-8; the non-ASCII letters are Windows-1252 ones.
constexpr const char* kHosts[] = {"Host", "Zed", "Ann Lee", "DJ \xC3\x98le"};
constexpr const char* kMemberStems[] = {"Ann", "Bob Lee", "zo\xC3\xAB", "Kim", "Mary Kay", "Raj", "\xC3\x98le", "Tom"};
constexpr const char* kTopics[] = {"Summer recipes", "Guitar tabs", "Cat pictures", "Knitting patterns",
                                   "Bread baking", "Chess openings", "Garden planner", "Road trip maps",
                                   "Movie quotes", "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e", "Star charts",
                                   "Poems 100%", "Jokes [old]", "Tax #forms", "Bike repair"};
constexpr const char* kMissingWords[] = {"boat", "zebra", "[", "?", "#", "*", "", "qu\xC3\xA9"};
constexpr const char* kChatter[] = {"hello all", "anyone here?", "lol", "brb", "/away", "send me a mail please",
                                    "who runs this server?", "wb"};
constexpr const char* kOperatorLines[] = {"welcome all", "server is up", "be right back", "enjoy"};
// Notices the client shows unasked. None reads as its confirmation of a sent
// mail: that one, shown unasked right after a send, is the confirmation as far
// as anything outside the client can tell.
constexpr const char* kPopups[] = {"You have new mail", "Welcome to AOL!", "Your session will end soon",
                                   "Your mail could not be sent right now"};
constexpr const char* kDecoys[] = {"Spammer1", "Flooder", "Rude Guy", "Troll99"};

// The operator looks at the main window about this often, and makes no
// Start or requests click in the settling time before a look: a click finds
// the caption its command leaves only once the command has ended, and a
// command ends only after the ticks and lines that ran inside its waits.
constexpr double kLookEvery = 3000;
constexpr double kSettleSeconds = 300;
constexpr char kStandIn[] = "click splash";
// A quit or a closing of error windows the world holds back waits for its
// next chance this long, a few times, then is not made.
constexpr double kHeldBackStep = 2;
constexpr int kChances = 5;

// How often things happen, per request made.
constexpr double kRepeatChance = 0.08;
constexpr double kChatterChance = 0.10;
// Mean seconds between two requests: the server can serve them with time to
// spare for the faults.
constexpr double kMeanGap = 8.0;
constexpr double kConsoleUpBy = 9;
// After every start of the client, members who come into the new room say
// up to this many requests in its first lines: the first a little after the
// start, once the room is built piece by piece even at the slowest pace
// drawn (about 0.9 s), the others a few seconds apart.
constexpr int kNewRoomRequests = 4;
constexpr double kNewRoomFirstLo = 1.0, kNewRoomFirstHi = 1.6;
constexpr double kNewRoomGapLo = 0.3, kNewRoomGapHi = 3.0;
constexpr double kFirstRequestAt = 20;

enum class Kind { SendGood, SendBad, List, ListBad, Find, FindBad, Status, StatusBad };
constexpr std::pair<Kind, int> kKindWeights[] = {
    {Kind::SendGood, 34}, {Kind::SendBad, 6}, {Kind::List, 14},   {Kind::ListBad, 2},
    {Kind::Find, 16},     {Kind::FindBad, 2}, {Kind::Status, 10}, {Kind::StatusBad, 2}};

double Ms(double t) { return std::round(t * 1000.0) / 1000.0; }

// Where the world is first looked at before a quit or a closing of error
// windows due at `t`: a time the scenario writes.
double FirstLook(double t) { return Ms(t - kFirstLook); }

std::string TimeText(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", t);
  return text;
}

// ASCII letters only; the server folds the others itself.
std::string Cased(std::string text, int how) {
  for (char& c : text) {
    if (how == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (how == 2 && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

class Builder {
 public:
  Builder(Plan& plan, int requests) : plan_(plan), draw_(plan.seed), requests_(requests) {}

  void Run() {
    Head();
    Startup();
    double t = kFirstRequestAt;
    // The last few requests are kept for the first lines of the room the
    // client starts again with at the end, if it must; else made as the others.
    limit_ = std::max(0, requests_ - kNewRoomRequests);
    while (plan_.requests < limit_) t = Step(t);
    limit_ = requests_;
    while (!popups_ && plan_.requests < limit_) t = Step(t);
    Cleanup(std::max(t, quietFrom_));
    Write();
  }

 private:
  // One request at `t`, what goes on beside it; gives the time of the next.
  double Step(double t) {
    const double gap = Gap();
    if (t >= nextLook_) {
      Look(nextLook_);
      nextLook_ += kLookEvery;
    }
    Request(t);
    if (draw_.Chance(kChatterChance)) Say(t + draw_.Between(0, gap), Member(), draw_.Pick(kChatter), "");
    Operator(t, gap);
    return t + gap;
  }

  // Seconds to the next request: now and then a burst of quick ones, else
  // spread evenly, kMeanGap on average. Plain arithmetic only, so that every
  // platform draws the same times.
  double Gap() {
    constexpr double kBurstChance = 0.15, kBurstLo = 0.05, kBurstHi = 1.0, kLo = 0.5;
    constexpr double kMean = (kMeanGap - kBurstChance * (kBurstLo + kBurstHi) / 2) / (1 - kBurstChance);
    if (draw_.Chance(kBurstChance)) return draw_.Between(kBurstLo, kBurstHi);
    return draw_.Between(kLo, 2 * kMean - kLo);
  }

  // --- The client and the server before the run -----------------------------

  void Head() {
    plan_.host = draw_.Pick(kHosts);
    trigger_ = plan_.host;
    newMail_ = draw_.Chance(0.7);
    head_.push_back("# quorvane-soak seed " + std::to_string(plan_.seed) + ", " + std::to_string(requests_) +
                    " requests");
    head_.push_back("signon " + plan_.host);
    const int mails = draw_.Int(6, static_cast<int>(std::size(kTopics)));
    const int shift = draw_.Int(0, static_cast<int>(std::size(kTopics)) - 1);
    for (int i = 0; i < mails; ++i) {
      std::string subject = kTopics[static_cast<std::size_t>((i + shift) % static_cast<int>(std::size(kTopics)))];
      plan_.subjects.push_back(subject);
      head_.push_back((newMail_ ? "newmail " : "flashmail ") + subject);
    }
    head_.push_back(std::string(newMail_ ? "flashmail " : "newmail ") + "Not served here");
    for (int i = 1, n = draw_.Int(1, 4); i <= n; ++i) {
      plan_.refused.push_back("Fullbox" + std::to_string(i));
      head_.push_back("refuse " + plan_.refused.back());
    }
    if (draw_.Chance(0.5)) head_.push_back("confirm");
    baseDelay_ = Ms(draw_.Between(0.02, 0.3));
    head_.push_back("delay " + TimeText(baseDelay_));
    if (draw_.Chance(0.7)) head_.push_back("pace " + TimeText(Ms(draw_.Between(0.002, 0.05))));
    if (draw_.Chance(0.6))
      head_.push_back("chatlimit " + std::to_string(draw_.Int(1, 4)) + " " + TimeText(Ms(draw_.Between(0.5, 3))));
    if (draw_.Chance(0.7))
      head_.push_back(std::string("prefs ") + (draw_.Chance(0.5) ? "on" : "off") + (draw_.Chance(0.5) ? " on" : " off"));
    stored_ = draw_.Chance(0.7);
    if (stored_) head_.push_back(std::string("setting ") + (newMail_ ? "new" : "flash"));
    // Every click a click of its own, as the real client counts them: said
    // outright on some evenings, left to the client's default on the others.
    if (draw_.Chance(0.5)) head_.push_back("clicks separate");
  }

  // The operator waits for the main window: it comes once the splash has
  // said its three lines, which a client that sends one line every three
  // seconds (the slowest chat limit drawn) takes until about 7 s to send.
  void Startup() {
    At(0.5, "click splash");
    if (!stored_) At(kConsoleUpBy, std::string("menu ") + (newMail_ ? "newmail" : "incoming"));
    At(kConsoleUpBy + 0.5, OpenBox());
    At(kConsoleUpBy + 1, "click getlist");
    At(kConsoleUpBy + 3, "front chat");
    At(kConsoleUpBy + 4, "click start");
    for (int i = 1, n = draw_.Int(0, 3); i <= n; ++i) {
      banned_.push_back("Troll" + std::to_string(i));
      At(kConsoleUpBy + 5 + i * 0.2, "ban " + banned_.back());
    }
  }

  std::string OpenBox() const { return newMail_ ? "open newmail" : "open flashmail"; }

  // --- Requests ------------------------------------------------------------------

  std::string Member() {
    std::string name = draw_.Pick(kMemberStems);
    unsigned n = static_cast<unsigned>(++members_);
    std::string digits;
    do {
      digits.insert(digits.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % 36]);
      n /= 36;
    } while (n != 0);
    return name + digits;
  }

  std::string Requester() {
    const double r = draw_.Real();
    if (r < 0.04) return plan_.refused[static_cast<std::size_t>(draw_.Int(0, static_cast<int>(plan_.refused.size()) - 1))];
    if (r < 0.07 && !banned_.empty())
      return banned_[static_cast<std::size_t>(draw_.Int(0, static_cast<int>(banned_.size()) - 1))];
    return Member();
  }

  Kind PickKind() {
    int total = 0;
    for (const auto& kw : kKindWeights) total += kw.second;
    int pick = draw_.Int(0, total - 1);
    for (const auto& [kind, weight] : kKindWeights) {
      if (pick < weight) return kind;
      pick -= weight;
    }
    return Kind::SendGood;
  }

  std::string FindWord() {
    if (draw_.Chance(0.3)) return draw_.Pick(kMissingWords);
    const std::string& subject = plan_.subjects[static_cast<std::size_t>(draw_.Int(0, static_cast<int>(plan_.subjects.size()) - 1))];
    const std::size_t blank = subject.find(' ');
    std::string word = draw_.Chance(0.5) || blank == std::string::npos ? subject.substr(0, blank) : subject.substr(blank + 1);
    return draw_.Chance(0.3) ? Cased(word, 1) : word;
  }

  // One request: its message, the key of what the server may take from it,
  // said once or a few times. A fresh one is a valid request of a member
  // who has not spoken before, said once.
  void Request(double t, bool fresh = false) {
    const std::string name = fresh ? Member() : Requester();
    const std::string slash = "/" + trigger_;
    const int count = static_cast<int>(plan_.subjects.size());
    std::string message, key, value;
    Kind kind = PickKind();
    if (fresh) {
      constexpr Kind kValid[] = {Kind::SendGood, Kind::SendGood, Kind::List, Kind::Find, Kind::Status};
      kind = draw_.Pick(kValid);
    }
    switch (kind) {
      case Kind::SendGood: {
        const int number = draw_.Int(1, count);
        value = std::to_string(number);
        if (draw_.Chance(0.15)) value.insert(0, static_cast<std::size_t>(draw_.Int(1, 4 - static_cast<int>(value.size()))), '0');
        message = slash + " send " + value;
        key = SendKey(RecipientForm(name), plan_.subjects[static_cast<std::size_t>(number - 1)]);
        break;
      }
      case Kind::SendBad: {
        const std::string bad[] = {"0", "00", "12345", "3a", "-1", " 3", "1.5", "", std::to_string(count + draw_.Int(1, 9)), "00001"};
        message = slash + " send " + draw_.Pick(bad);
        if (draw_.Chance(0.2)) message = "/" + trigger_ + "x send 1";
        break;
      }
      case Kind::List:
        message = slash + " send list";
        key = ListKey(name);
        break;
      case Kind::ListBad: {
        const std::string bad[] = {" send list ", " sendlist", " send lists", "  send list"};
        message = slash + draw_.Pick(bad);
        break;
      }
      case Kind::Find:
        message = slash + " find " + FindWord();
        key = FindKey(RecipientForm(name));
        break;
      case Kind::FindBad: {
        const std::string bad[] = {"find bread", " fnd bread", " finds bread", " find"};
        message = slash + draw_.Pick(bad);
        break;
      }
      case Kind::Status:
        message = slash + " send status";
        key = StatusKey(name);
        break;
      case Kind::StatusBad: {
        const std::string bad[] = {" send status ", " status", " send stat"};
        message = slash + draw_.Pick(bad);
        break;
      }
    }
    // The command part in another letter case now and then: the same request.
    const std::size_t valueAt = message.find(' ', trigger_.size() + 2);
    const int casing = draw_.Chance(0.2) ? draw_.Int(1, 2) : 0;
    if (casing != 0 && valueAt != std::string::npos)
      message = Cased(message.substr(0, valueAt), casing) + message.substr(valueAt);
    Say(t, name, message, key);
    if (!fresh && draw_.Chance(kRepeatChance))
      for (int i = 0, n = draw_.Int(1, 2); i < n; ++i) Say(t + draw_.Between(0.3, 30), name, message, key);
    ++plan_.requests;
  }

  void Say(double t, const std::string& name, const std::string& message, const std::string& key) {
    At(t, "say " + name + ": " + message);
    if (!key.empty()) plan_.requestLines[{name, message}] = key;
  }

  // --- The operator and the client's faults ----------------------------------

  void Operator(double t, double gap) {
    const double at = t + draw_.Between(0.01, gap);
    if (draw_.Chance(0.015) && at >= requestsOff_) {
      const double length = draw_.Between(2, 40);
      if (Settled(at + length)) requestsOff_ = Pair(at, length, "click requests", "click requests");
    }
    if (draw_.Chance(0.01) && at >= stopped_) {
      const double length = draw_.Between(2, 40);
      if (Settled(at + length)) stopped_ = Pair(at, length, "click start", "click start");
    }
    if (draw_.Chance(0.02)) {
      const char* lists[] = {"send", "list", "find"};
      const int which = draw_.Int(0, 2);
      At(at, std::string("remove ") + lists[which] + " " + std::to_string(draw_.Int(0, 2)));
      plan_.removals.emplace_back(Ms(at), which == 0 ? Queue::Send : which == 1 ? Queue::List : Queue::Find);
    }
    if (draw_.Chance(0.006)) At(at, std::string("ban ") + draw_.Pick(kDecoys));
    if (draw_.Chance(0.006)) At(at, "remove ban " + std::to_string(draw_.Int(0, 5)));
    if (draw_.Chance(0.015) && at >= looking_) {
      looking_ = Pair(at, draw_.Between(1, 20), OpenBox(), "front chat");
    }
    if (draw_.Chance(0.004) && at >= looking_) {
      At(at, OpenBox());
      At(at + 1, "click getlist");
      looking_ = Ms(CloseErrors(at + 2) + 0.5);
      At(looking_, "front chat");
      quietFrom_ = std::max(quietFrom_, looking_);
    }
    if (draw_.Chance(0.01)) At(at, std::string("chat ") + draw_.Pick(kOperatorLines));
    if (draw_.Chance(0.004)) At(at, "menu ad");
    if (draw_.Chance(0.004) && at >= imOff_) imOff_ = Pair(at, draw_.Between(5, 120), "menu imoff", "menu imon");
    if (draw_.Chance(0.05)) CloseErrors(at);
    Faults(t + draw_.Between(0.01, gap));
  }

  // The client's own faults.
  void Faults(double at) {
    if (draw_.Chance(0.01)) {
      const double length = Ms(draw_.Between(0.5, 40));
      At(at, "hang " + TimeText(length));
      quietFrom_ = std::max(quietFrom_, Ms(at + length));
    }
    if (draw_.Chance(0.008) && at >= slowed_)
      slowed_ = Pair(at, draw_.Between(5, 120), "slow " + TimeText(Ms(draw_.Between(0.3, 3))),
                     "slow " + TimeText(baseDelay_));
    if (draw_.Chance(0.01)) {
      At(at, "popup " + std::string(draw_.Pick(kPopups)));
      popups_ = true;
    }
    if (draw_.Chance(0.01) && at >= composing_) {
      // Now and then a second one of the operator's own beside the first.
      const double length = draw_.Between(2, 90);
      composing_ = Pair(at, length, "compose", "closecompose");
      if (draw_.Chance(0.3)) Pair(at + draw_.Between(0, length), 1, "compose", "closecompose");
    }
    if (draw_.Chance(0.003) && at >= quit_) {
      const double started = Ms(StandIn(at, Plan::StandIn::What::Quit) + draw_.Between(3, 60));
      At(started, "startclient");
      quit_ = BackAfterStart(started);
    }
  }

  // After the client has started again the operator opens the mailbox and
  // brings the room back; gives when that is done. Meanwhile members come
  // into the new room and ask.
  double BackAfterStart(double started) {
    At(started + 0.5, OpenBox());
    At(started + 1, "front chat");
    quietFrom_ = std::max(quietFrom_, Ms(started + 1));
    NewRoomRequests(started, draw_.Int(1, kNewRoomRequests));
    return Ms(started + 1);
  }

  // Requests in the first lines of the room a start of the client brings:
  // the server has never read that room window, and must read it from its
  // first lines on (the sixth invariant).
  void NewRoomRequests(double started, int count) {
    double t = started + draw_.Between(kNewRoomFirstLo, kNewRoomFirstHi);
    for (int i = 0; i < count && plan_.requests < limit_; ++i) {
      Request(t, true);
      quietFrom_ = std::max(quietFrom_, Ms(t));
      t += draw_.Between(kNewRoomGapLo, kNewRoomGapHi);
    }
  }

  // A Start or requests click at `t` has surely had its effect by the next look.
  bool Settled(double t) const { return t < nextLook_ - kSettleSeconds; }

  // The operator's look: a stand-in for a Start click, and one for a
  // requests click right after it.
  void Look(double t) {
    StandIn(t, Plan::StandIn::What::Start, 1);
    StandIn(t + 0.001, Plan::StandIn::What::Requests, 1);
  }

  // `chances` stand-ins for one action, the first at `t`; gives when the last is.
  double StandIn(double t, Plan::StandIn::What what, int chances = kChances) {
    const int group = groups_++;
    double at = t;
    for (int i = 0; i < chances; ++i) {
      at = Ms(t + i * kHeldBackStep);
      while (!standInTimes_.insert(at).second) at = Ms(at + 0.001);  // one stand-in a time
      At(at, kStandIn);
      if (what == Plan::StandIn::What::Quit || what == Plan::StandIn::What::CloseError)
        At(FirstLook(at), kStandIn);
      plan_.standIns.push_back({at, what, group});
    }
    return at;
  }
  double CloseErrors(double t) { return StandIn(t, Plan::StandIn::What::CloseError); }

  // `first` at `at`, `then` `length` seconds later; gives when it is over.
  double Pair(double at, double length, const std::string& first, const std::string& then) {
    At(at, first);
    At(at + length, then);
    quietFrom_ = std::max(quietFrom_, Ms(at + length));
    return Ms(at + length);
  }

  // --- The end: faults cleared, room and mailbox back, ten minutes to drain ---

  void Cleanup(double from) {
    double clear = CloseErrors(Ms(from + 1));
    if (popups_) {
      // Notices nobody answered go with the client.
      clear = Ms(StandIn(clear + 0.5, Plan::StandIn::What::Quit) + 0.5);
      At(clear, "startclient");
      NewRoomRequests(clear, requests_ - plan_.requests);
    }
    At(clear + 1, OpenBox());
    At(clear + 2, "front chat");
    Look(clear + 2 + kSettleSeconds);
    plan_.backAt = Ms(clear + 3 + kSettleSeconds);
    At(plan_.backAt, "front chat");
    plan_.end = Ms(plan_.backAt + kDrainSeconds + 1);
  }

  void At(double t, std::string action) { actions_.emplace_back(Ms(t), std::move(action)); }

  void Write() {
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const std::string& line : head_) text += line + "\n";
    for (const auto& [t, action] : actions_) text += "at " + TimeText(t) + " " + action + "\n";
    text += "end " + TimeText(plan_.end) + "\n";
    plan_.scenario = std::move(text);
  }

  Plan& plan_;
  Draw draw_;
  int requests_;
  int limit_ = 0;  // the requests made so far may not go beyond it
  std::string trigger_;
  bool newMail_ = true;
  bool stored_ = true;
  double baseDelay_ = 0.05;
  int members_ = 0;
  std::vector<std::string> banned_;
  std::vector<std::string> head_;
  std::vector<std::pair<double, std::string>> actions_;
  double quietFrom_ = 0;  // when the last paired fault is over
  double requestsOff_ = 0, stopped_ = 0, looking_ = 0, imOff_ = 0;
  double nextLook_ = kLookEvery;
  int groups_ = 0;
  std::set<double> standInTimes_;
  double slowed_ = 0, composing_ = 0, quit_ = 0;
  bool popups_ = false;
};

}  // namespace

std::string ScenarioAsRun(const Plan& plan, const std::vector<bool>& made) {
  using What = Plan::StandIn::What;
  // The stand-in lines made into their actions, by their time text; the
  // others stay clicks that do nothing, as they ran.
  std::map<std::string, const char*> actions;
  for (std::size_t i = 0; i < plan.standIns.size() && i < made.size(); ++i) {
    if (!made[i]) continue;
    const Plan::StandIn& standIn = plan.standIns[i];
    actions[TimeText(standIn.t)] = standIn.what == What::Start      ? "click start"
                                   : standIn.what == What::Requests ? "click requests"
                                   : standIn.what == What::Quit     ? "quitclient"
                                                                    : "closeerror";
  }
  const std::string standInTail = std::string(" ") + kStandIn;
  std::string text;
  text.reserve(plan.scenario.size());
  std::size_t from = 0;
  while (from < plan.scenario.size()) {
    std::size_t end = plan.scenario.find('\n', from);
    end = end == std::string::npos ? plan.scenario.size() : end + 1;
    const std::string_view line(plan.scenario.data() + from, end - from);
    from = end;
    const std::size_t blank = line.find(' ', 3);
    const auto made = line.substr(0, 3) == "at " && blank != std::string_view::npos &&
                              line.substr(blank, standInTail.size() + 1) == standInTail + "\n"
                          ? actions.find(std::string(line.substr(3, blank - 3)))
                          : actions.end();
    if (made == actions.end()) {
      text += line;
      continue;
    }
    text.append(line.substr(0, blank + 1)).append(made->second).append("\n");
    actions.erase(made);  // a first look at the same time stays a click
  }
  return text;
}

Plan Generate(unsigned long long seed, int requests) {
  Plan plan;
  plan.seed = seed;
  Builder(plan, requests).Run();
  return plan;
}

}  // namespace qv::soak
