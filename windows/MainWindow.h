#pragma once
// The main window `Quorvane` in user32: the skin, the four visible lists with
// their captions and counters, the ban entry box and the operator line box,
// the click areas and overlays, the options pop-up menu and the dialogs. It
// shows the server state (engine/ServerState.h) and hands every event to the
// console; it is the console's MainWindowPort. Where each control lies and
// which handler it reaches: MainWindowLayout.cpp.

#include <windows.h>

#include <array>
#include <functional>
#include <string>

#include "console/Console.h"
#include "console/MainWindowPort.h"
#include "engine/GuardedTimer.h"
#include "engine/ServerState.h"
#include "windows/EntryBox.h"
#include "windows/Gdi.h"
#include "windows/ListBoxView.h"
#include "windows/SkinPart.h"
#include "windows/SkinWindow.h"

namespace qv {

// The window's outer size, forced on every paint (5010 x 2730 twips).
inline constexpr int kMainOuterWidth = 334;
inline constexpr int kMainOuterHeight = 182;

class MainWindow final : public MainWindowPort, public SkinWindow {
 public:
  struct Parts {
    HINSTANCE instance;
    ServerState& state;
    std::function<void()> showHelp;
    std::function<std::string()> programFolder;
    std::function<void()> onClosed;  // after the window is gone
    std::function<void()> onSessionEnd;  // the session ends: log-off or shutdown
  };

  static void Register(HINSTANCE instance);

  explicit MainWindow(Parts parts);
  ~MainWindow() override;

  // Creates the window hidden, with all its controls.
  void Create();
  // The console that handles its events, the engine's timers, and what runs
  // when the window closes (the console's unload).
  void Attach(Console& console, GuardedTimer& timer1, GuardedTimer& timer2,
              std::function<void()> onUnload);

  // --- MainWindowPort ---
  Hwnd Handle() override { return reinterpret_cast<Hwnd>(hwnd()); }
  PixelPoint OverlayPosition(Overlay overlay) override;
  void SetOverlayLeft(Overlay overlay, int left) override;
  void SetOverlayTop(Overlay overlay, int top) override;
  void ShowMessage(std::string_view text) override;
  std::string AskText(std::string_view prompt, std::string_view title,
                      std::string_view proposed) override;
  MenuItem PopUpOptionsMenu() override;
  std::string BanBoxText() override { return richText1_.Text(); }
  void SetBanBoxText(std::string_view text) override { richText1_.SetText(text); }
  std::string ChatBoxText() override { return chat_.Text(); }
  void SetChatBoxText(std::string_view text) override { chat_.SetText(text); }
  void Minimize() override;
  void SetTitle(std::string_view title) override;
  void Close() override;
  void PlaceAndShow(int leftTwips, int topTwips) override;
  int ScreenWidthTwips() override;
  int ScreenHeightTwips() override;
  void ShowHelp() override;
  std::string ProgramFolder() override;
  void PlaySoundFile(std::string_view path) override;
  void SetTimerEnabled(EngineTimer timer, bool enabled) override;
  bool TimerEnabled(EngineTimer timer) override;

 private:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnDestroyed() override;
  void CreateControls();
  LRESULT Colours(HWND control, WPARAM dc);
  void OnCommand(HWND control, int code);
  void Paint();
  void ForceOuterSize();
  void Fire(void (Console::*handler)());
  SkinPart& OverlayPart(Overlay overlay) { return overlay == Overlay::Running ? image2_ : image1_; }

  Parts parts_;
  Console* console_ = nullptr;
  GuardedTimer* timer1_ = nullptr;
  GuardedTimer* timer2_ = nullptr;
  std::function<void()> onUnload_;
  bool closed_ = false;

  gdi::Bitmap skin_;
  std::array<gdi::Bitmap, 8> buttons_;
  gdi::Font smallFont_;  // "Small Fonts" 6.75 pt: captions, counters, lists
  gdi::Font boxFont_;    // the text fields' font

  // Captions and counters.
  SkinPart label8_, label10_, label1_, label2_, label5_, label6_, label3_, label4_;
  // Click areas, overlays and the bare labels over the painted buttons.
  SkinPart image3_, image4_, image5_, image6_, image7_, image8_, image1_, image2_;
  SkinPart label12_, label9_, label11_;
  std::array<ListBoxView, 4> lists_;  // List2, List4, List7, List5
  EntryBox richText1_;                // ban entry box
  EntryBox chat_;                     // operator line box

  // Dragging: where the last button went down on the bare skin (client pixels).
  int x0_ = 0, y0_ = 0;
};

}  // namespace qv
