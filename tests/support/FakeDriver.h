#pragma once
// A scripted stand-in for the driver contract, for tests of the engine and the
// console. It holds a chat room transcript that the test writes (or a script
// of transcripts for successive reads), records what the system says, mails and
// sends, and runs a virtual clock: waits add to it and never block.
//
// Window primitives give 0 and the empty text, as for a client without the
// window asked for; tests that need a window tree use the in-memory desktop.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/Driver.h"

namespace qv::testing {

// The two characters that follow the colon after the speaker's name.
inline constexpr std::string_view kChatSeparators = "  ";

// One transcript line as the client shows it: a line break (every line but
// the room's first begins with one), the name, ":", the separators, the text.
inline std::string ChatLine(std::string_view name, std::string_view message) {
  std::string line = "\r";
  line += name;
  line += ':';
  line += kChatSeparators;
  line += message;
  return line;
}

struct MailCall {
  enum class Kind { Compose, Forward };
  Kind kind;
  std::string recipient;
  std::string subject;
  std::string text;
  double at;  // virtual time of the call
};

class FakeDriver : public Driver {
 public:
  // --- What the test scripts ---------------------------------------------------

  // The room's transcript as the client holds it now.
  std::string transcript;
  // False: no chat room in front (ReadTranscript gives the empty text, and
  // SayInChat only waits).
  bool roomInFront = true;
  // Reads to come: while not empty, each ReadTranscript takes the front text
  // instead of `transcript` (and makes it the transcript).
  std::deque<std::string> readScript;
  // Events that come due: each ProcessPendingEvents (and every wait) runs the
  // ones queued so far, once each, in order.
  std::deque<std::function<void()>> pending;
  // Runs on every ProcessPendingEvents, after `pending`.
  std::function<void()> onPump;
  // The outcomes of the next mail operations, in order; Sent when empty.
  std::deque<MailResult> mailResults;
  std::string signedOnName = "Host";
  // True: every line said is added to the transcript as the signed-on name's.
  bool echoSaid = false;
  TimeLimits limits;

  // A room member says `message`: the line is added to the transcript.
  void Say(std::string_view name, std::string_view message) {
    const std::string line = ChatLine(name, message);
    transcript += transcript.empty() ? std::string_view(line).substr(1) : std::string_view(line);
  }

  // --- What the test reads back ----------------------------------------------

  std::vector<std::string> said;                 // SayInChat texts, in order
  std::vector<MailCall> mails;                   // ComposeMail and ForwardOpenMail
  std::vector<std::pair<std::string, std::string>> instantMessages;  // recipient, text
  int transcriptReads = 0;
  int pumps = 0;                                 // ProcessPendingEvents calls
  int preferenceCalls = 0;
  double now = 0;

  // --- The contract ------------------------------------------------------------

  Hwnd ClientFrameWindow() override { return 0; }
  Hwnd ClientMdiArea() override { return 0; }
  Hwnd ChildOfClass(Hwnd, std::string_view) override { return 0; }
  Hwnd ChildOfTitle(Hwnd, std::string_view) override { return 0; }
  Hwnd NextSibling(Hwnd, int) override { return 0; }
  std::string WindowTitle(Hwnd) override { return {}; }
  std::string WindowClassName(Hwnd) override { return std::string(250, '\0'); }
  std::string ControlText(Hwnd) override { return {}; }
  void PutControlText(Hwnd, std::string_view) override {}
  void MouseClick(Hwnd) override {}
  void SpaceClick(Hwnd) override {}
  void TypeChar(Hwnd, unsigned char) override {}
  void ShutWindow(Hwnd) override {}
  void ShowNormal(Hwnd) override {}
  void Minimize(Hwnd) override {}
  void KeepOnTop(Hwnd) override {}
  int ListCount(Hwnd) override { return 0; }
  std::string ListText(Hwnd, int) override { return {}; }
  void SelectListEntry(Hwnd, int) override {}
  void PressHome(Hwnd) override {}

  void Wait(double seconds) override {
    if (seconds <= 0) return;
    now += seconds;
    ProcessPendingEvents();
  }
  void ProcessPendingEvents() override {
    ++pumps;
    if (!pending.empty()) {
      std::deque<std::function<void()>> due;
      due.swap(pending);
      for (auto& event : due) event();
    }
    if (onPump) onPump();
  }
  bool WaitUntil(const std::function<bool()>& condition, double limit, double interval) override {
    const double deadline = now + limit;
    for (;;) {
      ProcessPendingEvents();
      if (condition()) return true;
      if (now >= deadline) return false;
      now += interval > 0 ? interval : limits.pollInterval;
    }
  }
  double Now() override { return now; }
  const TimeLimits& Limits() const override { return limits; }

  Hwnd LocateChatRoom() override { return roomInFront ? 1 : 0; }
  std::string ReadTranscript() override {
    ++transcriptReads;
    if (!readScript.empty()) {
      transcript = std::move(readScript.front());
      readScript.pop_front();
    }
    return roomInFront ? transcript : std::string();
  }
  void SayInChat(std::string_view text) override {
    if (roomInFront) {
      said.emplace_back(text);
      if (echoSaid) Say(signedOnName, text);
    }
    Wait(limits.afterChatLine);
  }

  MailResult ComposeMail(std::string_view recipient, std::string_view subject,
                         std::string_view text) override {
    return Mail(MailCall::Kind::Compose, recipient, subject, text);
  }
  MailResult ForwardOpenMail(std::string_view recipient, std::string_view subject,
                             std::string_view text) override {
    return Mail(MailCall::Kind::Forward, recipient, subject, text);
  }

  std::string SignedOnName() override { return signedOnName; }
  void SendInstantMessage(std::string_view recipient, std::string_view message) override {
    instantMessages.emplace_back(std::string(recipient), std::string(message));
  }
  void SetMailPreferences() override { ++preferenceCalls; }

 private:
  MailResult Mail(MailCall::Kind kind, std::string_view recipient, std::string_view subject,
                  std::string_view text) {
    mails.push_back({kind, std::string(recipient), std::string(subject), std::string(text), now});
    if (mailResults.empty()) return {MailOutcome::Sent, {}};
    MailResult result = std::move(mailResults.front());
    mailResults.pop_front();
    return result;
  }
};

}  // namespace qv::testing
