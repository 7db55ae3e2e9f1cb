// aolsim.exe: the replacement AOL client in real Win32 windows.
//
//   aolsim.exe SCENARIO [--out REPORT.json] [--live LOG.txt]
//
// Takes the scenario's client directives (signon, noclient, newmail,
// flashmail, refuse, confirm, delay, pace, chatlimit, prefs, clicks) and its
// client-side actions, in real seconds after start: `say NAME: MESSAGE`,
// `open newmail`, `open flashmail`, `front chat`, `closeerror`, `compose`,
// `closecompose`, `hang SECONDS` (the window thread stops pumping),
// `slow SECONDS`, `popup TEXT`, `quitclient`, `startclient`. The other
// directives and actions of a scenario are the server's and are passed over;
// a bad client line is rejected with its number before anything runs. The
// run ends at `end SECONDS`, when a person closes the client frame, or when
// its control window (class "AolSimControl", hidden; titled "aolsim ready"
// once the client's windows are up) gets WM_CLOSE. Then it writes the report
// parts room, said, mails, ims, prefs and deleted as JSON (UTF-8) to
// REPORT.json, or to standard output. With --live, every room line and every mail the client
// takes is also appended to LOG.txt (UTF-8) as it comes, a line each:
// "[MM:SS.s] name: text" for the room, "[MM:SS.s] >> forward|new to TO:
// SUBJECT" for a mail, with " (refused)" when the client refused it. Its
// first line, "# ready SECONDS", says when the client's windows were up on
// the client's clock (the clock of the scenario's times).

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/AolClient.h"
#include "client/ClientActions.h"
#include "client/ClientConfig.h"
#include "client/win32/Win32ClientHost.h"
#include "tools/practice/ClientReport.h"
#include "tools/practice/Cp1252.h"
#include "tools/practice/Transcript.h"

namespace {

std::string Convert(const std::string& text, UINT from, UINT to) {
  if (text.empty()) return {};
  int wide = MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), w.data(), wide);
  int bytes = WideCharToMultiByte(to, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(to, 0, w.data(), wide, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::string Utf8(const std::string& cp1252) { return qv::practice::Cp1252ToUtf8(cp1252); }

struct Action {
  double at = 0;
  qv::ClientAction what;
};

struct Scenario {
  qv::ClientConfig config;
  std::vector<Action> actions;
  double end = -1;  // < 0: until closed
};

bool ParseSeconds(const std::string& text, double* seconds) {
  if (text.empty()) return false;
  char* rest = nullptr;
  double value = std::strtod(text.c_str(), &rest);
  if (*rest != '\0' || !std::isfinite(value) || value < 0) return false;
  *seconds = value;
  return true;
}

// Reads the scenario; on a bad line gives false and the line's number and why.
bool ReadScenario(const std::string& path, Scenario* scenario, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string line = Convert(raw, CP_UTF8, 1252);
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == '#') continue;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    std::string why;
    switch (qv::ApplyClientDirective(line, scenario->config, &why)) {
      case qv::DirectiveResult::Applied: continue;
      case qv::DirectiveResult::Bad: return fail(why);
      case qv::DirectiveResult::NotClient: break;
    }
    const auto blank = line.find(' ');
    const std::string keyword = line.substr(0, blank);
    const std::string text = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (keyword == "setting" || keyword == "clock") continue;  // the server's
    if (keyword == "end") {
      if (!ParseSeconds(text, &scenario->end)) return fail("end: needs seconds");
      continue;
    }
    if (keyword != "at") return fail("unknown directive " + keyword);
    const auto gap = text.find(' ');
    Action action;
    if (gap == std::string::npos || !ParseSeconds(text.substr(0, gap), &action.at))
      return fail("at: needs seconds and an action");
    switch (qv::ParseClientAction(text.substr(gap + 1), &action.what, &why)) {
      case qv::ActionParse::Bad: return fail(why);
      case qv::ActionParse::NotClient: continue;  // the operator's, at the server
      case qv::ActionParse::Parsed: break;
    }
    scenario->actions.push_back(std::move(action));
  }
  return true;
}

