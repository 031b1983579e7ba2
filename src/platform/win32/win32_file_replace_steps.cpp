#include "platform/win32/win32_file_replace_steps.h"

#include <algorithm>

#include "platform/win32/text_convert.h"

namespace platform {

bool Win32FileReplaceSteps::Create(const std::string& temporary) {
  HANDLE handle = CreateFileW(Utf8ToWide(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  file_.reset(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
  return file_ != nullptr;
}

bool Win32FileReplaceSteps::Write(const std::string& bytes) {
  if (!file_) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file_.get(), bytes.data() + done, chunk, &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

bool Win32FileReplaceSteps::Flush() { return file_ && FlushFileBuffers(file_.get()); }

bool Win32FileReplaceSteps::Move(const std::string& temporary, const std::string& path) {
  return MoveFileExW(Utf8ToWide(temporary).c_str(), Utf8ToWide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void Win32FileReplaceSteps::Remove(const std::string& temporary) {
  DeleteFileW(Utf8ToWide(temporary).c_str());
}

}  // namespace platform
