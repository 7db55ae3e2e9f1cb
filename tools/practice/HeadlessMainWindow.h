#pragma once
// The main window without a screen: the console's MainWindowPort kept in
// memory where the practice report can read it, plus a top-level window on
// the in-memory desktop (so the driver can give the focus back to it after an
// instant message) and the splash window of program start.
//
// The operator's answers to dialogs and menus are given ahead of time
// (`answer`, `cancel`, `menu` of the scenario). An answer is for the next
// input dialog that opens and replaces an earlier one not yet used; a dialog
// with no answer given is cancelled. Menu choices are used in order.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/MainWindowPort.h"
#include "console/ProgramStart.h"
#include "desktop/Desktop.h"
#include "engine/GuardedTimer.h"

namespace qv::practice {

// The system's own window classes on the in-memory desktop.
inline constexpr char kMainWindowClass[] = "ThunderRT6FormDC";
inline constexpr char kProgramFolder[] = "C:\\Quorvane";

// One message box the operator saw.
struct ShownBox {
  double t = 0;
  std::string text;
};

class HeadlessMainWindow final : public MainWindowPort {
 public:
  explicit HeadlessMainWindow(Desktop& desktop);
  ~HeadlessMainWindow() override;
  HeadlessMainWindow(const HeadlessMainWindow&) = delete;
  HeadlessMainWindow& operator=(const HeadlessMainWindow&) = delete;

  // The engine's timers, and what runs when the window closes.
  void Attach(GuardedTimer& timer1, GuardedTimer& timer2, std::function<void()> onUnload);

  // --- The operator's answers, given ahead ---
  void SetNextAnswer(std::optional<std::string> text);  // nothing: Cancel
  void QueueMenuChoice(MenuItem item);
  // The click area now under the Start / requests area: the overlay when it lies there.
  bool RunningOverlayOnStart() const { return running_ == kImage4Position; }
  bool RequestsOverlayOnRequests() const { return requestsOff_ == kImage5Position; }

  // --- What the report and the tests read ---
  const std::vector<ShownBox>& Boxes() const { return boxes_; }
  bool Closed() const { return closed_; }
  bool Shown() const { return shown_; }
  int LeftTwips() const { return leftTwips_; }
  int TopTwips() const { return topTwips_; }
  int HelpShown() const { return helpShown_; }
  int SoundsPlayed() const { return sounds_; }
  const std::string& LastSoundPath() const { return lastSound_; }
  std::string Title() const;

  // --- MainWindowPort ---
  Hwnd Handle() override { return hwnd_; }
  PixelPoint OverlayPosition(Overlay overlay) override;
  void SetOverlayLeft(Overlay overlay, int left) override;
  void SetOverlayTop(Overlay overlay, int top) override;
  void ShowMessage(std::string_view text) override;
  std::string AskText(std::string_view prompt, std::string_view title,
                      std::string_view proposed) override;
  MenuItem PopUpOptionsMenu() override;
  std::string BanBoxText() override { return banBox_; }
  void SetBanBoxText(std::string_view text) override { banBox_ = text; }
  std::string ChatBoxText() override { return chatBox_; }
  void SetChatBoxText(std::string_view text) override { chatBox_ = text; }
  void Minimize() override;
  void SetTitle(std::string_view title) override;
  void Close() override;
  void PlaceAndShow(int leftTwips, int topTwips) override;
  int ScreenWidthTwips() override { return 800 * 15; }
  int ScreenHeightTwips() override { return 600 * 15; }
  void ShowHelp() override { ++helpShown_; }
  std::string ProgramFolder() override { return kProgramFolder; }
  void PlaySoundFile(std::string_view path) override {
    ++sounds_;
    lastSound_ = path;
  }
  void SetTimerEnabled(EngineTimer timer, bool enabled) override;
  bool TimerEnabled(EngineTimer timer) override;

 private:
  Desktop& desktop_;
  Hwnd hwnd_ = 0;
  GuardedTimer* timer1_ = nullptr;
  GuardedTimer* timer2_ = nullptr;
  std::function<void()> onUnload_;
  PixelPoint running_ = kImage2Design;
  PixelPoint requestsOff_ = kImage1Design;
  std::optional<std::optional<std::string>> nextAnswer_;
  std::deque<MenuItem> menuChoices_;
  std::vector<ShownBox> boxes_;
  std::string banBox_, chatBox_;
  bool closed_ = false;
  bool shown_ = false;
  int leftTwips_ = 0, topTwips_ = 0;
  int helpShown_ = 0;
  int sounds_ = 0;
  std::string lastSound_;
};

// The splash window `start` on the in-memory desktop.
class HeadlessSplash final : public SplashPort {
 public:
  explicit HeadlessSplash(Desktop& desktop);
  Hwnd Handle() override { return hwnd_; }
  void Dismiss() override;
  bool Dismissed() const { return dismissed_; }

 private:
  Desktop& desktop_;
  Hwnd hwnd_ = 0;
  bool dismissed_ = false;
};

}  // namespace qv::practice
