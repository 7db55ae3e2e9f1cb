#pragma once
// The driver as the running program uses it. When the program ends (its main
// window has closed) the process is gone: nothing it still had in progress
// may touch the client any more. On the in-memory desktop the world lives on,
// so this gate passes every operation to the real driver until the end and,
// after it, lets only reads and waits through; everything that would act on
// the client does nothing.

#include "driver/Driver.h"

namespace qv::practice {

class EndingDriver final : public Driver {
 public:
  explicit EndingDriver(Driver& inner) : inner_(inner) {}

  void EndProgram() { ended_ = true; }
  bool Ended() const { return ended_; }

  Hwnd ClientFrameWindow() override { return inner_.ClientFrameWindow(); }
  Hwnd ClientMdiArea() override { return inner_.ClientMdiArea(); }
  Hwnd ChildOfClass(Hwnd parent, std::string_view pattern) override {
    return inner_.ChildOfClass(parent, pattern);
  }
  Hwnd ChildOfTitle(Hwnd parent, std::string_view pattern) override {
    return inner_.ChildOfTitle(parent, pattern);
  }
  Hwnd NextSibling(Hwnd window, int steps) override { return inner_.NextSibling(window, steps); }
  std::string WindowTitle(Hwnd window) override { return inner_.WindowTitle(window); }
  std::string WindowClassName(Hwnd window) override { return inner_.WindowClassName(window); }
  std::string ControlText(Hwnd window) override { return inner_.ControlText(window); }
  void PutControlText(Hwnd window, std::string_view text) override {
    if (!ended_) inner_.PutControlText(window, text);
  }
  void MouseClick(Hwnd window) override {
    if (!ended_) inner_.MouseClick(window);
  }
  void SpaceClick(Hwnd window) override {
    if (!ended_) inner_.SpaceClick(window);
  }
  void TypeChar(Hwnd window, unsigned char code) override {
    if (!ended_) inner_.TypeChar(window, code);
  }
  void ShutWindow(Hwnd window) override {
    if (!ended_) inner_.ShutWindow(window);
  }
  void ShowNormal(Hwnd window) override {
    if (!ended_) inner_.ShowNormal(window);
  }
  void Minimize(Hwnd window) override {
    if (!ended_) inner_.Minimize(window);
  }
  void KeepOnTop(Hwnd window) override {
    if (!ended_) inner_.KeepOnTop(window);
  }
  int ListCount(Hwnd list) override { return inner_.ListCount(list); }
  std::string ListText(Hwnd list, int index) override { return inner_.ListText(list, index); }
  void SelectListEntry(Hwnd list, int index) override {
    if (!ended_) inner_.SelectListEntry(list, index);
  }
  void PressHome(Hwnd window) override {
    if (!ended_) inner_.PressHome(window);
  }

  void Wait(double seconds) override { inner_.Wait(seconds); }
  void ProcessPendingEvents() override { inner_.ProcessPendingEvents(); }
  bool WaitUntil(const std::function<bool()>& condition, double limit, double interval) override {
    return inner_.WaitUntil(condition, limit, interval);
  }
  double Now() override { return inner_.Now(); }
  const TimeLimits& Limits() const override { return inner_.Limits(); }

  Hwnd LocateChatRoom() override { return inner_.LocateChatRoom(); }
  std::string ReadTranscript() override { return inner_.ReadTranscript(); }
  std::string TranscriptOf(Hwnd room) override { return inner_.TranscriptOf(room); }
  ChatLine SayInChat(std::string_view text) override {
    return ended_ ? ChatLine::NoRoom : inner_.SayInChat(text);
  }

  MailResult ComposeMail(std::string_view recipient, std::string_view subject,
                         std::string_view text) override {
    if (ended_) return {};
    return inner_.ComposeMail(recipient, subject, text);
  }
  MailResult ForwardOpenMail(std::string_view recipient, std::string_view subject,
                             std::string_view text) override {
    if (ended_) return {};
    return inner_.ForwardOpenMail(recipient, subject, text);
  }

  std::string SignedOnName() override { return inner_.SignedOnName(); }
  void SendInstantMessage(std::string_view recipient, std::string_view message) override {
    if (!ended_) inner_.SendInstantMessage(recipient, message);
  }
  void SetMailPreferences() override {
    if (!ended_) inner_.SetMailPreferences();
  }

 private:
  Driver& inner_;
  bool ended_ = false;
};

}  // namespace qv::practice
