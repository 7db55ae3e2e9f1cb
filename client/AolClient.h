#pragma once
// The replacement AOL client: the windows of the client's model and their
// reactions, over a ClientHost. Built from the scenario's client directives
// (ClientConfig); records what happened (ClientRecord).
//
// Window tree (positions count along one window's children; +n = n steps):
//   top-level "AOL Frame25" "America  Online"; while it is the foreground
//     window "^i" opens the instant message window, "%m" then "p" the
//     Mail Preferences dialog
//     "AOL Toolbar" > "_AOL_Toolbar" > "_AOL_Icon" x8, +1 opens "Write Mail"
//     "MDIClient" > the client child windows ("AOL Child"), front first:
//       chat room "Lobby 12": "RICHCNTL" transcript, "_AOL_Static",
//         "_AOL_Listbox" (people here), "_AOL_Combobox", "_AOL_Icon" x2,
//         "RICHCNTL" entry box (transcript +6), "_AOL_Icon" Send
//       welcome window "Welcome, NAME!" (only when signed on), behind the room
//       mailbox windows, mail windows, forward and compose windows, the
//       instant message window and the error window, as they are opened
//   top-level "_AOL_Modal" "Mail Preferences": "_AOL_Static", "_AOL_Checkbox"
//     x3 (the first two are the ones set), "_AOL_Icon" OK, "_AOL_Icon" Cancel
//   top-level "_AOL_Modal" "America Online" confirming a new mail: child
//     "_AOL_Button" "OK"
//   top-level "#32770" "America Online": the message box answering an
//     instant message to "$IM_OFF" or "$IM_ON"
//
// Every reaction to a click or key of the driver comes `delay` seconds later,
// from the host's pump. Operator actions (MemberSays, OpenMailbox,
// BringChatToFront, CloseErrorWindows) take effect at once.
//
// The host must outlive the client; the client destroys its windows when it
// goes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/ClientConfig.h"
#include "client/ClientHost.h"
#include "client/Controls.h"

namespace qv {

enum class Mailbox { NewMail, FlashMail };

class AolClient {
 public:
  AolClient(ClientHost& host, ClientConfig config);
  ~AolClient();
  AolClient(const AolClient&) = delete;
  AolClient& operator=(const AolClient&) = delete;

  // --- Operator actions -------------------------------------------------------

  // A room member says `message` in the chat room (shown at once).
  void MemberSays(std::string_view name, std::string_view message);
  // Opens the mailbox window in front of the client child windows, or
  // restores it and brings it in front if it is open. False without a client.
  bool OpenMailbox(Mailbox which);
  // Restores the chat room and brings it in front.
  void BringChatToFront();
  // Closes every error window and the mail window (forward or compose) that
  // it refused. Gives how many error windows were closed.
  int CloseErrorWindows();

  // --- What a test or report looks at ---------------------------------------

  const ClientConfig& Config() const { return config_; }
  const ClientRecord& Record() const { return record_; }
  WindowId Frame() const { return frame_; }
  WindowId MdiArea() const { return mdi_; }
  WindowId ChatRoom() const { return chat_; }
  WindowId TranscriptField() const { return transcript_; }
  WindowId EntryField() const { return entry_; }
  WindowId MailboxWindow(Mailbox which) const;
  std::string Transcript();
  // The name the client's own chat lines carry.
  std::string Speaker() const;
  bool InstantMessagesOff() const { return imOff_; }
  // The client's mail preferences, as last confirmed.
  bool FirstPreference() const { return prefFirst_; }
  bool SecondPreference() const { return prefSecond_; }

 private:
  struct MailboxState;
  struct OpenMail;
  struct MailForm;
  struct ImForm;
  struct PrefsDialog;

  template <class T>
  std::shared_ptr<T> Bind(std::shared_ptr<T> control, WindowId parent, const char* cls, std::string title);
  WindowId Plain(WindowId parent, const char* cls, std::string title = {});
  // A client child window in front of the others in the MDI area.
  WindowId NewChild(std::string title);
  // Runs `reaction` after the client's delay, unless the client is gone.
  void Later(std::function<void()> reaction);
  bool Alive(WindowId window);

  void BuildFrame();
  void BuildChatRoom();
  void BuildWelcome();
  void OnFrameKey(char modifier, char key);

  void ShowOwnLine(const std::string& line);
  void AppendTranscript(const std::string& name, const std::string& text);

  void OpenSelectedMail(const std::shared_ptr<MailboxState>& box);
  void OpenForward(const std::shared_ptr<OpenMail>& mail);
  void OpenCompose();
  std::shared_ptr<MailForm> BuildMailForm(MailKind kind, std::string title, std::string subject, int sendStep);
  void DeliverMail(const std::shared_ptr<MailForm>& form);
  void ShowConfirmDialog();

  void OpenInstantMessage();
  void DeliverInstantMessage(const std::shared_ptr<ImForm>& im);
  void ShowMessageBox(const std::string& text);

  void OpenPreferences();
  void ConfirmPreferences(const std::shared_ptr<PrefsDialog>& dialog);

  ClientHost& host_;
  ClientConfig config_;
  ClientRecord record_;
  // Reactions still queued in the host's pump check this before they run.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  WindowId frame_ = 0;
  WindowId mdi_ = 0;
  WindowId chat_ = 0;
  WindowId transcript_ = 0;
  WindowId entry_ = 0;
  std::shared_ptr<aol::ListControl> people_;
  std::vector<std::shared_ptr<MailboxState>> mailboxes_;
  std::vector<std::shared_ptr<OpenMail>> mails_;
  std::vector<std::shared_ptr<MailForm>> forms_;
  std::vector<std::shared_ptr<ImForm>> ims_;
  std::vector<WindowId> topLevel_;  // dialogs and message boxes made by the client
  std::shared_ptr<PrefsDialog> prefs_;
  bool mailMenuOpen_ = false;
  bool imOff_ = false;
  bool prefFirst_ = true;
  bool prefSecond_ = false;
};

}  // namespace qv
