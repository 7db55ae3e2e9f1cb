#include "windows/MainWindow.h"

#include <windowsx.h>
#include <mmsystem.h>

#include <cmath>
#include <utility>

#include "styling/Phrases.h"
#include "windows/InputDialog.h"
#include "windows/Resources.h"

namespace qv {

namespace {

constexpr char kClass[] = "Quorvane";
constexpr char kEditOwner[] = "QuorvaneMainWindow";
constexpr int kSkinWidth = 333;
constexpr int kSkinHeight = 180;
constexpr COLORREF kGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

constexpr RECT Place(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// The system colour `index` as the background of light grey text; black where
// the colour scheme makes it so light that the text could not be read (Wine's
// window frame colour is a mid grey, where the standard scheme has black).
COLORREF DarkBackground(int index) {
  const COLORREF c = GetSysColor(index);
  const int luminance = (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
  return luminance > 0x60 ? RGB(0, 0, 0) : c;
}

// Menu item ids of the options pop-up, in display order.
enum MenuId : UINT { kImOn = 1, kImOff, kNewmail, kIncoming, kTrig, kAd };

}  // namespace

namespace {

std::string TextOf(HWND window) {
  if (!window) return {};
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

void SetTextOf(HWND window, std::string_view text) {
  if (!window) return;
  const std::string copy(text);
  SetWindowTextA(window, copy.c_str());
  // The caret after the text, where typing goes on.
  SendMessageA(window, EM_SETSEL, copy.size(), copy.size());
}

}  // namespace

void MainWindow::Register(HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &MainWindow::Proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(QV_IDI_ICON));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Shows only where the skin does not cover the client area.
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOWTEXT);
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
  SkinPart::Register(instance);
}

MainWindow::MainWindow(Parts parts) : parts_(std::move(parts)) {}

MainWindow::~MainWindow() {
  for (ListView& view : lists_)
    if (view.model) view.model->onChange = nullptr;
  if (hwnd_) {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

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
  const int pictures[8] = {QV_IDB_GETLIST, QV_IDB_START,  QV_IDB_REQUESTS_OFF, QV_IDB_OPTIONS,
                           QV_IDB_EXIT,    QV_IDB_SEND,   QV_IDB_STOP,         QV_IDB_REQUESTS_ON};
  for (int i = 0; i < 8; ++i) buttons_[static_cast<std::size_t>(i)] = gdi::LoadPicture(instance, pictures[i]);
  smallFont_ = gdi::MakeFont("Small Fonts", 6.75, true);
  boxFont_ = gdi::MakeFont("MS Sans Serif", 8.25, true);
  // Borderless, no title bar; made hidden, the splash places and shows it.
  hwnd_ = CreateWindowExA(WS_EX_APPWINDOW, kClass, "",
                          WS_POPUP | WS_CLIPCHILDREN, 0, 0, kMainOuterWidth,
                          kMainOuterHeight, nullptr, nullptr, instance, nullptr);
  if (!hwnd_) return;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  CreateControls();
}

void MainWindow::CreateControls() {
  HINSTANCE instance = parts_.instance;
  int id = 1;
  auto label = [&](SkinPart& part, RECT place, const char* caption, COLORREF colour) {
    SkinPartSpec desc;
    desc.place = place;
    desc.backdrop = skin_.get();
    desc.font = smallFont_.get();
    desc.textColor = colour;
    desc.caption = caption;
    part.Create(instance, hwnd_, id++, std::move(desc));
  };
  auto area = [&](SkinPart& part, const char* name, RECT place, void (Console::*handler)()) {
    SkinPartSpec desc;
    desc.name = name;
    desc.place = place;
    desc.backdrop = skin_.get();
    desc.onClick = [this, handler] { Fire(handler); };
    part.Create(instance, hwnd_, id++, std::move(desc));
  };
  auto picture = [&](SkinPart& part, const char* name, RECT place, int index, void (Console::*onClick)(),
                     void (Console::*onMouseDown)()) {
    SkinPartSpec desc;
    desc.name = name;
    desc.place = place;
    desc.picture = buttons_[static_cast<std::size_t>(index)].get();
    if (onClick) desc.onClick = [this, onClick] { Fire(onClick); };
    if (onMouseDown) desc.onMouseDown = [this, onMouseDown] { Fire(onMouseDown); };
    part.Create(instance, hwnd_, id++, std::move(desc));
  };

  // Windowed controls lie above the labels and pictures, which are drawn on
  // the skin itself.
  ServerState& state = parts_.state;
  struct ListSpec {
    ListBox* model;
    RECT place;
    SkinPart* counter;
    int background;
    void (Console::*dblClick)();
  };
  const ListSpec specs[4] = {
      {&state.List2, Place(8, 32, 169, 37), &label10_, COLOR_WINDOWFRAME, &Console::List2_dblClick},
      {&state.List4, Place(184, 32, 137, 37), &label2_, COLOR_WINDOWTEXT, &Console::List4_DblClick},
      {&state.List7, Place(8, 84, 169, 37), &label6_, COLOR_WINDOWTEXT, &Console::List7_DblClick},
      {&state.List5, Place(184, 84, 137, 37), &label4_, COLOR_MENUTEXT, &Console::List5_DblClick},
  };
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    const ListSpec& s = specs[i];
    ListView& view = lists_[i];
    view.model = s.model;
    view.counter = s.counter;
    view.background = DarkBackground(s.background);
    view.brush = gdi::Brush(CreateSolidBrush(view.background));
    view.dblClick = s.dblClick;
    view.hwnd = CreateWindowExA(0, "LISTBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | LBS_NOTIFY |
                                    LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                                s.place.left, s.place.top, s.place.right - s.place.left,
                                s.place.bottom - s.place.top, hwnd_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
    SendMessageA(view.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(smallFont_.get()), FALSE);
    view.model->onChange = [this, &view] { SyncList(view); };
    SyncList(view);
  }

  richText1Colours_.background = DarkBackground(COLOR_MENUTEXT);
  richText1Colours_.brush = gdi::Brush(CreateSolidBrush(richText1Colours_.background));
  chatColours_.background = DarkBackground(COLOR_WINDOWFRAME);
  chatColours_.brush = gdi::Brush(CreateSolidBrush(chatColours_.background));
  richText1_ = MakeEdit(Place(256, 127, 65, 19), ES_AUTOHSCROLL, richText1Proc_);
  chat_ = MakeEdit(Place(8, 147, 265, 19), ES_MULTILINE | ES_AUTOVSCROLL, chatProc_);

  label(label8_, Place(8, 16, 81, 17), "Requests  Pending:", GetSysColor(COLOR_BTNFACE));
  label(label10_, Place(160, 16, 17, 17), "0", kGrey);
  label(label1_, Place(184, 16, 73, 17), "Lists Pending:", kGrey);
  label(label2_, Place(304, 16, 17, 17), "0", GetSysColor(COLOR_INACTIVEBORDER));
  label(label5_, Place(8, 72, 81, 17), "Finds Pending:", kGrey);
  label(label6_, Place(160, 72, 17, 17), "0", kBlack);
  label(label3_, Place(184, 72, 41, 17), "Banned:", kBlack);
  label(label4_, Place(304, 72, 17, 17), "0", kGrey);

  picture(image3_, "Image3", Place(8, 125, 50, 19), 0, &Console::Image3_Click, nullptr);
  picture(image4_, "Image4", Place(59, 126, 34, 19), 1, &Console::Image4_Click, nullptr);
  picture(image5_, "Image5", Place(96, 126, 76, 19), 2, &Console::Image5_Click, nullptr);
  picture(image6_, "Image6", Place(170, 126, 51, 20), 3, &Console::Image6_Click, nullptr);
  picture(image7_, "Image7", Place(224, 126, 28, 19), 4, &Console::Image7_Click, nullptr);
  picture(image8_, "Image8", Place(280, 146, 37, 20), 5, &Console::Image8_Click, nullptr);
  // The overlays, parked right of the visible area until the console moves them.
  picture(image2_, "Image2", Place(kImage2Design.left, kImage2Design.top, 34, 19), 6, nullptr,
          &Console::Image2_MouseDown);
  picture(image1_, "Image1", Place(kImage1Design.left, kImage1Design.top, 76, 19), 7, &Console::Image1_Click,
          nullptr);

  // The bare click areas over the painted buttons come last and so lie lowest:
  // the list counter that one of them overlaps stays readable.
  area(label12_, "Label12", Place(273, 5, 18, 17), &Console::Label12_Click);
  area(label9_, "Label9", Place(292, 5, 19, 17), &Console::Label9_Click);
  area(label11_, "Label11", Place(312, 5, 18, 17), &Console::Label11_Click);
  // The counters now exist: show what the lists hold.
  for (ListView& view : lists_) SyncList(view);
}

HWND MainWindow::MakeEdit(const RECT& place, DWORD style, WNDPROC& oldProc) {
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | style,
                              place.left, place.top, place.right - place.left, place.bottom - place.top,
                              hwnd_, nullptr, parts_.instance, nullptr);
  if (!edit) return nullptr;
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(boxFont_.get()), FALSE);
  SetPropA(edit, kEditOwner, this);
  oldProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindow::EditProc)));
  return edit;
}

