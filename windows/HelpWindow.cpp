/*
 * Shows the help text in a skinned popup that is built on demand. Show calls Load when no window
 * is open; Load creates the window, its text field and the close label. A click on the label
 * destroys the window, and OnDestroyed passes the news to the owner. The picture and font stay
 * with the object, so a later Show uses them again.
 */
#include "windows/HelpWindow.h"

#include <utility>

#include "windows/HelpText.h"
#include "windows/Resources.h"

namespace qv {

namespace {

constexpr char kClass[] = "quorvhlep";
constexpr int kClientWidth = 200;
constexpr int kClientHeight = 251;
constexpr int kPictureHeight = 250;
// Written as left, top, left + width, top + height: the label covers x 169 to 186 and y 14 to 31,
// right and bottom edges excluded.
constexpr RECT kText1{24, 40, 24 + 153, 40 + 185};
constexpr RECT kLabel1{169, 14, 169 + 17, 14 + 17};

}  // namespace

void HelpWindow::Register(HINSTANCE instance) { RegisterSkinClass(instance, kClass, COLOR_BTNFACE); }

HelpWindow::HelpWindow(Parts parts)
    : SkinWindow(kClass), parts_(std::move(parts)), textColours_(RGB(0, 0, 0)) {}

HelpWindow::~HelpWindow() { DestroyQuietly(); }

void HelpWindow::Show() {
  if (!IsOpen()) Load();
  // Asked again because Load can fail to create the window. One that was already open is only
  // brought forward.
  if (!IsOpen()) return;
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  SetForegroundWindow(hwnd());
}

void HelpWindow::Load() {
  // Must come before the label is made below, which takes this handle as its backdrop.
  if (!picture_.get()) picture_ = gdi::LoadPicture(parts_.instance, QV_IDB_HELP);
  if (!font_.get()) font_ = gdi::MakeFont("Small Fonts", 6.75, true);
  CreatePopup(parts_.instance, gdi::CentredOnScreen(kClientWidth, kClientHeight), kClientWidth,
              kClientHeight, WS_CLIPCHILDREN);
  if (!IsOpen()) return;
  // `Text1`: the help text, read-only, and skipped by the Tab key.
  HWND text1 = CreateWindowExA(0, "EDIT", "",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                               kText1.left, kText1.top, kText1.right - kText1.left,
                               kText1.bottom - kText1.top, hwnd(), nullptr, parts_.instance, nullptr);
  // The control uses the font without owning it, so font_ has to live as long as the window does.
  SendMessageA(text1, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  const std::string help = HelpText();
  SetWindowTextA(text1, help.c_str());
  SkinPartDesc close;
  close.place = kLabel1;
  close.backdrop = picture_.get();
  close.onClick = [this] { Label1_Click(); };
  label1_.Create(parts_.instance, hwnd(), 1, std::move(close));
  // Form_Load: stays above all windows that are not topmost themselves.
  parts_.driver.KeepOnTop(reinterpret_cast<Hwnd>(hwnd()));
}

void HelpWindow::Label1_Click() {
  // Comes before Destroy, so the owner hears of the click before it hears of the closing.
  if (parts_.playClick) parts_.playClick();
  Destroy();
}

LRESULT HelpWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      // Returning 0 bypasses DefWindowProc, which would otherwise validate the window, so that
      // duty rests with PaintPicture. The picture is one row shorter than the client area, 250
      // against 251.
      PaintPicture(picture_.get(), kClientWidth, kPictureHeight);
      return 0;
    case WM_CTLCOLORSTATIC:  // a read-only text field asks here
    case WM_CTLCOLOREDIT:
      return textColours_.Apply(wParam);
    default:
      return DefWindowProcA(hwnd(), msg, wParam, lParam);
  }
}

void HelpWindow::OnDestroyed() {
  if (parts_.onClosed) parts_.onClosed();
}

}  // namespace qv
