#pragma once
// The main window `Quorvane` in user32: the skin, the four visible lists with
// their captions and counters, the ban entry box and the operator line box,
// the click areas and overlays, the options pop-up menu and the dialogs. It
// shows the server state (engine/ServerState.h) and hands every event to the
// console; it is the console's MainWindowPort.

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/MainWindowPort.h"
#include "engine/GuardedTimer.h"
#include "engine/ServerState.h"
#include "windows/Gdi.h"
#include "windows/SkinPart.h"

namespace qv {

// The window's outer size, forced on every paint (5010 x 2730 twips).
inline constexpr int kMainOuterWidth = 334;
inline constexpr int kMainOuterHeight = 182;

class MainWindow final : public MainWindowPort {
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
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window hidden, with all its controls.
  void Create();
  // The console that handles its events, the engine's timers, and what runs
  // when the window closes (the console's unload).
  void Attach(Console& console, GuardedTimer& timer1, GuardedTimer& timer2,
              std::function<void()> onUnload);
  bool IsOpen() const { return hwnd_ != nullptr; }

  // --- MainWindowPort ---
  Hwnd Handle() override { return reinterpret_cast<Hwnd>(hwnd_); }
  PixelPoint OverlayPosition(Overlay overlay) override;
  void SetOverlayLeft(Overlay overlay, int left) override;
  void SetOverlayTop(Overlay overlay, int top) override;
  void ShowMessage(std::string_view text) override;
  std::string AskText(std::string_view prompt, std::string_view title,
                      std::string_view proposed) override;
  MenuItem PopUpOptionsMenu() override;
  std::string BanBoxText() override;
  void SetBanBoxText(std::string_view text) override;
  std::string ChatBoxText() override;
  void SetChatBoxText(std::string_view text) override;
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
  // One visible list box and the counter label that follows it.
  struct ListView {
    ListBox* model = nullptr;
    HWND hwnd = nullptr;
    SkinPart* counter = nullptr;
    COLORREF background = 0;  // from its system colour
    gdi::Brush brush;
    void (Console::*dblClick)() = nullptr;
    std::vector<std::string> shown;  // what the list box holds now
  };

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnEditMessage(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  HWND MakeEdit(const RECT& place, DWORD style, WNDPROC& oldProc);
  void Paint();
  void ForceOuterSize();
  void OnListCommand(HWND list, int code);
  void SyncList(ListView& view);
  void Fire(void (Console::*handler)());
  SkinPart& OverlayPart(Overlay overlay) { return overlay == Overlay::Running ? image2_ : image1_; }

  Parts parts_;
  HWND hwnd_ = nullptr;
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
  std::array<ListView, 4> lists_{};  // List2, List4, List7, List5
  HWND richText1_ = nullptr;         // ban entry box
  HWND chat_ = nullptr;              // operator line box
  struct Field {
    COLORREF background = 0;
    gdi::Brush brush;
  };
  Field richText1Colours_, chatColours_;
  // The boxes' last text, kept when the window closes.
  std::string banBoxLast_, chatBoxLast_;
  WNDPROC richText1Proc_ = nullptr;
  WNDPROC chatProc_ = nullptr;

  // Dragging: where the last button went down on the bare skin (client pixels).
  int x0_ = 0, y0_ = 0;
};

}  // namespace qv
