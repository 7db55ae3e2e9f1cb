#pragma once
// The operator's commands on the main window `Quorvane`: the hidden buttons,
// the ban entry box, the double-click removals, the options menu, the click
// areas of the skin, the operator line box, and the window's load and unload.
//
// Every event entry runs its command through Announcer::RunWhenFree, so a
// command never starts in the middle of an announcement; it runs right after
// it instead. A command runs to its end; pending events processed inside it
// (waits of the driver, the fade) may run other commands and timer ticks.

#include <functional>
#include <utility>
#include <string>

#include "console/MainWindowPort.h"
#include "console/SettingsStore.h"
#include "driver/Driver.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"

namespace qv {

class Console {
 public:
  struct Parts {
    ServerState& state;
    Driver& driver;
    Announcer& announcer;
    MainWindowPort& window;
    SettingsStore& settings;
    // The local time of day in the system's long time format ("9:05:07 PM").
    std::function<std::string()> longTimeText;
  };

  explicit Console(Parts parts);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- Hidden buttons ---
  void Command1_Click();  // announces the server's name
  void Command2_Click();  // Start or Stop, by the caption
  void Command3_Click();  // Get List
  void Command4_Click();  // requests on or off, by the caption

  // --- Text boxes: a character typed; true if the box takes it ---
  bool RichText1_KeyPress(unsigned char key);  // Enter bans the box's text
  bool Chat_KeyPress(unsigned char key);       // Enter sends the box's line

  // --- Double-click on the selected entry of a list: removes it ---
  void List2_dblClick();  // send queue
  void List4_DblClick();  // list queue
  void List5_DblClick();  // ban list
  void List7_DblClick();  // find queue

  // --- Options menu items ---
  void imon_Click();
  void imoff_Click();
  void newmail_Click();
  void incoming_Click();
  void trig_Click();
  void ad_Click();

  // --- Click areas of the skin ---
  void Image3_Click();      // Get List
  void Image4_Click();      // Start
  void Image5_Click();      // requests
  void Image6_Click();      // Options: pops the menu up
  void Image7_Click();      // Exit: stops both timers, closes the window
  void Image8_Click();      // Send
  void Image1_Click();      // requests-off overlay
  void Image2_MouseDown();  // running overlay, on any button going down
  void Label11_Click();     // close
  void Label9_Click();      // minimize
  void Label12_Click();     // help

  // --- The window's life ---
  // Load: mailbox choice read, window kept on top, trigger word preset.
  void Form_Load();
  // Unload, by any means: mailbox choice stored, three announcements. Runs once.
  void Form_Unload();
  // The session ends (log-off or shutdown) and the program with it: the unload
  // at once, without waiting for an announcement in progress. Nothing before
  // Form_Load.
  void SessionEnding();
  bool Unloaded() const { return unloaded_; }
  // What runs right after the unload's last line: the program's end.
  void OnUnloaded(std::function<void()> handler) { onUnloaded_ = std::move(handler); }

 private:
  void WhenFree(void (Console::*command)());
  void PlayClick();
  void StartStop();
  void GetList();
  void RequestsToggle();
  void Ban(const std::string& name);
  // Sends the operator line box's text as it stands now, once no announcement
  // is under way.
  void SendLineWhenFree();
  void SendLine(const std::string& line);
  void RemoveSelected(ListBox& list);
  void RebuildBanText();
  void ChooseFromMenu();
  void ImOn();
  void ImOff();
  void ChooseNewmail();
  void ChooseIncoming();
  void AskTrigger();
  void Advertise();
  void Exit();
  void StoreChoice();
  // Says the unload lines not yet said; `now`: past the announcer's gate.
  void SayUnloadLines(bool now);
  void Announce(const std::string& text);

  ServerState& state_;
  Driver& driver_;
  Announcer& announcer_;
  MainWindowPort& window_;
  SettingsStore& settings_;
  std::function<std::string()> longTimeText_;
  std::function<void()> onUnloaded_;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool choiceStored_ = false;
  int unloadLinesTaken_ = 0;
  std::string unloadName_;
};

}  // namespace qv
