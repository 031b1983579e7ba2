// RAII owners of the kernel handles, GDI objects and system-allocated
// buffers the Win32 layer and the windows hold: each closes or frees on
// whichever way its scope is left.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace platform {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
// A kernel object handle (file, token, process); never INVALID_HANDLE_VALUE.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct RegKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
// A registry key the holder opened; never a predefined one.
using UniqueRegKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegKeyCloser>;

struct GdiObjectDeleter {
  void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
// A GDI object (font, brush, bitmap) the holder made: `GdiObject<HFONT>`.
// It must not be selected into a DC, nor in use by a control, when it goes.
template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

struct FindCloser {
  void operator()(HANDLE search) const { FindClose(search); }
};
// A FindFirstFileW search; never INVALID_HANDLE_VALUE.
using UniqueFind = std::unique_ptr<void, FindCloser>;

struct ModuleFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
// A library the holder loaded. One whose functions stay bound for the life
// of the process is released, not freed.
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

struct WindowDestroyer {
  void operator()(HWND window) const { DestroyWindow(window); }
};
// A window the holder made and no object of the shell destroys.
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
// A DC the holder made (CreateCompatibleDC). Whatever was selected into it
// must be put back first.
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

// A window's DC (the screen's for no window), given back when the holder goes.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The DC of one WM_PAINT (BeginPaint), ended when the holder goes.
class PaintDc {
 public:
  explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintDc() { EndPaint(window_, &paint_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// An object selected into a DC; the one it replaced is selected again when
// the holder goes, before the object or the DC may go.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), replaced_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (replaced_) SelectObject(dc_, replaced_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ replaced_;
};

struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};
// Memory the system allocated with LocalAlloc for the caller.
template <class T>
using LocalMemory = std::unique_ptr<T, LocalFreer>;

}  // namespace platform
