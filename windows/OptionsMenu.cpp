/*
 * Builds the options menu anew from the server state on each call, tracks it at the pointer and
 * turns the chosen id into a MenuItem. It changes no state: acting on the choice is left to the
 * caller.
 */
#include "windows/OptionsMenu.h"

namespace qv {

namespace {

// Menu item ids, in display order.
enum MenuId : UINT { kImOn = 1, kImOff, kNewmail, kIncoming, kTrig, kAd };

UINT Checked(bool checked) { return MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED); }

}  // namespace

MenuItem PopUpOptionsMenu(HWND owner, const ServerState& state) {
  if (!owner) return MenuItem::None;
  HMENU menu = CreatePopupMenu();
  if (!menu) return MenuItem::None;
  AppendMenuA(menu, MF_STRING, kImOn, "IM's On");
  AppendMenuA(menu, MF_STRING, kImOff, "IM's Off");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, Checked(state.newmailChecked), kNewmail, "Newmail");
  AppendMenuA(menu, Checked(state.incomingChecked), kIncoming, "Flashmail");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | (state.trigEnabled ? MF_ENABLED : MF_GRAYED), kTrig, "Trigger");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kAd, "Advertise");
  POINT at;
  GetCursorPos(&at);
  // The menu closes when the operator clicks elsewhere only if its owner is in front.
  SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the call return the chosen id, or 0 if the menu is dismissed, which is why
  // the ids start at 1.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0,
      owner, nullptr));
  // The owner may have been destroyed while the menu ran its message loop.
  if (IsWindow(owner)) PostMessageA(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  switch (chosen) {
    case kImOn: return MenuItem::imon;
    case kImOff: return MenuItem::imoff;
    case kNewmail: return MenuItem::newmail;
    case kIncoming: return MenuItem::incoming;
    // Read again because trigEnabled may have changed while the menu was open.
    case kTrig: return state.trigEnabled ? MenuItem::trig : MenuItem::None;
    case kAd: return MenuItem::ad;
    default: return MenuItem::None;
  }
}

}  // namespace qv
