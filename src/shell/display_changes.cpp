#include "shell/display_changes.h"

#include <algorithm>

#include "platform/win32/window_icon.h"
#include "platform/win32/dpi.h"

namespace shell {

namespace {

// The DPI a window is being brought to while it takes its new rectangle;
// 0 otherwise. Its size limits are those of that DPI's design already.
thread_local int dpi_coming = 0;

void RepaintAll(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

// The window draws itself anew; the list views, their headers and the
// status bar keep colours of their own, which they make again when told.
void FollowColours(HWND window, DisplayFollower& follower) {
  follower.Recolour();
  EnumChildWindows(
      window,
      [](HWND child, LPARAM) {
        SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
        return TRUE;
      },
      0);
  RepaintAll(window);
}

}  // namespace

bool HandleDisplayChange(HWND window, DisplayFollower& follower, UINT msg, WPARAM wparam,
                         LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_GETMINMAXINFO: {
      // The design's size even on a screen smaller than it: the window is
      // then partly off the screen, as it is placed.
      auto& limits = *reinterpret_cast<MINMAXINFO*>(lparam);
      const SIZE size = follower.DesignedSize(dpi_coming ? dpi_coming : follower.Dpi());
      limits.ptMaxTrackSize.x = std::max<LONG>(limits.ptMaxTrackSize.x, size.cx);
      limits.ptMaxTrackSize.y = std::max<LONG>(limits.ptMaxTrackSize.y, size.cy);
      return true;
    }
    case platform::kWmGetDpiScaledSize:
      *reinterpret_cast<SIZE*>(lparam) = follower.DesignedSize(static_cast<int>(wparam));
      result = TRUE;
      return true;
    case platform::kWmDpiChanged: {
      const int dpi = HIWORD(wparam);
      if (dpi <= 0) return true;
      const auto& suggested = *reinterpret_cast<const RECT*>(lparam);
      dpi_coming = dpi;
      SetWindowPos(window, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      dpi_coming = 0;
      follower.LayOut(dpi);
      // The icons at the sizes of the new DPI.
      platform::SetWindowIcon(window, L"AAA", true);
      RepaintAll(window);
      return true;
    }
    case WM_SYSCOLORCHANGE:
      FollowColours(window, follower);
      return true;
    case WM_SETTINGCHANGE:
      // High Contrast turned on or off; other settings leave the look alone.
      if (CurrentColourScheme() != follower.Scheme()) FollowColours(window, follower);
      return false;
    default:
      return false;
  }
}

}  // namespace shell
