#include "bench/table/Latency.h"

#include <cmath>
#include <cstdio>

namespace qv::bench {
namespace {

constexpr double kAfterChatLine = 0.15;  // the pause after every line said
constexpr double kTick = 1.0;            // the engine tick's interval
constexpr int kMails = 20;

// Seconds from a request's line until the server is idle again, at most:
// the wait for the tick, what the tick does, the pause after its last line,
// and a little room.
double Busy(Kind kind) {
  switch (kind) {
    case Kind::Send: return kTick + 2.0 + 0.6;
    case Kind::Find:
    case Kind::List: return kTick + 2.4 + 0.6;
    case Kind::Status: return kTick + 0.3 + 0.5;
  }
  return kTick;
}

std::string StripTags(const std::string& text) {
  std::string out;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    if (!inTag) out += c;
    if (c == '>') inTag = false;
  }
  return out;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether `text`, a "List sent to: A, B" line, names `member`.
bool NamesInList(const std::string& text, const std::string& member) {
  const std::string marker = "List sent to: ";
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return false;
  std::size_t start = at + marker.size();
  for (;;) {
    const std::size_t comma = text.find(", ", start);
    if (text.substr(start, comma == std::string::npos ? std::string::npos : comma - start) == member) return true;
    if (comma == std::string::npos) return false;
    start = comma + 2;
  }
}

bool IsReply(const Request& r, const std::string& text) {
  switch (r.kind) {
    case Kind::Send: return Contains(text, "(" + r.member + "), ") && Contains(text, " sent");
    case Kind::Find: return Contains(text, "(" + r.member + ") find");
    case Kind::List: return NamesInList(text, r.member);
    case Kind::Status: return Contains(text, "Quorvane: " + r.member + ", ");
  }
  return false;
}

bool IsMail(const Request& r, const nlohmann::json& mail) {
  const std::string to = mail["to"].get<std::string>();
  const std::string subject = mail["subject"].get<std::string>();
  switch (r.kind) {
    case Kind::Send: return mail["kind"] == "forward" && to == "(" + r.member + "),";
    case Kind::Find: return mail["kind"] == "new" && to == "(" + r.member + ")," && Contains(subject, "Find");
    case Kind::List: return mail["kind"] == "new" && Contains(to, "(" + r.member + ")") && Contains(subject, "List");
    case Kind::Status: return false;
  }
  return false;
}

}  // namespace

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Send: return "send";
    case Kind::Find: return "find";
    case Kind::List: return "list";
    case Kind::Status: return "status";
  }
  return "?";
}

LatencyPlan MakePlan() {
  LatencyPlan plan;
  // Get List comes at 12 s; it must have minimized the mailbox before the
  // chat room comes back in front, or the minimized mailbox can stay the
  // topmost client child window and the server finds no room.
  plan.openMailbox = 10;
  plan.frontChat = 20;
  plan.firstRequest = 30;
  // Ten rounds of five sends, two finds, two lists and two statuses.
  const Kind round[] = {Kind::Send, Kind::Find, Kind::Send,   Kind::List, Kind::Send,  Kind::Status,
                        Kind::Send, Kind::Find, Kind::Send,   Kind::List, Kind::Status};
  const char* const words[] = {"evening", "number 1", "7", "nothing like it"};
  double at = plan.firstRequest;
  int n = 0;
  for (int r = 0; r < 10; ++r) {
    for (Kind kind : round) {
      Request q;
      q.kind = kind;
      q.member = "Member" + std::to_string(++n);
      switch (kind) {
        case Kind::Send: q.command = "send " + std::to_string(1 + n % kMails); break;
        case Kind::Find: q.command = std::string("find ") + words[n % 4]; break;
        case Kind::List: q.command = "send list"; break;
        case Kind::Status: q.command = "send status"; break;
      }
      q.at = at;
      plan.requests.push_back(q);
      // The next line once this one is surely answered, a little later each
      // time by steps of the golden ratio, so that lines meet the tick at
      // every phase.
      const double phase = std::fmod(n * 0.6180339887, 1.0) / 2;
      at += Busy(kind) + phase;
    }
  }
  plan.end = at + 5;
  return plan;
}

std::string ScenarioText(const LatencyPlan& plan) {
  char buffer[64];
  auto seconds = [&buffer](double t) {
    std::snprintf(buffer, sizeof buffer, "%.3f", t);
    return std::string(buffer);
  };
  std::string text = "signon Zed\n";
  for (int i = 1; i <= kMails; ++i) text += "newmail Mail number " + std::to_string(i) + " of the evening\n";
  text += "delay " + seconds(plan.delay) + "\n";
  text += "at " + seconds(plan.openMailbox) + " open newmail\n";
  text += "at " + seconds(plan.frontChat) + " front chat\n";
  for (const Request& r : plan.requests) text += "at " + seconds(r.at) + " say " + r.member + ": /Zed " + r.command + "\n";
  text += "end " + seconds(plan.end) + "\n";
  return text;
}

