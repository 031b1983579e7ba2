#include "shell/background.h"

#include <utility>

namespace shell {

void Background::Make(HWND window, const std::function<void(HDC, const RECT&)>& paint) {
  RECT client{};
  GetClientRect(window, &client);
  platform::GdiObject<HBITMAP> bitmap;
  {
    const platform::WindowDc screen(window);
    bitmap.reset(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    const platform::MemoryDc memory(CreateCompatibleDC(screen.get()));
    const platform::SelectedObject selected(memory.get(), bitmap.get());
    paint(memory.get(), client);
  }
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
