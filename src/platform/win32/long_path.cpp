#include "platform/win32/long_path.h"

#include <windows.h>

namespace platform {
namespace {

// Below it every file call takes a path as it is.
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

bool IsDrivePath(const std::wstring& path) {
  return path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

// The absolute, normalised path; empty when it cannot be made.
std::wstring FullPath(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full;
  // The current folder may change between the calls: ask again, a few times.
  for (int attempt = 0; attempt < 3 && size > 0; ++attempt) {
    full.resize(size);
    const DWORD written = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (written == 0) break;
    if (written < size) {
      full.resize(written);
      return full;
    }
    size = written;
  }
  return {};
}

}  // namespace

void UseLongFormWhenLong(std::wstring* path) {
  if (path->starts_with(L"\\\\?\\") || path->starts_with(L"\\\\.\\")) return;
  // The common case: a short drive path is asked as it stands.
  if (path->size() < kShortPathLimit && IsDrivePath(*path)) return;
  const std::wstring full = FullPath(*path);
  if (full.size() < kShortPathLimit) return;
  *path = full.starts_with(L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

}  // namespace platform
