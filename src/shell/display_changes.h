// What every window does when its display changes: at another DPI (moved
// to another monitor, or the user's scale changed) it takes the rectangle
// Windows suggests and lays itself out again from its design; when the
// system colours or High Contrast change it draws itself anew in them. A
// window implements DisplayFollower and lets HandleDisplayChange answer
// the messages of those changes first.
#pragma once

#include <windows.h>

#include "shell/colour_scheme.h"

namespace shell {

class DisplayFollower {
 public:
  // The DPI the window is laid out at now.
  virtual int Dpi() const = 0;
  // The outer size its design needs at `dpi`.
  virtual SIZE DesignedSize(int dpi) const = 0;
  // Lays the window's controls out at `dpi` (the window has its new size).
  virtual void LayOut(int dpi) = 0;
  // The scheme the window draws in now.
  virtual const ColourScheme& Scheme() const = 0;
  // Makes the window's brushes and pictures again in the scheme now.
  virtual void Recolour() = 0;

 protected:
  ~DisplayFollower() = default;
};

// Answers WM_GETMINMAXINFO, WM_GETDPISCALEDSIZE, WM_DPICHANGED,
// WM_SYSCOLORCHANGE and WM_SETTINGCHANGE for `window`. True when the
// message is answered, its result in `result`; a setting change goes on to
// the window's default handling as well.
bool HandleDisplayChange(HWND window, DisplayFollower& follower, UINT msg, WPARAM wparam,
                         LPARAM lparam, LRESULT& result);

}  // namespace shell
