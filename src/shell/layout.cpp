/*
 * Turns twip rectangles into pixels at one DPI and places controls with them.
 */
#include "shell/layout.h"

#include "platform/win32/dpi.h"

namespace shell {

Layout::Layout() : dpi_(platform::SystemDpi()) {}

RECT Layout::Rect(const TwipRect& r) const {
  // At 120 DPI, left 100 and width 200 twips give left 8 and right 25.
  return RECT{Px(r.left), Px(r.top), Px(r.left + r.width), Px(r.top + r.height)};
}

void Layout::Place(HWND control, const TwipRect& r) const {
  const RECT rc = Rect(r);
  SetWindowPos(control, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace shell
