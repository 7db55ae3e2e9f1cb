#include "console/Console.h"

#include <utility>

#include "console/SoundPath.h"
#include "console/TimeText.h"
#include "driver/MailListCapture.h"
#include "driver/Text.h"
#include "engine/Intake.h"
#include "engine/NameLists.h"
#include "engine/StatusService.h"
#include "styling/Phrases.h"

namespace qv {

namespace {

constexpr unsigned char kEnter = 13;
constexpr char kImOn[] = "$IM_ON";
constexpr char kImOff[] = "$IM_OFF";
constexpr char kTriggerPrompt[] = "Enter new trigger word";

}  // namespace

Console::Console(Parts parts)
    : state_(parts.state),
      driver_(parts.driver),
      announcer_(parts.announcer),
      window_(parts.window),
      settings_(parts.settings),
      longTimeText_(std::move(parts.longTimeText)) {}

void Console::WhenFree(void (Console::*command)()) {
  announcer_.RunWhenFree([this, command] { (this->*command)(); });
}

void Console::Announce(const std::string& text) { announcer_.Announce(text); }

void Console::PlayClick() { window_.PlaySoundFile(ClickSoundPath(window_.ProgramFolder())); }

// --- Hidden buttons ------------------------------------------------------------

void Console::Command1_Click() {
  announcer_.RunWhenFree([this] { Announce(phrases::kServerName); });
}

void Console::Command2_Click() { WhenFree(&Console::StartStop); }
void Console::Command3_Click() { WhenFree(&Console::GetList); }
void Console::Command4_Click() { WhenFree(&Console::RequestsToggle); }

void Console::StartStop() {
  const std::string caption = state_.Command2;
  if (caption == kCaptionStart) {
    driver_.SetMailPreferences();
    Announce(phrases::kBanner);
    // The trigger word is read afresh for each line.
    Announce(UsageMailLine(state_.Text15));
    Announce(UsageFindLine(state_.Text15));
    window_.SetTimerEnabled(EngineTimer::Timer1, true);
    window_.SetTimerEnabled(EngineTimer::Timer2, true);
    state_.trigEnabled = false;
    state_.Command2 = kCaptionStop;
    window_.SetOverlayLeft(Overlay::Running, kImage4Position.left);
    window_.SetOverlayTop(Overlay::Running, kImage4Position.top);
  } else if (caption == kCaptionStop) {
    window_.SetTimerEnabled(EngineTimer::Timer1, false);
    window_.SetTimerEnabled(EngineTimer::Timer2, false);
    state_.trigEnabled = true;
    Announce(phrases::kServerStopped);
    state_.Command2 = kCaptionStart;
    window_.SetOverlayLeft(Overlay::Running, kOverlayParkLeft);
  }
}

void Console::RequestsToggle() {
  const std::string caption = state_.Command4;
  if (caption == kCaptionRequestsOn) {
    Announce(phrases::kRequestsStopped);
    // Requests are off from here on: the lines said before are still taken.
    // (A command run meanwhile, inside the announcement, may have turned
    // them on again; this one still turns them off, as it began to.)
    MarkRequestsOff(state_, driver_);
    state_.Command4 = kCaptionRequestsOff;
    window_.SetOverlayLeft(Overlay::RequestsOff, kImage5Position.left);
    window_.SetOverlayTop(Overlay::RequestsOff, kImage5Position.top);
  } else if (caption == kCaptionRequestsOff) {
    Announce(phrases::kRequestsTaken);
    state_.Command4 = kCaptionRequestsOn;
    state_.requestsOffMarks.clear();
    window_.SetOverlayLeft(Overlay::RequestsOff, kOverlayParkLeft);
  }
}

void Console::GetList() {
  const MailTreeLayout layout =
      MailTreeLayoutFor(state_.newmailChecked, state_.incomingChecked);
  const MailListCaptureResult result =
      CaptureMailList(driver_, layout, state_.List1, state_.Text2);
  if (!result.message.empty()) window_.ShowMessage(result.message);
  if (!result.captured) return;
  state_.command2Enabled = true;
  state_.command4Enabled = true;
  state_.command6Enabled = true;
}

// --- Ban entry box and operator line box -------------------------------------------

bool Console::RichText1_KeyPress(unsigned char key) {
  if (key != kEnter) return true;
  // The name as it stands at this Enter, even if the ban waits for an
  // announcement while the operator types on.
  announcer_.RunWhenFree([this, name = window_.BanBoxText()] { Ban(name); });
  return false;
}

void Console::Ban(const std::string& name) {
  if (!AddIfAbsent(state_.List5, name)) {
    // The name is on the ban list from here on, but the engine looks names up
    // in the ban text, which follows only after the announcement.
    Announce(std::string(phrases::kReplyPrefix) + name + phrases::kBannedTail);
    RebuildBanText();
  }
  // What the operator typed after the Enter stays.
  if (window_.BanBoxText() == name) window_.SetBanBoxText("");
}

void Console::RebuildBanText() {
  // " " + names joined by ", " + ","; a single blank once the list is empty.
  std::string text = " ";
  if (!state_.List5.Empty()) {
    text += NameList(state_.List5);
    text += ',';
  }
  state_.Text10 = std::move(text);
}

bool Console::Chat_KeyPress(unsigned char key) {
  if (key != kEnter) return true;
  SendLineWhenFree();
  return false;
}

void Console::SendLineWhenFree() {
  // The line as it stands now, even if it waits for an announcement while the
  // operator types on.
  announcer_.RunWhenFree([this, line = window_.ChatBoxText()] {
    PlayClick();
    SendLine(line);
  });
}

void Console::SendLine(const std::string& line) {
  announcer_.SayAsTyped(line);
  // What the operator typed after the Enter stays.
  if (window_.ChatBoxText() == line) window_.SetChatBoxText("");
}

// --- Removals ------------------------------------------------------------------------

void Console::RemoveSelected(ListBox& list) {
  const int selected = list.Selected();
  if (selected < 0 || list.Empty()) return;
  list.RemoveAt(static_cast<std::size_t>(selected));
}

void Console::List2_dblClick() {
  announcer_.RunWhenFree([this] { RemoveSelected(state_.List2); });
}
void Console::List4_DblClick() {
  announcer_.RunWhenFree([this] { RemoveSelected(state_.List4); });
}
void Console::List7_DblClick() {
  announcer_.RunWhenFree([this] { RemoveSelected(state_.List7); });
}
void Console::List5_DblClick() {
  announcer_.RunWhenFree([this] {
    const std::size_t before = state_.List5.Count();
    RemoveSelected(state_.List5);
    if (state_.List5.Count() != before) RebuildBanText();
  });
}

// --- Options menu ----------------------------------------------------------------------

void Console::imon_Click() { WhenFree(&Console::ImOn); }
void Console::imoff_Click() { WhenFree(&Console::ImOff); }
void Console::newmail_Click() { WhenFree(&Console::ChooseNewmail); }
void Console::incoming_Click() { WhenFree(&Console::ChooseIncoming); }
void Console::trig_Click() { WhenFree(&Console::AskTrigger); }
void Console::ad_Click() { WhenFree(&Console::Advertise); }

void Console::AskTrigger() {
  if (!state_.trigEnabled) return;  // unavailable while the server runs
  const std::string name = driver_.SignedOnName();
  std::string answer = window_.AskText(kTriggerPrompt, phrases::kWindowTitle, name);
  if (answer.empty()) answer = name;
  state_.Text15 = answer;
}

void Console::ImOn() { driver_.SendInstantMessage(kImOn, phrases::kProgramName); }
void Console::ImOff() { driver_.SendInstantMessage(kImOff, phrases::kProgramName); }

void Console::ChooseNewmail() {
  state_.newmailChecked = true;
  state_.incomingChecked = false;
}

void Console::ChooseIncoming() {
  state_.incomingChecked = true;
  state_.newmailChecked = false;
}

void Console::Advertise() {
  Announce(phrases::kAdvert1);
  Announce(phrases::kAdvert2);
  Announce(phrases::kAdvert3);
}

void Console::ChooseFromMenu() {
  switch (window_.PopUpOptionsMenu()) {
    case MenuItem::imon: ImOn(); break;
    case MenuItem::imoff: ImOff(); break;
    case MenuItem::newmail: ChooseNewmail(); break;
    case MenuItem::incoming: ChooseIncoming(); break;
    case MenuItem::trig: AskTrigger(); break;
    case MenuItem::ad: Advertise(); break;
    case MenuItem::None: break;
  }
}

// --- Click areas -------------------------------------------------------------------------

void Console::Image3_Click() {
  announcer_.RunWhenFree([this] {
    PlayClick();
    GetList();
  });
}

void Console::Image4_Click() {
  announcer_.RunWhenFree([this] {
    if (!state_.command2Enabled) return;
    PlayClick();
    StartStop();
  });
}

void Console::Image5_Click() {
  announcer_.RunWhenFree([this] {
    if (!state_.command4Enabled) return;
    PlayClick();
    RequestsToggle();
  });
}

void Console::Image6_Click() {
  announcer_.RunWhenFree([this] {
    PlayClick();
    ChooseFromMenu();
  });
}

void Console::Image7_Click() { WhenFree(&Console::Exit); }

void Console::Exit() {
  PlayClick();
  window_.SetTimerEnabled(EngineTimer::Timer1, false);
  window_.SetTimerEnabled(EngineTimer::Timer2, false);
  window_.Close();
}

void Console::Image8_Click() { SendLineWhenFree(); }

void Console::Image1_Click() { WhenFree(&Console::RequestsToggle); }
void Console::Image2_MouseDown() { WhenFree(&Console::StartStop); }

void Console::Label11_Click() {
  announcer_.RunWhenFree([this] {
    PlayClick();
    window_.Close();
  });
}

void Console::Label9_Click() {
  announcer_.RunWhenFree([this] {
    PlayClick();
    window_.Minimize();
    window_.SetTitle(phrases::kWindowTitle);
  });
}

void Console::Label12_Click() {
  announcer_.RunWhenFree([this] {
    PlayClick();
    window_.ShowHelp();
  });
}

// --- Load and unload ------------------------------------------------------------------------

void Console::Form_Load() {
  const std::string choice = settings_.Read(kSettingsApp, kSettingsSection, kSettingsMailKey, kMailNew);
  if (choice == kMailNew) state_.newmailChecked = true;
  if (choice == kMailFlash) state_.incomingChecked = true;
  driver_.KeepOnTop(window_.Handle());
  state_.Text15 = driver_.SignedOnName();
  loaded_ = true;
}

void Console::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  announcer_.RunWhenFree([this] {
    StoreChoice();
    SayUnloadLines(false);
  });
}