void MainWindow::Fire(void (Console::*handler)()) {
  if (console_) (console_->*handler)();
}

// --- Lists -----------------------------------------------------------------------------

void MainWindow::SyncList(ListView& view) {
  if (!view.hwnd || !IsWindow(view.hwnd)) return;
  const std::vector<std::string>& entries = view.model->Entries();
  if (entries != view.shown) {
    const bool appended = entries.size() > view.shown.size() &&
                          std::equal(view.shown.begin(), view.shown.end(), entries.begin());
    const LRESULT top = SendMessageA(view.hwnd, LB_GETTOPINDEX, 0, 0);
    SendMessageA(view.hwnd, WM_SETREDRAW, FALSE, 0);
    std::size_t from = view.shown.size();
    if (!appended) {
      SendMessageA(view.hwnd, LB_RESETCONTENT, 0, 0);
      from = 0;
    }
    for (std::size_t i = from; i < entries.size(); ++i)
      SendMessageA(view.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i].c_str()));
    if (!appended && top > 0) SendMessageA(view.hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    SendMessageA(view.hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view.hwnd, nullptr, TRUE);
    view.shown = entries;
  }
  const int selected = view.model->Selected();
  if (static_cast<int>(SendMessageA(view.hwnd, LB_GETCURSEL, 0, 0)) != selected)
    SendMessageA(view.hwnd, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  if (view.counter) view.counter->SetCaption(Counter(*view.model));
}

