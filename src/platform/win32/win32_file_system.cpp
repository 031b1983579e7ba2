#include "platform/win32/win32_file_system.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>

#include "platform/win32/handle_owners.h"
#include "platform/win32/long_path.h"
#include "platform/win32/win32_file_replace_steps.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/unlinked_files.h"

namespace platform {
namespace {

// Seconds between 1601-01-01 (FILETIME's start) and 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600;

using FileHandle = UniqueHandle;

FileHandle OpenFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
  HANDLE handle = CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// The failures that mean the path names nothing. A name the system calls
// too long or invalid (ERROR_FILENAME_EXCED_RANGE, ERROR_INVALID_NAME,
// ERROR_BAD_PATHNAME) is not among them: a path is asked in its long form,
// so such an answer comes from a limit of the volume or of its file system
// (a share, a FAT stick), and what the path names is then not known. The
// file check does not ask about texts that no file system can have a name
// by.
bool IsNotFound(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:       // 2
    case ERROR_PATH_NOT_FOUND:       // 3
    case ERROR_INVALID_DRIVE:        // 15
      return true;
    default:
      return false;
  }
}

// No "insert a disk" box while the file system is asked: a drive without
// its medium answers "not ready" instead.
class QuietCriticalErrors {
 public:
  QuietCriticalErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_); }
  ~QuietCriticalErrors() { SetThreadErrorMode(previous_, nullptr); }
  QuietCriticalErrors(const QuietCriticalErrors&) = delete;
  QuietCriticalErrors& operator=(const QuietCriticalErrors&) = delete;

 private:
  DWORD previous_ = 0;
};

// Whether the drive at `root` answers: it has a medium, its volume mounts,
// its server can be reached (a drive without its medium says "not ready").
// The free space is the cheapest question every volume answers: no label is
// read.
bool VolumeAnswers(const wchar_t* root) {
  return GetDiskFreeSpaceExW(root, nullptr, nullptr, nullptr) != FALSE;
}

int DriveTypeOf(UINT type) {
  switch (type) {
    case DRIVE_REMOVABLE: return kDriveRemovable;
    case DRIVE_FIXED: return kDriveFixed;
    case DRIVE_REMOTE: return kDriveNetwork;
    case DRIVE_CDROM: return kDriveCdRom;
    case DRIVE_RAMDISK: return kDriveRamDisk;
    default: return kDriveUnknown;  // unknown, or no root folder
  }
}

std::int64_t UnixSeconds(const FILETIME& time) {
  ULARGE_INTEGER ticks;
  ticks.LowPart = time.dwLowDateTime;
  ticks.HighPart = time.dwHighDateTime;
  return static_cast<std::int64_t>(ticks.QuadPart / 10000000) - kEpochDifference;
}

}  // namespace

const wchar_t* Win32FileSystem::Wide(const std::string& path) {
  if (path.find('\0') != std::string::npos) return nullptr;
  Utf8ToWide(path, &wide_);
  UseLongFormWhenLong(&wide_);
  return wide_.c_str();
}

bool Win32FileSystem::FileExists(const std::string& path) {
  const QuietCriticalErrors quiet;
  const wchar_t* wide = Wide(path);
  if (!wide) return false;
  DWORD attributes = GetFileAttributesW(wide);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FolderState Win32FileSystem::QueryFolder(const std::string& path) {
  const QuietCriticalErrors quiet;
  const wchar_t* wide = Wide(path);
  if (!wide || path.empty()) return FolderState::kNotFound;
  DWORD attributes = GetFileAttributesW(wide);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FolderState::kExists : FolderState::kNotFound;
  }
  // What cannot be examined (access denied, device not ready, ...) is not
  // known to be missing.
  return IsNotFound(GetLastError()) ? FolderState::kNotFound : FolderState::kUnknown;
}

PathKind Win32FileSystem::QueryPath(const std::string& path) {
  const QuietCriticalErrors quiet;
  const wchar_t* wide = Wide(path);
  if (!wide || path.empty()) return PathKind::kNothing;
  const DWORD attributes = GetFileAttributesW(wide);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kFolder : PathKind::kFile;
  }
  return IsNotFound(GetLastError()) ? PathKind::kNothing : PathKind::kUnknown;
}

