// The DPI a window is drawn at. The programs are per-monitor DPI aware: a
// window takes the DPI of the monitor it is on and is told when that
// changes (WM_DPICHANGED). The functions that answer per window exist from
// Windows 10 1607 on; they are looked up at run time, so that the programs
// still start without them and fall back on the system's DPI.
#pragma once

#include <windows.h>

namespace platform {

inline constexpr int kDefaultDpi = 96;  // 100 %

// The messages of a DPI change (Windows 8.1 and 10 1703), which the headers
// show only to programs that require those versions. WM_GETDPISCALEDSIZE
// asks for the outer size at the new DPI (wparam) into a SIZE (lparam);
// WM_DPICHANGED then brings the new DPI (HIWORD of wparam) and the
// rectangle the window should take (lparam).
inline constexpr UINT kWmDpiChanged = 0x02E0;
inline constexpr UINT kWmGetDpiScaledSize = 0x02E4;

// The DPI of the screen as the process sees it (LOGPIXELSY), 96 if unknown.
int SystemDpi();
// GetDpiForWindow, or the system's DPI where that is missing.
int WindowDpi(HWND window);

// The outer size of a window with `style` and `ex_style` whose client area
// is `client_width` x `client_height` pixels, at `dpi` (frame and caption
// sized for that DPI).
SIZE OuterSize(int client_width, int client_height, DWORD style, DWORD ex_style, int dpi);
// GetSystemMetricsForDpi, or the system's metric scaled to `dpi`.
int SystemMetric(int index, int dpi);

}  // namespace platform