void Console::SessionEnding() {
  if (!loaded_) return;
  unloaded_ = true;
  // The system ends the program once this returns: the choice is stored and
  // the lines not yet said go out now, also in the middle of an announcement
  // (whose end will never come). A held-back unload then finds nothing to do.
  StoreChoice();
  SayUnloadLines(true);
}

void Console::StoreChoice() {
  if (choiceStored_) return;
  choiceStored_ = true;
  std::string choice;
  if (state_.newmailChecked) choice = kMailNew;
  if (state_.incomingChecked) choice = kMailFlash;
  settings_.Write(kSettingsApp, kSettingsSection, kSettingsMailKey, choice);
}

void Console::SayUnloadLines(bool now) {
  // Each line is taken before it is said, so an unload that runs inside
  // another (at the session's end) goes on with the next one.
  while (unloadLinesTaken_ < 3) {
    const int line = unloadLinesTaken_++;
    std::string text;
    if (line == 0) {
      unloadName_ = driver_.SignedOnName();
      text = phrases::kBanner;
    } else if (line == 1) {
      text = std::string(phrases::kUnloadedByOpen) + unloadName_ + phrases::kFrameClose;
    } else {
      const std::string time = longTimeText_ ? ShortTimeText(longTimeText_()) : std::string();
      text = std::string(phrases::kUnloadedAtOpen) + time + phrases::kFrameClose;
    }
    if (line < 2 && now)
      driver_.SayInChat(announcer_.StyleChatLine(text));
    else if (line < 2)
      Announce(text);
    else if (now)
      announcer_.AnnounceLastNow(text);
    else
      announcer_.AnnounceLast(text);
  }
  if (onUnloaded_) onUnloaded_();
}

}  // namespace qv