void MainWindow::OnListCommand(HWND list, int code) {
  for (ListView& view : lists_) {
    if (view.hwnd != list) continue;
    const int selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK) view.model->Select(selected);
    if (code == LBN_DBLCLK && view.dblClick) Fire(view.dblClick);
    return;
  }
}

// --- Window procedures -------------------------------------------------------------------

LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

LRESULT CALLBACK MainWindow::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<MainWindow*>(GetPropA(hwnd, kEditOwner));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return self->OnEditMessage(hwnd, msg, wParam, lParam);
}

LRESULT MainWindow::OnEditMessage(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool ban = edit == richText1_;
  WNDPROC old = ban ? richText1Proc_ : chatProc_;
  if (msg == WM_CHAR && console_) {
    const auto key = static_cast<unsigned char>(wParam);
    const bool take = ban ? console_->RichText1_KeyPress(key) : console_->Chat_KeyPress(key);
    if (!take) return 0;
    if (!IsWindow(edit)) return 0;
  }
  if (msg == WM_DESTROY) {
    // A command held back behind an announcement may still read the box after
    // the window has closed: keep what the operator typed.
    (ban ? banBoxLast_ : chatBoxLast_) = TextOf(edit);
  }
  if (msg == WM_NCDESTROY) {
    RemovePropA(edit, kEditOwner);
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    if (ban)
      richText1_ = nullptr;
    else
      chat_ = nullptr;
  }
  return CallWindowProcA(old, edit, msg, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CTLCOLORLISTBOX:
      for (const ListView& view : lists_) {
        if (reinterpret_cast<HWND>(lParam) != view.hwnd) continue;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kGrey);
        SetBkColor(dc, view.background);
        return reinterpret_cast<LRESULT>(view.brush.get());
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      const auto control = reinterpret_cast<HWND>(lParam);
      if (control != richText1_ && control != chat_) break;
      const Field& field = control == richText1_ ? richText1Colours_ : chatColours_;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kGrey);
      SetBkColor(dc, field.background);
      return reinterpret_cast<LRESULT>(field.brush.get());
    }
    case WM_COMMAND:
      if (lParam != 0) OnListCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    // Dragging: any button going down on the bare skin records the pointer;
    // moving with the left button alone moves the window one pixel for one.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      x0_ = GET_X_LPARAM(lParam);
      y0_ = GET_Y_LPARAM(lParam);
      SetCapture(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON) {
        const int dx = GET_X_LPARAM(lParam) - x0_;
        const int dy = GET_Y_LPARAM(lParam) - y0_;
        if (dx != 0 || dy != 0) {
          RECT r;
          GetWindowRect(hwnd, &r);
          SetWindowPos(hwnd, nullptr, r.left + dx, r.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The system ends the program soon after this returns.
      if (wParam && parts_.onSessionEnd) parts_.onSessionEnd();
      return 0;
    case WM_NCDESTROY: {
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      for (ListView& view : lists_) view.hwnd = nullptr;
      if (parts_.onClosed) parts_.onClosed();
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void MainWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  gdi::DrawBitmap(dc, skin_.get(), 0, 0, kSkinWidth, kSkinHeight);
  EndPaint(hwnd_, &ps);
  // Form_Paint: the title only while minimized, and the outer size forced.
  if (!IsIconic(hwnd_)) {
    if (GetWindowTextLengthA(hwnd_) > 0) SetWindowTextA(hwnd_, "");
    ForceOuterSize();
  }
}

void MainWindow::ForceOuterSize() {
  RECT r;
  GetWindowRect(hwnd_, &r);
  if (r.right - r.left != kMainOuterWidth || r.bottom - r.top != kMainOuterHeight)
    SetWindowPos(hwnd_, nullptr, 0, 0, kMainOuterWidth, kMainOuterHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- MainWindowPort ---------------------------------------------------------------------

PixelPoint MainWindow::OverlayPosition(Overlay overlay) {
  const POINT p = OverlayPart(overlay).Position();
  return {p.x, p.y};
}

void MainWindow::SetOverlayLeft(Overlay overlay, int left) {
  SkinPart& part = OverlayPart(overlay);
  part.MoveTo(left, part.Position().y);
}

void MainWindow::SetOverlayTop(Overlay overlay, int top) {
  SkinPart& part = OverlayPart(overlay);
  part.MoveTo(part.Position().x, top);
}

void MainWindow::ShowMessage(std::string_view text) {
  const std::string copy(text);
  MessageBoxA(hwnd_, copy.c_str(), phrases::kProgramName, MB_OK | MB_SETFOREGROUND | MB_TOPMOST);
}

std::string MainWindow::AskText(std::string_view prompt, std::string_view title,
                                std::string_view proposed) {
  return AskForText(parts_.instance, hwnd_, prompt, title, proposed).value_or(std::string());
}

MenuItem MainWindow::PopUpOptionsMenu() {
  if (!hwnd_) return MenuItem::None;
  const ServerState& state = parts_.state;
  HMENU menu = CreatePopupMenu();
  if (!menu) return MenuItem::None;
  AppendMenuA(menu, MF_STRING, kImOn, "IM's On");
  AppendMenuA(menu, MF_STRING, kImOff, "IM's Off");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | (state.newmailChecked ? MF_CHECKED : MF_UNCHECKED), kNewmail, "Newmail");
  AppendMenuA(menu, MF_STRING | (state.incomingChecked ? MF_CHECKED : MF_UNCHECKED), kIncoming, "Flashmail");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | (state.trigEnabled ? MF_ENABLED : MF_GRAYED), kTrig, "Trigger");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kAd, "Advertise");
  POINT at;
  GetCursorPos(&at);
  // The menu closes when the operator clicks elsewhere only if its owner is in front.
  SetForegroundWindow(hwnd_);
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, at.x, at.y, 0,
      hwnd_, nullptr));
  if (hwnd_) PostMessageA(hwnd_, WM_NULL, 0, 0);
  DestroyMenu(menu);
  switch (chosen) {
    case kImOn: return MenuItem::imon;
    case kImOff: return MenuItem::imoff;
    case kNewmail: return MenuItem::newmail;
    case kIncoming: return MenuItem::incoming;
    case kTrig: return state.trigEnabled ? MenuItem::trig : MenuItem::None;
    case kAd: return MenuItem::ad;
    default: return MenuItem::None;
  }
}


