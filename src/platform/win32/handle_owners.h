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

struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};
// Memory the system allocated with LocalAlloc for the caller.
template <class T>
using LocalMemory = std::unique_ptr<T, LocalFreer>;

}  // namespace platform
