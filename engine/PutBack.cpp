#include "engine/PutBack.h"

#include "driver/ClientWindows.h"

namespace qv {

namespace {

using namespace aolwin;

// A walk over the client child windows gives up after this many: a window
// list that the client reorders while it is walked must not hold the tick.
constexpr int kMaxClientChildren = 1000;

bool IsChatRoom(Driver& driver, Hwnd window) {
  return driver.ChildOfClass(window, kRichClass) != 0 && driver.ChildOfClass(window, kComboboxClass) != 0 &&
         driver.ChildOfClass(window, kListboxClass) != 0;
}

}  // namespace

Hwnd FindChatRoom(Driver& driver) {
  Hwnd window = driver.ChildOfClass(driver.ClientMdiArea(), kChildClass);
  for (int walked = 0; window != 0 && walked < kMaxClientChildren; ++walked) {
    if (IsChatRoom(driver, window)) return window;
    window = driver.NextSibling(window, 1);
  }
  return 0;
}

bool BringRoomToFront(Driver& driver) {
  if (driver.LocateChatRoom() != 0) return true;
  const Hwnd room = FindChatRoom(driver);
  if (room == 0) return false;
  driver.ShowNormal(room);
  return driver.WaitUntil([&] { return driver.LocateChatRoom() != 0; }, driver.Limits().showWait,
                          driver.Limits().pollInterval);
}

bool PutClientBack(Driver& driver, std::initializer_list<Hwnd> opened, Hwnd mailbox) {
  for (Hwnd window : opened) driver.ShutWindow(window);
  driver.Minimize(mailbox);
  return BringRoomToFront(driver);
}

}  // namespace qv
