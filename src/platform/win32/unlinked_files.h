// Opening and deleting files without following links. Someone who may
// create names in a folder an elevated program writes can plant a symbolic
// link or a junction there; every reparse point is opened as itself
// (FILE_FLAG_OPEN_REPARSE_POINT) and a link (a name surrogate, see
// reparse_tag.h) is refused, so a write or delete never reaches the file or
// folder the link names. Other reparse points (a OneDrive placeholder, a
// deduplicated or compressed file) are the files and folders they seem.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/handle_owners.h"

namespace platform {

// `path` as a wide path the file calls take at any length.
std::wstring WideFilePath(const std::string& path);
// True when the open handle is a link (a symbolic link, a junction, a
// mount point), or when what it is cannot be read.
bool IsLink(HANDLE handle);
// Opens `folder` and checks that it is a folder and no link; null
// otherwise. While the handle is held the folder cannot be renamed, deleted
// or replaced by a link (it is shared for reading and writing only).
UniqueHandle OpenRealFolder(const std::wstring& folder);
// Deletes the file `path` through the handle it was checked on; false,
// leaving it, when it is a link, a folder, or cannot be opened.
bool DeleteUnlessLink(const std::wstring& path);
// Creates `path` new and open for writing, not following a link at that
// name (it is then taken); null when it cannot be made, with the error in
// GetLastError.
UniqueHandle CreateNewUnlinked(const std::wstring& path);

}  // namespace platform
