#include "platform/win32/win32_file_replace_steps.h"

#include <algorithm>

#include "platform/win32/unlinked_files.h"

namespace platform {

namespace {

// True when `path` names nothing, or a file that is no link: what a move
// may put a file in the place of.
bool MayReplace(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  const UniqueHandle target(handle);
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileInformationByHandle(handle, &information) &&
         !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(handle);
}

}  // namespace

bool Win32FileReplaceSteps::OpenFolder(const std::string& folder) {
  folder_ = OpenRealFolder(WideFilePath(folder));
  return folder_ != nullptr;
}

bool Win32FileReplaceSteps::Create(const std::string& temporary) {
  file_ = CreateNewUnlinked(WideFilePath(temporary));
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

// The folder is held, so it stays the one checked; a link put in the file's
// place after the check is itself replaced by the move, which never follows it.
bool Win32FileReplaceSteps::Move(const std::string& temporary, const std::string& path) {
  const std::wstring target = WideFilePath(path);
  return MayReplace(target) && MoveFileExW(WideFilePath(temporary).c_str(), target.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void Win32FileReplaceSteps::Remove(const std::string& temporary) {
  DeleteUnlessLink(WideFilePath(temporary));
}

}  // namespace platform
