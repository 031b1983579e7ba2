/*
 * Answers DPI questions through user32's per-DPI functions, each looked up once into a
 * function-local static, or, where the system lacks them, through the older calls scaled from
 * SystemDpi.
 */
#include "platform/win32/dpi.h"

#include "platform/win32/handle_owners.h"

namespace platform {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

// user32 is loaded in every process with a window: no LoadLibrary needed.
template <class Fn>
Fn User32Function(const char* name) {
  // A missing module or export yields nullptr, which every caller checks before calling.
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

}  // namespace

int SystemDpi() {
  const WindowDc screen(nullptr);
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : kDefaultDpi;
}

int WindowDpi(HWND window) {
  static const auto get_dpi = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  // A null window or a zero answer gives way to the system DPI.
  const int dpi = get_dpi && window ? static_cast<int>(get_dpi(window)) : 0;
  return dpi > 0 ? dpi : SystemDpi();
}

SIZE OuterSize(int client_width, int client_height, DWORD style, DWORD ex_style, int dpi) {
  static const auto adjust =
      User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  RECT outer{0, 0, client_width, client_height};
  if (!adjust || !adjust(&outer, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    // Frames measured at the system's DPI, as the older systems draw them.
    outer = RECT{0, 0, client_width, client_height};
    AdjustWindowRectEx(&outer, style, FALSE, ex_style);
  }
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

int SystemMetric(int index, int dpi) {
  static const auto metric = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  if (metric) return metric(index, static_cast<UINT>(dpi));
  // For example, a metric of 20 at system DPI 96, asked at 144, becomes MulDiv(20, 144, 96) = 30.
  return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

}  // namespace platform
