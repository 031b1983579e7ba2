// RAII owners of the kernel handles and system-allocated buffers the Win32
// layer holds: each closes or frees on whichever way its scope is left.
#pragma once

#include <windows.h>

#include <memory>

namespace platform {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
// A kernel object handle (file, token, process); never INVALID_HANDLE_VALUE.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};
// Memory the system allocated with LocalAlloc for the caller.
template <class T>
using LocalMemory = std::unique_ptr<T, LocalFreer>;

}  // namespace platform
