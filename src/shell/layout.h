// Window geometry is designed in twips (1/1440 inch); the screen counts
// pixels. px = twips * dpi / 1440, so the window keeps its proportions at
// any DPI: 15 twips are one pixel at 96 DPI (100 %), 1.25 at 120, 1.5 at
// 144 and 2 at 192.
#pragma once

#include <windows.h>

namespace shell {

struct TwipRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class Layout {
 public:
  // At the system's DPI, until the window that uses it knows its own.
  Layout();
  explicit Layout(int dpi) : dpi_(dpi) {}

  int dpi() const { return dpi_; }
  // Rounded to the nearest pixel.
  int Px(int twips) const { return MulDiv(twips, dpi_, 1440); }
  int Twips(int px) const { return MulDiv(px, 1440, dpi_); }
  // Left and top rounded, and each edge where its own twips fall: controls
  // that meet in the design meet on the screen.
  RECT Rect(const TwipRect& r) const;
  // Places `control` at `r` in its parent's client area.
  void Place(HWND control, const TwipRect& r) const;

 private:
  int dpi_;
};

}  // namespace shell
