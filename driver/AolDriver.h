#pragma once
// The driver contract carried out on the AOL client's window tree, over the
// WindowSystem port. The same code drives the real client through user32 and
// the replacement client on the in-memory desktop.
//
// Waiting: every loop is WaitUntil with a predicate. Between looks it blocks on
// the pump (WindowSystem::WaitForEvents) for at most TimeLimits::pollInterval,
// so it never spins, and it gives up after TimeLimits::windowWait. A wait that
// runs out returns quietly and leaves the client as it is.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/Driver.h"
#include "driver/TimeLimits.h"
#include "driver/WaitWatch.h"
#include "driver/WindowSystem.h"

namespace qv {

class AolDriver final : public Driver {
 public:
  explicit AolDriver(WindowSystem& windows, TimeLimits limits = {});

  // The system's own main window: SendInstantMessage gives the focus back to
  // it. 0 (the default) leaves the focus where the client put it.
  void SetOwnWindow(Hwnd window) { ownWindow_ = window; }
  Hwnd OwnWindow() const { return ownWindow_; }
  // Told how long each Wait and WaitUntil took against its limit; nullptr
  // (the default) for nobody.
  void SetWaitWatch(WaitWatch* watch) { watch_ = watch; }

  // --- Window primitives ---
  Hwnd ClientFrameWindow() override;
  Hwnd ClientMdiArea() override;
  Hwnd ChildOfClass(Hwnd parent, std::string_view pattern) override;
  Hwnd ChildOfTitle(Hwnd parent, std::string_view pattern) override;
  Hwnd NextSibling(Hwnd window, int steps) override;
  std::string WindowTitle(Hwnd window) override;
  std::string WindowClassName(Hwnd window) override;
  std::string ControlText(Hwnd window) override;
  void PutControlText(Hwnd window, std::string_view text) override;
  void MouseClick(Hwnd window) override;
  void SpaceClick(Hwnd window) override;
  void TypeChar(Hwnd window, unsigned char code) override;
  void ShutWindow(Hwnd window) override;
  void ShowNormal(Hwnd window) override;
  void Minimize(Hwnd window) override;
  void KeepOnTop(Hwnd window) override;
  int ListCount(Hwnd list) override;
  std::string ListText(Hwnd list, int index) override;
  void SelectListEntry(Hwnd list, int index) override;
  void PressHome(Hwnd window) override;

  // --- Waiting ---
  void Wait(double seconds) override;
  void ProcessPendingEvents() override;
  bool WaitUntil(const std::function<bool()>& condition, double limit,
                 double interval) override;
  double Now() override;
  const TimeLimits& Limits() const override { return limits_; }

  // --- Chat room ---
  Hwnd LocateChatRoom() override;
  std::string ReadTranscript() override;
  std::string TranscriptOf(Hwnd room) override;
  ChatLine SayInChat(std::string_view text) override;

  // --- Mail ---
  MailResult ComposeMail(std::string_view recipient, std::string_view subject,
                         std::string_view text) override;
  MailResult ForwardOpenMail(std::string_view recipient, std::string_view subject,
                             std::string_view text) override;

  // --- Instant messages, preferences, screen name ---
  std::string SignedOnName() override;
  void SendInstantMessage(std::string_view recipient, std::string_view message) override;
  void SetMailPreferences() override;

  // The length of the class-name buffer of WindowClassName and ChildOfClass.
  static constexpr std::size_t kClassBuffer = 250;
  // The length of the title buffer of SignedOnName.
  static constexpr std::size_t kWelcomeBuffer = 200;
  // A child walk gives up after this many siblings: a window list that the
  // client reorders while it is walked must not keep the walk going for ever.
  static constexpr int kMaxChildWalk = 100000;

