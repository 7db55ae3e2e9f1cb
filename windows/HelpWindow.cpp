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
constexpr RECT kText1{24, 40, 24 + 153, 40 + 185};
constexpr RECT kLabel1{169, 14, 169 + 17, 14 + 17};
constexpr COLORREF kTextColour = RGB(0xC0, 0xC0, 0xC0);

}  // namespace

void HelpWindow::Register(HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &HelpWindow::Proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(QV_IDI_ICON));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
}

HelpWindow::HelpWindow(Parts parts) : parts_(std::move(parts)) {}

HelpWindow::~HelpWindow() {
  if (hwnd_) {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void HelpWindow::Show() {
  if (!hwnd_) Load();
  if (!hwnd_) return;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
}

void HelpWindow::Load() {
  if (!picture_.get()) picture_ = gdi::LoadPicture(parts_.instance, QV_IDB_HELP);
  if (!font_.get()) font_ = gdi::MakeFont("Small Fonts", 6.75, true);
  const POINT at = gdi::CentredOnScreen(kClientWidth, kClientHeight);
  hwnd_ = CreateWindowExA(0, kClass, "", WS_POPUP | WS_CLIPCHILDREN, at.x,
                          at.y, kClientWidth, kClientHeight, nullptr, nullptr, parts_.instance, nullptr);
  if (!hwnd_) return;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  text_ = CreateWindowExA(0, "EDIT", "",
                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                          kText1.left, kText1.top, kText1.right - kText1.left, kText1.bottom - kText1.top,
                          hwnd_, nullptr, parts_.instance, nullptr);
  SendMessageA(text_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  const std::string help = HelpText();
  SetWindowTextA(text_, help.c_str());
  SkinPartSpec close;
  close.place = kLabel1;
  close.backdrop = picture_.get();
  close.onClick = [this] { Label1_Click(); };
  label1_.Create(parts_.instance, hwnd_, 1, std::move(close));
  // Form_Load: stays above all windows that are not topmost themselves.
  parts_.driver.KeepOnTop(reinterpret_cast<Hwnd>(hwnd_));
}

void HelpWindow::Label1_Click() {
  if (parts_.playClick) parts_.playClick();
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK HelpWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<HelpWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

LRESULT HelpWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      gdi::DrawBitmap(dc, picture_.get(), 0, 0, kClientWidth, kPictureHeight);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CTLCOLORSTATIC:  // a read-only text field asks here
    case WM_CTLCOLOREDIT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kTextColour);
      SetBkColor(dc, RGB(0, 0, 0));
      return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    }
    case WM_NCDESTROY: {
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      text_ = nullptr;
      if (parts_.onClosed) parts_.onClosed();
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace qv
