// Where a console program writes: a console (wide text, so that every
// letter shows whatever the console's code page) or a file or pipe (UTF-8
// bytes as they are).
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/handle_owners.h"

namespace platform {

class ConsoleStream {
 public:
  // Standard output or standard error (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE),
  // which the process does not own.
  static ConsoleStream Standard(DWORD which);
  // A new file at `path` (replacing one that is there); nothing when it
  // cannot be made.
  static std::optional<ConsoleStream> CreateFileAt(const std::string& path);

  bool is_console() const { return is_console_; }
  // False when not everything could be written.
  bool Write(std::string_view utf8);

 private:
  ConsoleStream(HANDLE handle, UniqueHandle owned, bool is_console)
      : handle_(handle), owned_(std::move(owned)), is_console_(is_console) {}

  HANDLE handle_;
  UniqueHandle owned_;  // a file made here; empty for a standard handle
  bool is_console_;
};

// Ctrl+C and Ctrl+Break set `*stop` instead of ending the process, so that
// the work in progress ends cleanly. One flag per process.
void StopOnConsoleInterrupt(std::atomic<bool>* stop);
// What the handler does with one console event: TRUE when it was taken.
BOOL WINAPI OnConsoleControl(DWORD event);

}  // namespace platform
