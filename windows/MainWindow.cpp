/*
 * Runs the main window: it paints the skin, routes messages to the controls' views and carries out
 * the console's requests. Create builds the window and its controls, while Attach supplies the
 * console and timers; until Attach has run, clicks reach no handler and timer requests are
 * ignored. Closing goes through Close, which runs the unload step while the window still exists,
 * stops the timers and then destroys the window. The flag closed_ keeps that sequence from running
 * twice and stops later calls from showing the window or starting a timer.
 */
#include "windows/MainWindow.h"

#include <windowsx.h>
#include <mmsystem.h>

#include <cmath>
#include <utility>

#include "styling/Phrases.h"
#include "windows/InputDialog.h"
#include "windows/OptionsMenu.h"
#include "windows/Resources.h"

namespace qv {

namespace {

constexpr char kClass[] = "Quorvane";
constexpr int kSkinWidth = 333;
constexpr int kSkinHeight = 180;

}  // namespace

void MainWindow::Register(HINSTANCE instance) {
  // The background shows only where the skin does not cover the client area.
  RegisterSkinClass(instance, kClass, COLOR_WINDOWTEXT);
  SkinPart::Register(instance);
}

MainWindow::MainWindow(Parts parts) : SkinWindow(kClass), parts_(std::move(parts)) {}

// Has to happen here: by the time the base destructor runs, this class's members and overrides are
// gone.
MainWindow::~MainWindow() { DestroyQuietly(); }

// Only the addresses of the console and timers are kept, so all three must outlive their use by
// this window.
void MainWindow::Attach(Console& console, GuardedTimer& timer1, GuardedTimer& timer2,
                        std::function<void()> onUnload) {
  console_ = &console;
  timer1_ = &timer1;
  timer2_ = &timer2;
  onUnload_ = std::move(onUnload);
}

void MainWindow::Create() {
  HINSTANCE instance = parts_.instance;
  skin_ = gdi::LoadPicture(instance, QV_IDB_SKIN);
  // CreateControls picks these pictures by index, so the order matters: 0 to 5 are the painted
  // buttons, 6 and 7 the two overlays.
  const int pictures[8] = {QV_IDB_GETLIST, QV_IDB_START,  QV_IDB_REQUESTS_OFF, QV_IDB_OPTIONS,
                           QV_IDB_EXIT,    QV_IDB_SEND,   QV_IDB_STOP,         QV_IDB_REQUESTS_ON};
  for (int i = 0; i < 8; ++i) buttons_[static_cast<std::size_t>(i)] = gdi::LoadPicture(instance, pictures[i]);
  smallFont_ = gdi::MakeFont("Small Fonts", 6.75, true);
  boxFont_ = gdi::MakeFont("MS Sans Serif", 8.25, true);
  // Made hidden; the splash places and shows it.
  CreatePopup(instance, {0, 0}, kMainOuterWidth, kMainOuterHeight, WS_CLIPCHILDREN, WS_EX_APPWINDOW);
  // Pictures and fonts are loaded by now, as CreateControls hands their raw handles to the
  // controls. If the window could not be made, there is no parent and nothing is created.
  if (IsOpen()) CreateControls();
}

// --- Messages ------------------------------------------------------------------------------

LRESULT MainWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const HWND self = hwnd();
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // A zero result means the control is none of ours or has no brush to offer; the default
      // procedure then chooses the colours.
      if (const LRESULT brush = Colours(reinterpret_cast<HWND>(lParam), wParam)) return brush;
      break;
    case WM_COMMAND:
      // lParam holds the control's handle; it is zero for menu and accelerator commands, which are
      // swallowed here.
      if (lParam != 0) OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    // Dragging: any button going down on the bare skin records the pointer;
    // moving with the left button alone moves the window one pixel for one.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      x0_ = GET_X_LPARAM(lParam);
      y0_ = GET_Y_LPARAM(lParam);
      // With the capture held, moves keep arriving when the pointer outruns the window.
      // Coordinates can then be negative, which is why the signed GET_X_LPARAM and GET_Y_LPARAM
      // are used.
      SetCapture(self);
      return 0;
    case WM_MOUSEMOVE:
      if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON) {
        // Pressed at client x 40 with the pointer now at 43, dx is 3 and the window moves 3 pixels
        // right. The pointer is then at client x 40 again, so x0_ must stay as it is during the
        // drag.
        const int dx = GET_X_LPARAM(lParam) - x0_;
        const int dy = GET_Y_LPARAM(lParam) - y0_;
        if (dx != 0 || dy != 0) {
          RECT r;
          GetWindowRect(self, &r);
          SetWindowPos(self, nullptr, r.left + dx, r.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // On a button-up message wParam lists the buttons still down, so the capture lasts until the
      // last one is released.
      if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && GetCapture() == self) ReleaseCapture();
      return 0;
    case WM_CLOSE:
      // The default handling would destroy the window directly and skip the unload step.
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The system ends the program soon after this returns.
      if (wParam && parts_.onSessionEnd) parts_.onSessionEnd();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(self, msg, wParam, lParam);
}

void MainWindow::OnDestroyed() {
  // The views drop their handles before onClosed runs, so a model change from then on makes Sync
  // return at once.
  for (ListBoxView& view : lists_) view.Forget();
  if (parts_.onClosed) parts_.onClosed();
}

LRESULT MainWindow::Colours(HWND control, WPARAM dc) {
  if (!control) return 0;
  for (const ListBoxView& view : lists_)
    if (control == view.Handle()) return view.Colours().Apply(dc);
  if (control == richText1_.Handle()) return richText1_.Colours().Apply(dc);
  if (control == chat_.Handle()) return chat_.Colours().Apply(dc);
  return 0;
}

void MainWindow::OnCommand(HWND control, int code) {
  for (ListBoxView& view : lists_) {
    // Only the lists act on notifications; those from the entry boxes match no view and end here.
    if (control != view.Handle()) continue;
    view.OnCommand(code);
    return;
  }
}

void MainWindow::Paint() {
  PaintPicture(skin_.get(), kSkinWidth, kSkinHeight);
  // Form_Paint: the title only while minimized, and the outer size forced.
  if (!IsIconic(hwnd())) {
    // Checked first, so that a paint does not set an already empty title again.
    if (GetWindowTextLengthA(hwnd()) > 0) SetWindowTextA(hwnd(), "");
    ForceOuterSize();
  }
}

void MainWindow::ForceOuterSize() {
  RECT r;
  GetWindowRect(hwnd(), &r);
  if (r.right - r.left != kMainOuterWidth || r.bottom - r.top != kMainOuterHeight)
    SetWindowPos(hwnd(), nullptr, 0, 0, kMainOuterWidth, kMainOuterHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- MainWindowPort ---------------------------------------------------------------------

PixelPoint MainWindow::OverlayPosition(Overlay overlay) {
  const POINT p = OverlayPart(overlay).Position();
  return {p.x, p.y};
}

void MainWindow::SetOverlayLeft(Overlay overlay, int left) {
  SkinPart& part = OverlayPart(overlay);
  // The port moves one axis at a time, so the other coordinate is read back from the part and
  // kept.
  part.MoveTo(left, part.Position().y);
}

void MainWindow::SetOverlayTop(Overlay overlay, int top) {
  SkinPart& part = OverlayPart(overlay);
  part.MoveTo(part.Position().x, top);
}

void MainWindow::ShowMessage(std::string_view text) {
  // A string_view need not end in a zero character, which the Windows call requires; the copy
  // supplies it.
  const std::string copy(text);
  MessageBoxA(hwnd(), copy.c_str(), phrases::kProgramName, MB_OK | MB_SETFOREGROUND | MB_TOPMOST);
}

std::string MainWindow::AskText(std::string_view prompt, std::string_view title,
                                std::string_view proposed) {
  // Cancel and OK on an empty field both give an empty string, so the caller cannot tell them
  // apart.
  return AskForText(parts_.instance, hwnd(), prompt, title, proposed).value_or(std::string());
}

MenuItem MainWindow::PopUpOptionsMenu() { return qv::PopUpOptionsMenu(hwnd(), parts_.state); }

void MainWindow::Minimize() {
  if (IsOpen()) ShowWindow(hwnd(), SW_MINIMIZE);
}

void MainWindow::SetTitle(std::string_view title) {
  if (!IsOpen()) return;
  const std::string copy(title);
  SetWindowTextA(hwnd(), copy.c_str());
}

void MainWindow::Close() {
  if (closed_) return;
  // Set before onUnload_ runs, so a Close call made during the unload returns at once.
  closed_ = true;
  // Form_Unload: the console stores the setting and says goodbye.
  if (onUnload_) onUnload_();
  // The window is gone: its timers go with it.
  if (timer1_) timer1_->SetEnabled(false);
  if (timer2_) timer2_->SetEnabled(false);
  Destroy();
}

void MainWindow::PlaceAndShow(int leftTwips, int topTwips) {
  if (closed_ || !IsOpen()) return;
  // Rounds to the nearest pixel: at 15 twips per pixel, 1000 twips is 66.67 and becomes 67, where
  // integer division would give 66.
  const int x = static_cast<int>(std::lround(static_cast<double>(leftTwips) / gdi::TwipsPerPixelX()));
  const int y = static_cast<int>(std::lround(static_cast<double>(topTwips) / gdi::TwipsPerPixelY()));
  SetWindowPos(hwnd(), nullptr, x, y, kMainOuterWidth, kMainOuterHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  UpdateWindow(hwnd());
}

int MainWindow::ScreenWidthTwips() { return GetSystemMetrics(SM_CXSCREEN) * gdi::TwipsPerPixelX(); }
int MainWindow::ScreenHeightTwips() { return GetSystemMetrics(SM_CYSCREEN) * gdi::TwipsPerPixelY(); }

void MainWindow::ShowHelp() {
  if (parts_.showHelp) parts_.showHelp();
}

std::string MainWindow::ProgramFolder() {
  return parts_.programFolder ? parts_.programFolder() : std::string();
}

void MainWindow::PlaySoundFile(std::string_view path) {
  const std::string copy(path);
  // SND_ASYNC | SND_FILENAME: returns at once; a missing file plays the
  // system's default sound or nothing, and never holds up the click.
  sndPlaySoundA(copy.c_str(), SND_ASYNC | SND_FILENAME);
}

void MainWindow::SetTimerEnabled(EngineTimer timer, bool enabled) {
  GuardedTimer* t = timer == EngineTimer::Timer1 ? timer1_ : timer2_;
  // After Close a request to enable is turned into a disable, so a late call cannot restart a
  // timer.
  if (t) t->SetEnabled(enabled && !closed_);
}

bool MainWindow::TimerEnabled(EngineTimer timer) {
  const GuardedTimer* t = timer == EngineTimer::Timer1 ? timer1_ : timer2_;
  return t && t->Enabled();
}

}  // namespace qv
