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
//       mailbox windows (icons Read, Status, Keep As New, Delete), mail
//       windows (Forward = first icon +8, Delete +9), forward and compose
//       windows, the instant message window and the error window
//   top-level "_AOL_Modal" "Mail Preferences": "_AOL_Static", "_AOL_Checkbox"
//     x3 (the first two are the ones set), "_AOL_Icon" OK, "_AOL_Icon" Cancel
//   top-level "_AOL_Modal" "America Online": the confirmation of a new mail,
//     or a notice of the client's own (Popup); "_AOL_Static" with the text,
//     "_AOL_Button" "OK" that closes it
//   top-level "#32770" "America Online": the message box answering an
//     instant message to "$IM_OFF" or "$IM_ON"
//
// Rich text, edit and view controls keep their content apart from their
// caption (ClientHost): another program reads their content only through
// WM_GETTEXT.
//
// Every reaction to a click or key of the driver comes `delay` seconds later,
// from the host's pump; every click is a click of its own (two clicks on
// Read open the mail twice). Windows opened after the start are built piece
// by piece when the configuration asks for a pace. Operator actions take
// effect at once.
//
// The host must outlive the client; the client destroys its windows when it
// goes.

#include <functional>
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
  // The chat window keeps the last lines of the conversation; older ones
  // scroll away.
  static constexpr std::size_t kTranscriptLines = 250;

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
  // The operator goes to the room `title`: its window, if one is open, comes
  // in front; otherwise a new chat room window opens in front, its transcript
  // empty. The room left keeps its window and transcript behind the others;
  // members speak in the room entered last.
  void EnterRoom(std::string_view title);
  // Closes every error window and the mail window (forward or compose) that
  // it refused. Gives how many error windows were closed.
  int CloseErrorWindows();
  // The operator opens a "Write Mail" window of their own and leaves it open;
  // CloseOperatorCompose closes the oldest one still open (false: none).
  void OperatorCompose();
  bool CloseOperatorCompose();
  // A notice of the client's own, unasked: a top-level "_AOL_Modal" holding
  // `text`, with a child "OK" that closes it.
  void Popup(std::string_view text);
  // The client ends with every window of it; StartAgain brings it back signed
  // on as before, with an empty chat room in front and no mailbox open. The
  // mailboxes keep their mails, the record goes on.
  void Quit();
  void StartAgain();
  bool Running() const { return running_; }
  // The client stops answering for `seconds` (ClientHost::Hang).
  void Hang(double seconds);
  // From now on the client takes `seconds` to react to a click or a key.
  void SetReactionDelay(double seconds) { config_.delay = seconds; }

  // --- What a test or report looks at ---------------------------------------

  const ClientConfig& Config() const { return config_; }
  const ClientRecord& Record() const { return record_; }
  // Lines the entry box sent that the transcript does not show yet: the room
  // has them; the client shows its own line after its reaction delay, and a
  // client that ends before then never shows it.
  int OwnLinesOnTheWay() const { return ownLinesOnTheWay_; }
  WindowId Frame() const;
  WindowId MdiArea() const;
  WindowId ChatRoom() const { return chat_; }
  WindowId TranscriptField() const;
  WindowId EntryField() const;
  WindowId MailboxWindow(Mailbox which) const;
  // The subjects of the mails now in a mailbox, in order.
  std::vector<std::string> MailboxSubjects(Mailbox which) const;
  std::string Transcript();
  // The name the client's own chat lines carry.
  std::string Speaker() const;
  bool InstantMessagesOff() const { return imOff_; }
  // The client's mail preferences, as last confirmed.
  bool FirstPreference() const { return prefFirst_; }
  bool SecondPreference() const { return prefSecond_; }

 private:
  struct Plan;
  struct BoxMail;
  struct MailboxState;
  struct OpenMail;
  struct MailForm;
  struct ImForm;
  struct PrefsDialog;

  // Puts a planned window on the screen: the window at once, its controls
  // with the configured pace (all at once before the start ends, or without
  // a pace); `done` runs once the last control is there. Gives the window.
  WindowId Put(const std::shared_ptr<Plan>& plan, std::function<void()> done = {});
  void PutPiece(Plan& plan, std::size_t index);
  void PutRest(const std::shared_ptr<Plan>& plan, std::size_t next, std::function<void()> done);
  // A plan for a client child window in front of the others in the MDI area.
  std::shared_ptr<Plan> ChildPlan(std::string title);
  // Runs `reaction` after `delay` seconds, unless the client has gone since.
  void After(double delay, std::function<void()> reaction);
  // A control whose click gets `react` after the client's reaction delay;
  // with mergeEarlyClicks, clicks before that reaction are one click.
  std::shared_ptr<aol::Clickable> Reaction(std::function<void()> react);
  // Runs `reaction` after the client's reaction delay.
  void Later(std::function<void()> reaction) { After(config_.delay, std::move(reaction)); }
  bool Alive(WindowId window) const;

  void Build();
  void BuildFrame(std::function<void()> done);
  void BuildChatRoom(std::string title);
  void BuildWelcome(std::function<void()> done);
  void OnFrameKey(char modifier, char key);

  void ShowOwnLine(const std::string& line);
  void AppendTranscript(const std::string& name, const std::string& text);

  std::vector<BoxMail>& Box(Mailbox which);
  const std::vector<BoxMail>& Box(Mailbox which) const;
  void OpenSelectedMail(const std::shared_ptr<MailboxState>& box);
  void MarkSelectedMail(const std::shared_ptr<MailboxState>& box, bool remove);
  void DeleteMail(Mailbox which, int id);
  void OpenForward(const std::shared_ptr<OpenMail>& mail);
  std::shared_ptr<MailForm> OpenCompose();
  std::shared_ptr<MailForm> BuildMailForm(MailKind kind, std::string title, std::string subject, int sendStep);
  void DeliverMail(const std::shared_ptr<MailForm>& form);
  // A top-level window of class `cls` in front, showing `text` in a control
  // of `textClass`, with an "OK" of `buttonClass` that closes it.
  void ShowOkWindow(const char* cls, const char* title, const char* textClass, const char* buttonClass,
                    const std::string& text);
  void ShowNotice(const std::string& text);

  void OpenInstantMessage();
  void DeliverInstantMessage(const std::shared_ptr<ImForm>& im);
  void ShowMessageBox(const std::string& text);

  void OpenPreferences();
  void ConfirmPreferences(const std::shared_ptr<PrefsDialog>& dialog);

  ClientHost& host_;
  ClientConfig config_;
  ClientRecord record_;
  int ownLinesOnTheWay_ = 0;
  // Reactions still queued in the host's pump check this before they run;
  // every run of the client (StartAgain) has its own.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool running_ = false;
  bool started_ = false;  // the windows of the first start are up

  std::shared_ptr<aol::Control> frame_;
  std::shared_ptr<aol::Control> mdi_;
  std::shared_ptr<aol::Control> transcript_;
  std::shared_ptr<aol::EntryBox> entry_;
  WindowId chat_ = 0;
  std::string chatTitle_;
  std::shared_ptr<aol::ListControl> people_;
  // Chat room windows left for another room, still open.
  struct RoomWindow {
    WindowId window = 0;
    std::string title;
    std::shared_ptr<aol::Control> transcript;
    std::shared_ptr<aol::EntryBox> entry;
    std::shared_ptr<aol::ListControl> people;
  };
  std::vector<RoomWindow> roomsLeft_;
  std::vector<BoxMail> newMail_;
  std::vector<BoxMail> flashMail_;
  int nextMailId_ = 1;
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
