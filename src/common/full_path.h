// A path made absolute as Windows makes it (GetFullPathNameW) against a
// current folder given as a value, so that the rules can be tested anywhere.
#pragma once

#include <string>

namespace common {

// `path` made absolute against `current_folder` (an absolute folder:
// "C:\Work" or "\\server\share\Work") as Windows reads it: "/" is "\",
// "." and empty names go, ".." goes up but never above the root.
//   "a\b"              below the current folder
//   "\a"               below the root of the current folder's drive or share
//   "C:a"              below the current folder when it is on C:, else
//                      below C:\ (the process has no other folder of C:)
//   "C:\a", "\\s\h\a"  as they are, but for "." and ".."
//   "\\?\...", "\\.\..." as they are: Windows takes them literally
// A trailing "\" stays.
std::string FullPath(const std::string& path, const std::string& current_folder);

}  // namespace common
