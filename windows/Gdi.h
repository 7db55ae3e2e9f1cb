#pragma once
// Small helpers for the system's own windows: owned GDI objects, fonts in
// points, pictures from the program's resources, a bitmap drawn into a
// device context, and the colours of text over the skins.

#include <windows.h>

#include <string>

namespace qv::gdi {

// A GDI object (font, bitmap, brush) deleted when it goes out of scope.
template <typename Handle>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { Reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  Handle get() const { return handle_; }
  void Reset() {
    if (handle_) DeleteObject(handle_);
    handle_ = nullptr;
  }

 private:
  Handle handle_ = nullptr;
};

using Font = Owned<HFONT>;
using Bitmap = Owned<HBITMAP>;
using Brush = Owned<HBRUSH>;

// The text colour of the skinned windows' captions, lists and fields.
inline constexpr COLORREF kLightGrey = RGB(0xC0, 0xC0, 0xC0);

// The system colour `index` as the background of light grey text; black where
// the colour scheme makes it so light that the text could not be read (Wine's
// window frame colour is a mid grey, where the standard scheme has black).
COLORREF DarkBackground(int index);

// A control's colours, light grey text on a solid background, as its parent
// gives them when the control asks (WM_CTLCOLORLISTBOX, WM_CTLCOLOREDIT,
// WM_CTLCOLORSTATIC).
class TextColours {
 public:
  TextColours() = default;
  explicit TextColours(COLORREF background)
      : background_(background), brush_(CreateSolidBrush(background)) {}
  // Sets the colours on the device context `dc` (the message's wParam) and
  // gives what the parent returns: the background's brush.
  LRESULT Apply(WPARAM dc) const;

 private:
  COLORREF background_ = 0;
  Brush brush_;
};

// A regular (weight 400) font of `points` at the screen's resolution; with
// `raster`, the face's bitmap version where the system has one.
Font MakeFont(const char* face, double points, bool raster = false);
// A picture of the program's resources (BITMAP), as a DIB section.
Bitmap LoadPicture(HINSTANCE instance, int id);
// Draws `bitmap` with its top left corner at (x, y) of `dc`; `sourceX`,
// `sourceY` pick the part of it that lands there.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sourceX = 0,
                int sourceY = 0);
// The system's twips per screen pixel (15 at the standard resolution).
int TwipsPerPixelX();
int TwipsPerPixelY();
// Places a window of `width` x `height` pixels in the middle of the screen.
POINT CentredOnScreen(int width, int height);

}  // namespace qv::gdi
