#include "platform/win32/console_stream.h"

#include <utility>

#include "platform/win32/text_convert.h"

namespace platform {

namespace {

// Large writes to a console are cut in pieces: very long WriteConsoleW
// calls fail on older systems.
constexpr std::size_t kConsoleChunk = 8192;

std::atomic<bool>* g_stop = nullptr;

}  // namespace

ConsoleStream ConsoleStream::Standard(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  return ConsoleStream(handle, nullptr, handle != nullptr && GetConsoleMode(handle, &mode));
}

std::optional<ConsoleStream> ConsoleStream::CreateFileAt(const std::string& path) {
  const HANDLE handle = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  return ConsoleStream(handle, UniqueHandle(handle), false);
}

bool ConsoleStream::Write(std::string_view utf8) {
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return false;
  if (is_console_) {
    const std::wstring wide = Utf8ToWide(utf8);
    for (std::size_t at = 0; at < wide.size(); at += kConsoleChunk) {
      const std::size_t length = std::min(kConsoleChunk, wide.size() - at);
      DWORD written = 0;
      if (!WriteConsoleW(handle_, wide.data() + at, static_cast<DWORD>(length), &written, nullptr)) {
        return false;
      }
    }
    return true;
  }
  while (!utf8.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle_, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) ||
        written == 0) {
      return false;
    }
    utf8.remove_prefix(written);
  }
  return true;
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;  // closing, logoff
  if (g_stop != nullptr) g_stop->store(true);
  return TRUE;
}

void StopOnConsoleInterrupt(std::atomic<bool>* stop) {
  g_stop = stop;
  // A process started in a new process group inherits Ctrl+C ignored;
  // taking it back lets the handler see it.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

}  // namespace platform
