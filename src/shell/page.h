// A page of the main window (picTab): a borderless panel in the window's
// colour laid over the problem list, holding its own controls and a
// picture. What its controls report (clicks, notifications, colour and
// drawing requests) goes on to the main window, which handles the whole
// window in one place.
#pragma once

#include <windows.h>

#include "platform/win32/handle_owners.h"
#include "shell/base_window.h"
#include "shell/colour_scheme.h"

namespace shell {

class Page : public BaseWindow<Page> {
 public:
  Page() = default;

  // Creates the page hidden at `place` (pixels) in `parent`.
  bool Create(HWND parent, int id, const RECT& place);
  // Draws the page in `scheme`'s colours with its picture at `picture`
  // (pixels, in the page): again after each change of DPI or colours.
  void SetLook(const RECT& picture, const ColourScheme& scheme);
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);

 private:
  void Paint(HDC dc);

  RECT picture_{};
  Palette palette_ = PaletteFor(ColourScheme{});
  platform::GdiObject<HBITMAP> emblem_;
};

}  // namespace shell