 private:
  // The first direct child of `parent` that passes `test`, in z-order.
  Hwnd FindChild(Hwnd parent, const std::function<bool(Hwnd)>& test);
  // The first client child window (the topmost one) of the MDI area.
  Hwnd TopClientChild();
  // The first client child window of `mdi` that is not a compose window.
  Hwnd TopClientChildButCompose(Hwnd mdi);
  // The first window of `parent`'s children whose class begins with `pattern`,
  // then `steps` siblings on.
  Hwnd ChildOfClassPlus(Hwnd parent, std::string_view pattern, int steps);
  // WaitUntil with the window limit and the poll interval of the table.
  bool WaitForClient(const std::function<bool()>& condition);
  // The wait for the client's answer to a send click, up to sendAnswerWait.
  // False if it ran out, or if the client `frame` ended (or was started
  // anew) meanwhile: then there is no word on the mail.
  bool WaitForAnswer(Hwnd frame, const std::function<bool()>& answered);
  // Brings the client frame window to the foreground by its handle and waits
  // (pumping events) until it is there. The frame, or 0 if there is none or it
  // did not come forward within TimeLimits::foregroundWait.
  Hwnd ActivateClient();
  // SendKeys, only while `frame` is the foreground window. False if not.
  bool SendKeysTo(Hwnd frame, std::string_view keys);
  // The text of the error window's text view; empty while the view is still
  // coming or not yet filled.
  std::string ErrorText(Hwnd errorWindow);
  // Runs the pending events, adding the time they took to the pump time of
  // the depth it is called at (waits inside events are one level deeper).
  void RunPendingEvents();
  // A moment on the clock, with the time spent so far in pumps called at the
  // current depth; and the time since that moment less the time pumps at this
  // depth took meanwhile: a wait's own time, without the events it ran.
  struct Mark {
    double at;
    double pumped;
  };
  Mark MarkNow() const;
  double OwnSince(const Mark& mark) const;
  // Send is clicked only once the fields of a mail window hold what was put
  // in them. A client that hangs while they are put gets no time for some of
  // them, and a click on Send would send an empty subject, or the client's
  // own. So the fields are read back until they hold their texts, for up to
  // windowWait: a read the client does not answer is tried again; a field
  // that answers with another text gets its text again. The text field shows
  // the mark-up as formatting, so only its being filled counts. False if they
  // do not hold them by then.
  bool FieldsHold(Hwnd recipientField, std::string_view recipient, Hwnd subjectField, std::string_view subject,
                  Hwnd textField, std::string_view text);
  bool Holds(Hwnd field, std::string_view wanted, bool exact);
  // Closes a window of the call's and waits, up to windowWait, until it is
  // gone: a client that has hung for a while drops a close, so the close is
  // sent again until the client answers one.
  void CloseUntilGone(Hwnd window);
  // True once `window` no longer exists (a window always has a class name).
  bool Gone(Hwnd window);
  // `first` and the siblings after it, in z-order.
  std::vector<Hwnd> Siblings(Hwnd first);
  // The client child windows titled "Error", and the first of them that is
  // not among `before`.
  std::vector<Hwnd> ErrorWindows();
  Hwnd NewErrorWindow(const std::vector<Hwnd>& before);
  // Every top-level "_AOL_Modal", front first.
  std::vector<Hwnd> TopLevelModals();
  // True if `modal` is the client's confirmation of a sent mail, complete
  // with its "OK" (given in `ok`).
  bool IsMailConfirmation(Hwnd modal, Hwnd* ok);
  // Presses Enter on the chat entry box (at once if `pressAtOnce`, and again
  // every chatEnterInterval) until it answers with an empty last line; false
  // if it still holds one, or has not answered, after chatLineWait. Enter goes
  // only to a box that answered with a line in it.
  bool EmptyEntryBox(Hwnd box, bool pressAtOnce);

  WindowSystem& windows_;
  TimeLimits limits_;
  Hwnd ownWindow_ = 0;
  WaitWatch* watch_ = nullptr;
  // How many pumps of this driver are running, and the time spent in pumps
  // per depth: what a wait subtracts to get its own time.
  std::size_t pumpDepth_ = 0;
  std::vector<double> pumped_;
};

}  // namespace qv
