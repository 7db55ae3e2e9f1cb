#pragma once
// What the console's handlers need of the main window `Quorvane` beyond the
// server state it shows (engine/ServerState.h): overlays, dialogs, the two
// text boxes, the window's own title, state, place and closing, the click
// sound, the help window and the engine's two timers. One implementation per
// world: the Win32 main window, and a headless one for the practice runner.
//
// Every method runs on the user-interface thread and returns when its work is
// done; the two dialogs are modal and return the operator's answer.

#include <string>
#include <string_view>

#include "driver/WindowSystem.h"

namespace qv {

// The two overlay pictures that lie over a click area while a state holds.
enum class Overlay {
  Running,      // `Image2`, over the Start area `Image4` while the server runs
  RequestsOff,  // `Image1`, over the requests area `Image5` while requests are refused
};

// A control's place in the main window's client area, in pixels.
struct PixelPoint {
  int left = 0;
  int top = 0;
  bool operator==(const PixelPoint&) const = default;
};

// Items of the options pop-up menu, in display order; None when the operator
// dismissed the menu without a choice.
enum class MenuItem { None, imon, imoff, newmail, incoming, trig, ad };

// The engine's two timers: `Timer1` (tick, 1000 ms) and `Timer2` (announcement).
enum class EngineTimer { Timer1, Timer2 };

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;

  // The main window's own handle (for KeepOnTop and giving the focus back).
  virtual Hwnd Handle() = 0;

  // --- Overlays (client coordinates, pixels) ------------------------------------
  virtual PixelPoint OverlayPosition(Overlay overlay) = 0;
  virtual void SetOverlayLeft(Overlay overlay, int left) = 0;
  virtual void SetOverlayTop(Overlay overlay, int top) = 0;

  // --- Dialogs ---------------------------------------------------------------------
  // A message box with an OK button; returns when the operator has closed it.
  virtual void ShowMessage(std::string_view text) = 0;
  // The modal input dialog with OK and Cancel. Gives the field's text on OK,
  // the empty text on Cancel.
  virtual std::string AskText(std::string_view prompt, std::string_view title,
                              std::string_view proposed) = 0;
  // Pops the options menu up at the pointer, items shown with the check marks
  // and enabled states of the server state; gives the item chosen. A disabled
  // item cannot be chosen.
  virtual MenuItem PopUpOptionsMenu() = 0;

  // --- The two text boxes ---------------------------------------------------------
  virtual std::string BanBoxText() = 0;  // `RichText1`, the ban entry box
  virtual void SetBanBoxText(std::string_view text) = 0;
  virtual std::string ChatBoxText() = 0;  // `Chat`, the operator line box
  virtual void SetChatBoxText(std::string_view text) = 0;

  // --- The window itself -----------------------------------------------------------
  virtual void Minimize() = 0;
  virtual void SetTitle(std::string_view title) = 0;
  // Closes the main window. Closing runs its unload (Console::Form_Unload)
  // once, whatever closed it.
  virtual void Close() = 0;
  // Places the window's outer top left corner, in twips, then shows it, not modal.
  virtual void PlaceAndShow(int leftTwips, int topTwips) = 0;
  // The screen's size in twips.
  virtual int ScreenWidthTwips() = 0;
  virtual int ScreenHeightTwips() = 0;

  // --- Other windows, sound and timers ----------------------------------------------
  virtual void ShowHelp() = 0;  // the help window `quorvhlep`, not modal
  // The folder that holds the program file, as the platform writes it.
  virtual std::string ProgramFolder() = 0;
  // Starts playing the sound file at `path` and returns at once; never fails.
  virtual void PlaySoundFile(std::string_view path) = 0;
  virtual void SetTimerEnabled(EngineTimer timer, bool enabled) = 0;
  virtual bool TimerEnabled(EngineTimer timer) = 0;
};

// Design positions of the click areas and the overlays' parking place (pixels).
inline constexpr PixelPoint kImage4Position{59, 126};  // Start area
inline constexpr PixelPoint kImage5Position{96, 126};  // requests area
inline constexpr PixelPoint kImage2Design{344, 72};    // running overlay, parked
inline constexpr PixelPoint kImage1Design{336, 24};    // requests-off overlay, parked
inline constexpr int kOverlayParkLeft = 344;

}  // namespace qv