// Appends what the client recorded since the last look to the live log.
class LiveLog {
 public:
  explicit LiveLog(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}
  bool Open() const { return static_cast<bool>(out_); }

  void Ready(double seconds) {
    out_ << "# ready " << seconds << "\n";
    out_.flush();
  }

  void Catch(const qv::ClientRecord& record) {
    for (; room_ < record.room.size(); ++room_) {
      const auto& line = record.room[room_];
      out_ << qv::practice::TranscriptLine(line.t, Utf8(line.name), Utf8(line.text));
    }
    for (; mails_ < record.mails.size(); ++mails_) {
      const auto& mail = record.mails[mails_];
      const std::string what = std::string(">> ") + qv::MailKindName(mail.kind) + " to " + Utf8(mail.to);
      out_ << qv::practice::TranscriptLine(mail.t, what, Utf8(mail.subject) + (mail.refused ? " (refused)" : ""));
    }
    out_.flush();
  }

 private:
  std::ofstream out_;
  std::size_t room_ = 0;
  std::size_t mails_ = 0;
};

constexpr double kLiveLookSeconds = 0.2;

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenarioPath, outPath, livePath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      outPath = argv[++i];
    } else if (arg == "--live" && i + 1 < argc) {
      livePath = argv[++i];
    } else if (scenarioPath.empty() && arg.rfind("--", 0) != 0) {
      scenarioPath = arg;
    } else {
      scenarioPath.clear();
      break;
    }
  }
  if (scenarioPath.empty()) {
    std::fprintf(stderr, "usage: aolsim SCENARIO [--out REPORT.json] [--live LOG.txt]\n");
    return 2;
  }
  Scenario scenario;
  std::string error;
  if (!ReadScenario(scenarioPath, &scenario, &error)) {
    std::fprintf(stderr, "aolsim: %s: %s\n", scenarioPath.c_str(), error.c_str());
    return 2;
  }

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = &ControlProc;
  wc.hInstance = instance;
  wc.lpszClassName = "AolSimControl";
  RegisterClassA(&wc);
  HWND control = CreateWindowExA(0, "AolSimControl", "aolsim", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);

  std::unique_ptr<LiveLog> live;
  if (!livePath.empty()) {
    live = std::make_unique<LiveLog>(livePath);
    if (!live->Open()) {
      std::fprintf(stderr, "aolsim: cannot write %s\n", livePath.c_str());
      return 1;
    }
  }

  qv::Win32ClientHost host;
  host.OnUserClose([](qv::WindowId) { PostQuitMessage(0); });
  int code = 0;
  qv::ClientRecord record;
  {
    qv::AolClient client(host, scenario.config);
    for (const auto& action : scenario.actions) {
      host.After(action.at - host.Now(), [&client, what = action.what] { qv::PerformClientAction(client, what); });
    }
    if (scenario.end >= 0) host.After(scenario.end - host.Now(), [] { PostQuitMessage(0); });
    // Once every window made at start is complete (titles come at the first
    // pump), the control window says so.
    host.After(0, [control, &live, &host] {
      SetWindowTextA(control, "aolsim ready");
      if (live) live->Ready(host.Now());
    });
    std::function<void()> look = [&] {
      live->Catch(client.Record());
      host.After(kLiveLookSeconds, look);
    };
    if (live) host.After(kLiveLookSeconds, look);
    code = host.Run();
    record = client.Record();
    if (live) live->Catch(record);
  }
  DestroyWindow(control);

  const std::string text = qv::practice::ClientReport(record).dump(2) + "\n";
  if (outPath.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    std::ofstream out(outPath, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "aolsim: cannot write %s\n", outPath.c_str());
      return 1;
    }
  }
  return code;
}
