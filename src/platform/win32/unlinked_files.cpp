/*
 * Opens, deletes and creates files without following links: each open passes
 * FILE_FLAG_OPEN_REPARSE_POINT, and the check runs on the handle that was opened rather than on
 * the name again. A caller holds OpenRealFolder's handle while working in the folder.
 * DeleteUnlessLink deletes through the same handle it checked. CreateNewUnlinked fails on any
 * existing name.
 */
#include "platform/win32/unlinked_files.h"

#include "platform/reparse_tag.h"
#include "platform/win32/long_path.h"
#include "platform/win32/text_convert.h"

namespace platform {

namespace {

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null; mapping it to null lets callers
// test the handle as a bool.
UniqueHandle Owned(HANDLE handle) {
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

DWORD AttributesOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileInformationByHandle(handle, &information) ? information.dwFileAttributes
                                                         : INVALID_FILE_ATTRIBUTES;
}

// A reparse point's tag decides whether it is a link; one whose tag cannot
// be read counts as a link.
bool IsLinkWith(HANDLE handle, DWORD attributes) {
  // Unreadable attributes or an unreadable tag count as a link, so anything that cannot be checked
  // is refused.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return true;
  return IsNameSurrogate(tag.ReparseTag);
}

}  // namespace

std::wstring WideFilePath(const std::string& path) {
  std::wstring wide = Utf8ToWide(path);
  UseLongFormWhenLong(&wide);
  return wide;
}

bool IsLink(HANDLE handle) { return IsLinkWith(handle, AttributesOf(handle)); }

UniqueHandle OpenRealFolder(const std::wstring& folder) {
  // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder at all; leaving out FILE_SHARE_DELETE
  // keeps the folder from being renamed or deleted while held.
  UniqueHandle handle = Owned(CreateFileW(
      folder.c_str(), FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle) return nullptr;
  const DWORD attributes = AttributesOf(handle.get());
  const bool real_folder = attributes != INVALID_FILE_ATTRIBUTES &&
                           (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                           !IsLinkWith(handle.get(), attributes);
  return real_folder ? std::move(handle) : nullptr;
}

bool DeleteUnlessLink(const std::wstring& path) {
  // No FILE_FLAG_BACKUP_SEMANTICS: a folder does not open.
  UniqueHandle file = Owned(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
  if (!file || IsLink(file.get())) return false;
  // The delete is marked on the handle that was checked, so a link swapped in at the name
  // afterwards is not reached; the file goes when its handles close.
  FILE_DISPOSITION_INFO disposition{TRUE};
  return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                    sizeof disposition) != FALSE;
}

UniqueHandle CreateNewUnlinked(const std::wstring& path) {
  // CREATE_NEW fails on any existing name, a link included, and sharing 0 keeps others from
  // opening the file while it is held.
  return Owned(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

}  // namespace platform
