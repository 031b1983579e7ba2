#include "shell/background.h"

#include <utility>

namespace shell {

void Background::Make(HWND window, const std::function<void(HDC, const RECT&)>& paint) {
  RECT client{};
  GetClientRect(window, &client);
  HDC screen = GetDC(window);
  platform::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, client.right, client.bottom));
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap.get());
  paint(memory, client);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  // The old brush goes after the new one is in place; a control paints with
  // whichever brush its parent hands it at that moment.
  brush_.reset(CreatePatternBrush(bitmap.get()));
  bitmap_ = std::move(bitmap);
}

void Background::Erase(HWND window, HDC dc) const {
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, brush_.get());
}

HBRUSH Background::For(HWND window, HDC dc, HWND control) const {
  POINT origin{0, 0};
  MapWindowPoints(control, window, &origin, 1);
  SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
  return brush_.get();
}

}  // namespace shell
