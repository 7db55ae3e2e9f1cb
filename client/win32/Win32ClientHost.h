#pragma once
// The replacement AOL client's host on real Win32 windows (aolsim.exe).
//
// Each window of the client is a real window of the class the client names,
// registered on first use; "MDIClient" is the system's own MDI area, and the
// client child windows made in it are real MDI children, so minimizing,
// restoring and z-order behave as in the real client. The window procedure
// hands the messages the driver sends (WM_CLOSE, keys, clicks, BM_SETCHECK,
// LB_GETCOUNT/LB_GETTEXTLEN/LB_GETTEXT/LB_SETCURSEL) to the client's window
// objects. Keystrokes with Ctrl or Alt that reach a window are turned into
// the client's notation ("^i", "%m") and given to the top-level window; plain
// letters go there too, and on to the window with the focus, so a person can
// type into the chat room.
//
// Rich text, edit and view controls keep their content apart from their
// caption, as the real client's do: they answer WM_GETTEXTLENGTH, WM_GETTEXT
// and WM_SETTEXT from a content of their own, so GetWindowText from another
// program gives only the (empty) caption the system holds.
//
// Windows-1252 text, ANSI windows. One host per thread; Run() is the message
// loop and returns when the thread gets WM_QUIT.

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "client/ClientHost.h"

namespace qv {

class Win32ClientHost final : public ClientHost {
 public:
  Win32ClientHost();
  ~Win32ClientHost() override;
  Win32ClientHost(const Win32ClientHost&) = delete;
  Win32ClientHost& operator=(const Win32ClientHost&) = delete;

  WindowId Create(const NewWindow& desc, std::shared_ptr<ClientWindow> events) override;
  void Destroy(WindowId window) override;
  bool Exists(WindowId window) override;
  std::string Text(WindowId window) override;
  void SetText(WindowId window, std::string_view text) override;
  void ShowNormal(WindowId window) override;
  void ShowMinimized(WindowId window) override;
  WindowId FrontChild(WindowId parent) override;
  double Now() override;
  void After(double delay, std::function<void()> reaction) override;
  // The window thread stops pumping: it sleeps for `seconds`, so messages
  // other programs send to the client's windows wait or time out.
  void Hang(double seconds) override;

  // Called when a person closes a top-level window from its caption (the
  // client keeps WM_CLOSE to itself, so this is how aolsim is ended by hand).
  void OnUserClose(std::function<void(WindowId)> handler) { onUserClose_ = std::move(handler); }

  // The message loop: runs until WM_QUIT; gives its exit code.
  int Run();

 private:
  struct Record {
    std::shared_ptr<ClientWindow> events;
    HWND mdiClient = nullptr;  // a frame: its MDI area (for DefFrameProc)
    bool mdiChild = false;
    WNDPROC original = nullptr;  // a window of a system class: its own procedure
    // Layout of the children: next free line, the current row of icons.
    int nextY = 4;
    int rowY = 4;
    int iconX = 0;
    bool hadRich = false;
    // The title a top-level or client child window gets at the next pump.
    std::string pendingTitle;
    bool titlePending = false;
    // A control that answers WM_GETTEXT/WM_SETTEXT from its own content; the
    // caption the system holds for it stays empty.
    bool keepsContent = false;
    std::string content;
  };

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Register(const std::string& className);
  RECT PlaceChild(HWND parent, const std::string& className);
  void Paint(HWND hwnd);
  // Routes a key message from the loop; true if it is used up.
  bool RouteKey(const MSG& msg);
  void ArmTimer();
  void RunDue();

  HINSTANCE instance_;
  HWND sink_ = nullptr;  // owns the timer of the delayed reactions
  std::set<std::string> registered_;
  std::unordered_map<HWND, Record> windows_;
  std::multimap<std::pair<double, unsigned long long>, std::function<void()>> due_;
  unsigned long long sequence_ = 0;
  LARGE_INTEGER frequency_{};
  LARGE_INTEGER start_{};
  std::function<void(WindowId)> onUserClose_;
};

}  // namespace qv