std::string PracticeScenarioText(const LatencyPlan& plan) {
  char buffer[64];
  auto at = [&buffer](double t, const char* action) {
    std::snprintf(buffer, sizeof buffer, "at %.3f ", t);
    return buffer + std::string(action) + "\n";
  };
  return ScenarioText(plan) + at(plan.openMailbox / 2, "click splash") +
         at((plan.openMailbox + plan.frontChat) / 2, "click getlist") + at(plan.frontChat + 1, "click start");
}

Fixed FixedPauses(Kind kind, double d) {
  // Forward: the mail opens on a click (d); the forward icon's click is
  // answered within the 0.2 s pause after it; 0.5 s, then three fields with
  // 0.3 s after each; the send icon's click (d); the "sent" line's Enter (d).
  // New mail (find, list): the write icon's click (d); 1 s, the fields, 1 s;
  // the send icon's click (d); the line's Enter (d).
  // Status: the first line's Enter (d).
  switch (kind) {
    case Kind::Send: return {0.2 + 0.5 + 3 * 0.3 + 2 * d, 0.2 + 0.5 + 3 * 0.3 + 3 * d};
    case Kind::Find:
    case Kind::List: return {1.0 + 1.0 + 2 * d, 1.0 + 1.0 + 3 * d};
    case Kind::Status: return {0, d};
  }
  return {};
}

std::vector<Measured> Measure(const LatencyPlan& plan, const nlohmann::json& report) {
  struct Said {
    double t;
    bool cycle;  // a line of the announcement cycle
  };
  std::vector<Said> said;
  double cycleAt = -10;
  for (const auto& line : report["said"]) {
    const std::string text = StripTags(line["text"].get<std::string>());
    const double t = line["t"].get<double>();
    // The cycle's count line, and the two usage lines right after it.
    if (Contains(text, "Quorvane Server: ") && Contains(text, "commands pending")) cycleAt = t;
    said.push_back({t, t - cycleAt < 1.0});
  }

  std::vector<Measured> out;
  for (const Request& r : plan.requests) {
    Measured m;
    m.request = r;
    const std::string text = "/Zed " + r.command;
    for (const auto& line : report["room"]) {
      if (line["name"] == r.member && line["text"] == text) {
        m.line = line["t"].get<double>();
        break;
      }
    }
    if (m.line < 0) {
      m.clean = false;
      out.push_back(m);
      continue;
    }
    for (const auto& mail : report["mails"]) {
      if (mail["t"].get<double>() >= m.line && IsMail(r, mail)) {
        m.mail = mail["t"].get<double>();
        break;
      }
    }
    for (const auto& line : report["room"]) {
      if (line["t"].get<double>() >= m.line && line["name"] == "Zed" && IsReply(r, line["text"].get<std::string>())) {
        m.room = line["t"].get<double>();
        break;
      }
    }
    // The tick: one interval after the previous tick returned, 0.15 s after
    // the last line it said (the last line said before this request's own
    // reply), or whole intervals later.
    double replySaid = m.line + Busy(r.kind);
    for (const auto& line : report["said"]) {
      if (line["t"].get<double>() > m.line && IsReply(r, StripTags(line["text"].get<std::string>()))) {
        replySaid = line["t"].get<double>();
        break;
      }
    }
    const Said* last = nullptr;
    for (const Said& s : said) {
      if (s.t < replySaid && s.t < m.room) last = &s;
    }
    if (last != nullptr) {
      const double idle = last->t + kAfterChatLine;
      // Still busy, or just out of a cycle, whose end need not start a tick.
      if (m.line < idle || last->cycle) m.clean = false;
      const double first = idle + kTick;
      m.tick = m.line <= first ? first : first + std::ceil((m.line - first) / kTick) * kTick;
    }
    // An announcement cycle holds ticks back and says lines of its own.
    const double until = m.room >= 0 ? m.room : m.line + Busy(r.kind);
    for (const Said& s : said) {
      if (s.cycle && s.t >= m.line && s.t <= until) m.clean = false;
    }
    if (last == nullptr || m.room < 0 || (r.kind != Kind::Status && m.mail < 0)) m.clean = false;
    out.push_back(m);
  }
  return out;
}

}  // namespace qv::bench
