#pragma once
// A desktop with the replacement client on it, and the walks the driver makes
// over it, written over the WindowSystem port only.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "client/AolClient.h"
#include "client/DesktopClientHost.h"
#include "desktop/Desktop.h"

namespace qv::testing {

inline std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

struct ClientWorld : ::testing::Test {
  Desktop desktop;
  DesktopClientHost host{desktop};
  std::unique_ptr<AolClient> client;
  WindowSystem& ws = desktop;

  ClientConfig Config() {
    ClientConfig c;
    c.screenName = "Zed";
    c.newMail = {{"Hello there"}, {"Second mail"}, {"Third mail"}};
    c.flashMail = {{"Flash one"}};
    return c;
  }
  void Start(const ClientConfig& config) { client = std::make_unique<AolClient>(host, config); }
  void Start() { Start(Config()); }

  // --- The driver's primitives ---
  Hwnd Frame() { return ws.FindTopLevel("AOL Frame25", "", true); }
  Hwnd ChildOfClass(Hwnd parent, std::string_view prefix) {
    for (Hwnd h = ws.FirstChild(parent); h; h = ws.NextSibling(h)) {
      if (UpperAscii(ws.ClassName(h, 250)).rfind(UpperAscii(prefix), 0) == 0) return h;
    }
    return 0;
  }
  Hwnd ChildOfTitle(Hwnd parent, std::string_view prefix) {
    for (Hwnd h = ws.FirstChild(parent); h; h = ws.NextSibling(h)) {
      if (UpperAscii(ws.Title(h, ws.TitleLength(h) + 1)).rfind(UpperAscii(prefix), 0) == 0) return h;
    }
    return 0;
  }
  Hwnd Step(Hwnd h, int steps) {
    for (int i = 0; i < steps && h; ++i) h = ws.NextSibling(h);
    return h;
  }
  Hwnd Mdi() { return ChildOfClass(Frame(), "MDIClient"); }
  Hwnd Topmost() { return ChildOfClass(Mdi(), "AOL Child"); }
  // The frame's toolbar icon `steps` after its first (1: Write).
  Hwnd ToolbarIcon(int steps) {
    return Step(ChildOfClass(ChildOfClass(ChildOfClass(Frame(), "AOL Toolbar"), "_AOL_Toolbar"), "_AOL_Icon"), steps);
  }
  // How many client windows in the MDI area have `title`.
  int WindowsTitled(std::string_view title) {
    int n = 0;
    for (Hwnd h = ws.FirstChild(Mdi()); h; h = ws.NextSibling(h)) n += Title(h) == title;
    return n;
  }
  std::string Title(Hwnd h) { return ws.Title(h, ws.TitleLength(h) + 1); }
  std::string Text(Hwnd h) { return ws.GetText(h, ws.GetTextLength(h) + 1); }
  void Click(Hwnd h) {
    ws.LButtonDown(h);
    ws.LButtonUp(h);
  }
  void SpaceClick(Hwnd h) {
    ws.KeyDown(h, kVkSpace);
    ws.KeyUp(h, kVkSpace);
  }
  void Wait(double seconds) {
    const double start = ws.Now();
    while (ws.Now() - start < seconds) {
      ws.ProcessPendingEvents();
      ws.WaitForEvents(start + seconds);
    }
    ws.ProcessPendingEvents();
  }
  // Polls like the driver (pending events before each look, 0.02 s apart).
  template <class Pred>
  bool WaitUntil(Pred pred, double limit = 5.0) {
    const double end = ws.Now() + limit;
    for (;;) {
      ws.ProcessPendingEvents();
      if (pred()) return true;
      if (ws.Now() >= end) return false;
      ws.WaitForEvents(std::min(end, ws.Now() + 0.02));
    }
  }

  // --- Walks of the system over the client ---
  Hwnd ChatRoom() {
    Hwnd top = Topmost();
    if (ChildOfClass(top, "RICHCNTL") && ChildOfClass(top, "_AOL_Combobox") && ChildOfClass(top, "_AOL_Listbox"))
      return top;
    return 0;
  }
  Hwnd EntryBox() { return Step(ChildOfClass(ChatRoom(), "RICHCNTL"), 6); }
  std::string Transcript() { return Text(ChildOfClass(ChatRoom(), "RICHCNTL")); }
  void Say(std::string_view line) {
    Hwnd box = EntryBox();
    ws.SetText(box, line);
    ws.Char(box, 13);
  }
  Hwnd NewMailTree(Hwnd mailbox) {
    return ChildOfClass(ChildOfClass(ChildOfClass(mailbox, "_AOL_TabControl"), "_AOL_TabPage"), "_AOL_Tree");
  }
  // The recipient, subject and text fields and the send icon of the mail
  // form in front, or false if it lacks one of them.
  struct Form {
    Hwnd window = 0, recipient = 0, subject = 0, text = 0, send = 0;
  };
  Form FrontForm(int sendStep) {
    Form f;
    f.window = Topmost();
    f.recipient = ChildOfClass(f.window, "_AOL_Edit");
    f.subject = Step(f.recipient, 4);
    f.text = ChildOfClass(f.window, "RICHCNTL");
    f.send = Step(ChildOfClass(f.window, "_AOL_Icon"), sendStep);
    return f;
  }
  void Fill(const Form& f, std::string_view to, std::string_view subject, std::string_view text) {
    ws.SetText(f.recipient, to);
    ws.SetText(f.subject, subject);
    ws.SetText(f.text, text);
  }
  std::string Dump() { return desktop.Dump(); }
};

}  // namespace qv::testing