// The drives of this process's logon session: an elevated program does not
// see the mapped or subst drives of the user's own session.
std::vector<Drive> Win32FileSystem::Drives() {
  const QuietCriticalErrors quiet;
  std::vector<Drive> drives;
  const DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(mask & (1u << i))) continue;
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
    Drive drive{static_cast<char>('A' + i), DriveTypeOf(GetDriveTypeW(root))};
    drive.ready = drive.type != kDriveUnknown && VolumeAnswers(root);
    drives.push_back(drive);
  }
  return drives;
}

std::string Win32FileSystem::WindowsFolder() {
  wchar_t buffer[MAX_PATH];
  UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return "";
  return WideToUtf8(std::wstring_view(buffer, length));
}

std::string Win32FileSystem::SpecialFolderPath(int csidl) {
  wchar_t buffer[MAX_PATH];
  if (SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buffer) !=
      S_OK) {
    return "";
  }
  return WideToUtf8(buffer);
}

std::vector<FileEntry> Win32FileSystem::ListFolder(const std::string& path) {
  std::vector<FileEntry> entries;
  std::wstring pattern = Utf8ToWide(path);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  UseLongFormWhenLong(&pattern);
  WIN32_FIND_DATAW found;
  HANDLE first = FindFirstFileW(pattern.c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) return entries;
  const UniqueFind search(first);
  do {
    const std::wstring_view name(found.cFileName);
    if (name == L"." || name == L"..") continue;
    FileEntry entry;
    entry.name = WideToUtf8(name);
    entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    entry.modified = UnixSeconds(found.ftLastWriteTime);
    entry.is_folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entries.push_back(std::move(entry));
  } while (FindNextFileW(first, &found));
  return entries;
}

bool Win32FileSystem::ReadFile(const std::string& path, std::string* bytes) {
  const wchar_t* wide = Wide(path);
  if (!wide) return false;
  FileHandle file = OpenFile(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  LARGE_INTEGER size;
  if (!file || !GetFileSizeEx(file.get(), &size)) return false;
  std::string read(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < read.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(read.size() - done, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(file.get(), read.data() + done, chunk, &got, nullptr)) return false;
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  read.resize(done);
  *bytes = std::move(read);
  return true;
}

Win32FileSystem::Win32FileSystem()
    : Win32FileSystem(std::make_unique<Win32FileReplaceSteps>()) {}

Win32FileSystem::Win32FileSystem(std::unique_ptr<FileReplaceSteps> replace_steps)
    : replace_steps_(std::move(replace_steps)) {}

Win32FileSystem::~Win32FileSystem() = default;

bool Win32FileSystem::ReplaceFileWith(const std::string& path, const std::string& bytes) {
  if (!Wide(path)) return false;
  return ReplaceFileInSteps(*replace_steps_, path, bytes);
}

bool Win32FileSystem::ReplaceFileFrom(const std::string& path, const ByteSource& source) {
  if (!Wide(path)) return false;
  return ReplaceFileInSteps(*replace_steps_, path, source);
}

bool Win32FileSystem::ReadTextFile(const std::string& path, std::string* utf8) {
  std::string ansi;
  if (!ReadFile(path, &ansi)) return false;
  *utf8 = AnsiToUtf8(ansi);
  return true;
}

bool Win32FileSystem::ReplaceTextFile(const std::string& path, const std::string& utf8) {
  return ReplaceFileWith(path, Utf8ToAnsi(utf8));
}

bool Win32FileSystem::CreateFolder(const std::string& path) {
  const wchar_t* wide = Wide(path);
  if (!wide) return false;
  if (CreateDirectoryW(wide, nullptr)) return true;
  return GetLastError() == ERROR_ALREADY_EXISTS && QueryFolder(path) == FolderState::kExists;
}

NewFile Win32FileSystem::CreateNewFile(const std::string& path) {
  if (!Wide(path)) return NewFile::kFailed;
  const UniqueHandle folder = OpenRealFolder(WideFilePath(FolderOf(path)));
  if (!folder) return NewFile::kFailed;
  if (CreateNewUnlinked(wide_)) return NewFile::kCreated;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::kTaken
                                                                     : NewFile::kFailed;
}

bool Win32FileSystem::RemoveFile(const std::string& path) {
  if (!Wide(path)) return false;
  const UniqueHandle folder = OpenRealFolder(WideFilePath(FolderOf(path)));
  return folder && DeleteUnlessLink(wide_);
}

}  // namespace platform
