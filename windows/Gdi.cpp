/*
 * Helpers that wrap GDI calls, handing created objects back as owning handles. Font sizes and
 * twips follow the screen's resolution, asked anew at each call, with 96 dpi as the fallback.
 */
#include "windows/Gdi.h"

#include <cmath>

namespace qv::gdi {

namespace {

int ScreenDpi(int index) {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, index) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

Font MakeFont(const char* face, double points, bool raster) {
  LOGFONTA lf{};
  // A negative height asks for character height, not cell height: 6.75 points at 96 dpi gives -9.
  lf.lfHeight = -static_cast<LONG>(std::lround(points * ScreenDpi(LOGPIXELSY) / 72.0));
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  if (raster) lf.lfOutPrecision = OUT_RASTER_PRECIS;
  lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
  return Font(CreateFontIndirectA(&lf));
}

Bitmap LoadPicture(HINSTANCE instance, int id) {
  return Bitmap(static_cast<HBITMAP>(
      LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sourceX,
                int sourceY) {
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, width, height, memory, sourceX, sourceY, SRCCOPY);
  // The old bitmap goes back first, since a bitmap cannot be deleted by its owner while it is
  // selected into a device context.
  SelectObject(memory, old);
  DeleteDC(memory);
}

COLORREF DarkBackground(int index) {
  const COLORREF c = GetSysColor(index);
  // The weights add up to 1000, so the result stays within 0 to 255. A mid grey of 128 exceeds
  // 0x60 (96) and turns black.
  const int luminance = (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
  return luminance > 0x60 ? RGB(0, 0, 0) : c;
}

LRESULT TextColours::Apply(WPARAM dc) const {
  const auto context = reinterpret_cast<HDC>(dc);
  SetTextColor(context, kLightGrey);
  SetBkColor(context, background_);
  // The brush still belongs to this object, which must therefore outlive the control's painting.
  return reinterpret_cast<LRESULT>(brush_.get());
}

// An inch has 1440 twips: 15 per pixel at 96 dpi, 12 at 120 dpi. The division drops any fraction.
int TwipsPerPixelX() { return 1440 / ScreenDpi(LOGPIXELSX); }
int TwipsPerPixelY() { return 1440 / ScreenDpi(LOGPIXELSY); }

POINT CentredOnScreen(int width, int height) {
  return {(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
}

}  // namespace qv::gdi
