/*
 * Runs one child control that draws itself and turns raw mouse messages into the two callbacks of
 * its description. Create stores the description and ties the object to its window through
 * GWLP_USERDATA; from then on Proc finds the object there and OnMessage does the work. Paint reads
 * the same description that SetCaption and MoveTo change. The object must outlive its window,
 * since the window keeps a plain pointer to it.
 */
#include "windows/SkinPart.h"

#include <windowsx.h>

#include <utility>

#include "windows/Gdi.h"

namespace qv {

namespace {

constexpr char kClass[] = "QuorvaneSkinPart";

}  // namespace

void SkinPart::Register(HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &SkinPart::Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
}

void SkinPart::Create(HINSTANCE instance, HWND parent, int id, SkinPartDesc desc) {
  desc_ = std::move(desc);
  const RECT& r = desc_.place;
  const std::string& text = desc_.caption.empty() ? desc_.name : desc_.caption;
  hwnd_ = CreateWindowExA(0, kClass, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                          r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  // Messages sent during creation find no object yet and get the default handling in Proc.
  if (hwnd_) SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void SkinPart::SetCaption(std::string caption) {
  if (caption == desc_.caption) return;
  desc_.caption = std::move(caption);
  if (!hwnd_) return;
  SetWindowTextA(hwnd_, desc_.caption.c_str());
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void SkinPart::MoveTo(int left, int top) {
  const int width = desc_.place.right - desc_.place.left;
  const int height = desc_.place.bottom - desc_.place.top;
  // The size stays: {10, 20, 60, 40} moved to (100, 5) becomes {100, 5, 150, 25}. Paint takes its
  // offset into the backdrop from here, so this must follow the window.
  desc_.place = {left, top, left + width, top + height};
  if (hwnd_) SetWindowPos(hwnd_, HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CALLBACK SkinPart::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<SkinPart*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

LRESULT SkinPart::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole control
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (msg == WM_LBUTTONDOWN) {
        pressed_ = true;
        // With the capture held, the release arrives here even when the mouse has left the
        // control.
        SetCapture(hwnd);
      }
      if (desc_.onMouseDown) desc_.onMouseDown();
      return 0;
    case WM_LBUTTONUP: {
      // Read before the capture goes: ReleaseCapture sends WM_CAPTURECHANGED, which clears
      // pressed_.
      const bool wasPressed = pressed_;
      pressed_ = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (!wasPressed || !desc_.onClick) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      // Signed coordinates, as a captured release left of or above the control is negative. The
      // right and bottom edges lie outside: at width 50, x = 49 clicks and x = 50 does not.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // A click completes where it began; the handler may close the window.
      if (PtInRect(&client, at)) desc_.onClick();
      return 0;
    }
    // Losing the capture midway cancels the press, so a later release is no click.
    case WM_CAPTURECHANGED:
      pressed_ = false;
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void SkinPart::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client;
  GetClientRect(hwnd_, &client);
  if (desc_.picture) {
    gdi::DrawBitmap(dc, desc_.picture, 0, 0, client.right, client.bottom);
  } else {
    // Transparent: the skin beneath, then the caption over it.
    gdi::DrawBitmap(dc, desc_.backdrop, 0, 0, client.right, client.bottom, desc_.place.left,
                    desc_.place.top);
    if (!desc_.caption.empty()) {
      HGDIOBJ old = desc_.font ? SelectObject(dc, desc_.font) : nullptr;
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, desc_.textColor);
      DrawTextA(dc, desc_.caption.c_str(), static_cast<int>(desc_.caption.size()), &client,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      // The description's font must not stay selected when EndPaint gives the context back.
      if (old) SelectObject(dc, old);
    }
  }
  EndPaint(hwnd_, &ps);
}

}  // namespace qv
