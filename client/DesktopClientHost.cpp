/*
 * Puts the client's windows and delayed reactions on the in-memory desktop. Messages come back
 * through a relay that drops the window handle and calls the client's object. Reactions run from
 * the desktop's clock, but pass a check first that puts them off while the client program hangs.
 */
#include "client/DesktopClientHost.h"

namespace qv {

namespace {

// Passes the desktop's messages to the client's window object.
class Relay : public WindowHandler {
 public:
  explicit Relay(std::shared_ptr<ClientWindow> target) : target_(std::move(target)) {}
  bool OnClose(Hwnd) override { return target_->OnClose(); }
  void OnKeyDown(Hwnd, int vk) override { target_->OnKeyDown(vk); }
  void OnKeyUp(Hwnd, int vk) override { target_->OnKeyUp(vk); }
  void OnChar(Hwnd, unsigned char code) override { target_->OnChar(code); }
  void OnLButtonDown(Hwnd) override { target_->OnLButtonDown(); }
  void OnLButtonUp(Hwnd) override { target_->OnLButtonUp(); }
  void OnSetCheck(Hwnd, bool checked) override { target_->OnSetCheck(checked); }
  void OnKeys(Hwnd, std::string_view keys) override { target_->OnKeys(keys); }
  int ListCount(Hwnd) override { return target_->ListCount(); }
  std::string ListText(Hwnd, int index) override { return target_->ListText(index); }
  void ListSetCurSel(Hwnd, int index) override { target_->ListSetCurSel(index); }

 private:
  // Shared ownership keeps the client's object alive for as long as the relay exists.
  std::shared_ptr<ClientWindow> target_;
};

}  // namespace

WindowId DesktopClientHost::Create(const NewWindow& desc, std::shared_ptr<ClientWindow> events) {
  WindowDesc w;
  w.className = desc.className;
  w.title = desc.title;
  w.parent = desc.parent;
  w.atFront = desc.atFront;
  w.activate = desc.activate;
  w.keepsContent = desc.keepsContent;
  w.program = kClientProgram;
  std::shared_ptr<WindowHandler> relay;
  // Without events there is no relay at all, so a relay can use its target unchecked.
  if (events) relay = std::make_shared<Relay>(std::move(events));
  return desktop_.Create(w, std::move(relay));
}

namespace {

// Runs `fn` unless the program hangs; then tries again when the hang ends.
void RunWhenAnswering(Desktop& desktop, std::function<void()> fn) {
  if (!desktop.Hung(DesktopClientHost::kClientProgram)) {
    fn();
    return;
  }
  // Goes through the same check again instead of calling fn directly, because another hang may be
  // on by then. A reaction due at 2 in a hang that ends at 5 is tried again at 5.
  desktop.Schedule(desktop.HungUntil(DesktopClientHost::kClientProgram),
                   [&desktop, fn = std::move(fn)]() mutable { RunWhenAnswering(desktop, std::move(fn)); });
}

}  // namespace

void DesktopClientHost::After(double delay, std::function<void()> reaction) {
  // The waiting reaction holds the desktop and not this host, so it can still run after the host
  // is gone.
  Desktop& desktop = desktop_;
  desktop_.After(delay > 0 ? delay : 0, [&desktop, reaction = std::move(reaction)]() mutable {
    RunWhenAnswering(desktop, std::move(reaction));
  });
}

void DesktopClientHost::WhenAnswering(std::function<void()> fn) { RunWhenAnswering(desktop_, std::move(fn)); }

}  // namespace qv
