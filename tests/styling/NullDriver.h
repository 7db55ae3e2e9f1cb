#pragma once
// A Driver that does nothing: finders give 0, readers the empty text, waits
// return at once. Tests derive from it and override what they watch.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/Driver.h"

namespace qv::testing {

class NullDriver : public Driver {
 public:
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
    now_ += seconds;
    ProcessPendingEvents();
  }
  void ProcessPendingEvents() override {
    // A copy: the hook may replace itself while it runs.
    if (std::function<void()> hook = onPump) hook();
  }
  bool WaitUntil(const std::function<bool()>& condition, double limit, double interval) override {
    const double deadline = now_ + limit;
    for (;;) {
      ProcessPendingEvents();
      if (condition()) return true;
      if (now_ >= deadline) return false;
      now_ += interval;
    }
  }
  double Now() override { return now_; }
  const TimeLimits& Limits() const override { return limits_; }

  Hwnd LocateChatRoom() override { return 0; }
  std::string ReadTranscript() override { return {}; }
  void SayInChat(std::string_view text) override { said.emplace_back(text); }

  MailResult ComposeMail(std::string_view, std::string_view, std::string_view) override {
    return {MailOutcome::Sent, {}};
  }
  MailResult ForwardOpenMail(std::string_view, std::string_view, std::string_view) override {
    return {MailOutcome::Sent, {}};
  }
  std::string SignedOnName() override { return {}; }
  void SendInstantMessage(std::string_view, std::string_view) override {}
  void SetMailPreferences() override {}

  // What the room was sent, in order.
  std::vector<std::string> said;
  // Runs on every ProcessPendingEvents: stands in for the events that come due.
  std::function<void()> onPump;

 protected:
  double now_ = 0;
  TimeLimits limits_;
};

}  // namespace qv::testing
