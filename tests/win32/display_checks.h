// What the tests of the windows on other displays share: the colour schemes
// the windows are shown through their seam, the colours a label is drawn
// in, and a move to a monitor of another DPI as Windows makes it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/dpi.h"
#include "platform/win32/handle_owners.h"
#include "shell/colour_scheme.h"

namespace display_test {

constexpr shell::ColourScheme kHouse{false, RGB(255, 255, 255), RGB(0, 0, 0), RGB(109, 109, 109),
                                     RGB(0, 102, 204)};
// A dark theme without High Contrast: the house look keeps its own ink.
constexpr shell::ColourScheme kDarkTheme{false, RGB(32, 32, 32), RGB(255, 255, 255),
                                         RGB(160, 160, 160), RGB(153, 235, 255)};
constexpr shell::ColourScheme kHighContrastBlack{true, RGB(0, 0, 0), RGB(255, 255, 255),
                                                 RGB(63, 242, 63), RGB(255, 255, 0)};
constexpr shell::ColourScheme kHighContrastWhite{true, RGB(255, 255, 255), RGB(0, 0, 0),
                                                 RGB(96, 0, 0), RGB(0, 0, 159)};

// What the seam answers; the tests set it before a window reads it.
inline shell::ColourScheme answered_scheme = kHouse;
inline shell::ColourScheme Answer() { return answered_scheme; }

// Puts the system's answer back, whatever a test left.
class SchemeSeam {
 public:
  explicit SchemeSeam(const shell::ColourScheme& scheme) {
    answered_scheme = scheme;
    shell::SetColourSchemeQuery(&Answer);
  }
  ~SchemeSeam() { shell::SetColourSchemeQuery(nullptr); }
  SchemeSeam(const SchemeSeam&) = delete;
  SchemeSeam& operator=(const SchemeSeam&) = delete;
  void Set(const shell::ColourScheme& scheme) { answered_scheme = scheme; }
};

inline int Luminance(COLORREF c) {
  return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}
// Text that a reader tells from what lies behind it.
inline bool Readable(COLORREF text, COLORREF behind) {
  return std::abs(Luminance(text) - Luminance(behind)) >= 100;
}

// A bitmap of `width` x `height` selected into a memory DC.
class Canvas {
 public:
  Canvas(int width, int height) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_.reset(CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_.get());
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  platform::GdiObject<HBITMAP> bitmap_;
  HGDIOBJ old_ = nullptr;
};

// The colours a label is drawn in as its window answers WM_CTLCOLORSTATIC:
// its text, and what its background brush paints under its middle.
struct Ink {
  COLORREF text;
  COLORREF behind;
};

inline Ink InkOf(HWND label) {
  RECT r{};
  GetClientRect(label, &r);
  Canvas canvas(r.right, r.bottom);
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas.dc()),
      reinterpret_cast<LPARAM>(label)));
  const COLORREF text = GetTextColor(canvas.dc());
  FillRect(canvas.dc(), &r, brush);
  return {text, GetPixel(canvas.dc(), r.right / 2, r.bottom / 2)};
}

// A control's rectangle in its parent's client coordinates.
inline RECT PlaceIn(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

inline LONG FontHeight(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

inline bool Equal(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Moves `window` to a monitor of `dpi` as Windows does: it asks for the
// size there, then brings the DPI with that size at `left`, `top`.
inline RECT MoveToDpi(HWND window, int dpi, int left = 40, int top = 30) {
  SIZE size{};
  EXPECT_TRUE(SendMessageW(window, platform::kWmGetDpiScaledSize, dpi, reinterpret_cast<LPARAM>(&size)));
  RECT suggested{left, top, left + size.cx, top + size.cy};
  SendMessageW(window, platform::kWmDpiChanged, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
  return suggested;
}

}  // namespace display_test