std::string MainWindow::BanBoxText() { return richText1_ ? TextOf(richText1_) : banBoxLast_; }
std::string MainWindow::ChatBoxText() { return chat_ ? TextOf(chat_) : chatBoxLast_; }

void MainWindow::SetBanBoxText(std::string_view text) {
  banBoxLast_ = text;
  SetTextOf(richText1_, text);
}

void MainWindow::SetChatBoxText(std::string_view text) {
  chatBoxLast_ = text;
  SetTextOf(chat_, text);
}

void MainWindow::Minimize() {
  if (hwnd_) ShowWindow(hwnd_, SW_MINIMIZE);
}

void MainWindow::SetTitle(std::string_view title) {
  if (!hwnd_) return;
  const std::string copy(title);
  SetWindowTextA(hwnd_, copy.c_str());
}

void MainWindow::Close() {
  if (closed_) return;
  closed_ = true;
  // Form_Unload: the console stores the setting and says goodbye.
  if (onUnload_) onUnload_();
  // The window is gone: its timers go with it.
  if (timer1_) timer1_->SetEnabled(false);
  if (timer2_) timer2_->SetEnabled(false);
  if (hwnd_) DestroyWindow(hwnd_);
}

void MainWindow::PlaceAndShow(int leftTwips, int topTwips) {
  if (closed_ || !hwnd_) return;
  const int x = static_cast<int>(std::lround(static_cast<double>(leftTwips) / gdi::TwipsPerPixelX()));
  const int y = static_cast<int>(std::lround(static_cast<double>(topTwips) / gdi::TwipsPerPixelY()));
  SetWindowPos(hwnd_, nullptr, x, y, kMainOuterWidth, kMainOuterHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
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
  if (t) t->SetEnabled(enabled && !closed_);
}

bool MainWindow::TimerEnabled(EngineTimer timer) {
  const GuardedTimer* t = timer == EngineTimer::Timer1 ? timer1_ : timer2_;
  return t && t->Enabled();
}

}  // namespace qv
