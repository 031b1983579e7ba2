// A window's background picture, painted into a bitmap of the client area.
// Controls that sit on it take their part of the same picture as their
// background, so they look transparent over bands and gradients. Made
// again whenever the window's size, DPI or colours change.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/win32/handle_owners.h"

namespace shell {

class Background {
 public:
  // Paints `window`'s client area with `paint` into the picture, which
  // replaces the one made before.
  void Make(HWND window, const std::function<void(HDC, const RECT&)>& paint);
  // Fills the whole client area of the window the picture was made for.
  void Erase(HWND window, HDC dc) const;
  // The picture's brush, aligned in `dc` to where `control` sits on `window`.
  HBRUSH For(HWND window, HDC dc, HWND control) const;

 private:
  platform::GdiObject<HBITMAP> bitmap_;
  platform::GdiObject<HBRUSH> brush_;
};

}  // namespace shell
