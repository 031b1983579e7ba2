// Paths of any length for the file API.
#pragma once

#include <string>

namespace platform {

// Makes `*path` one that the file calls take at any length. Without the
// long form they refuse a path of MAX_PATH characters or more (CreateDirectoryW
// one of MAX_PATH - 12) as "too long" or "not found", long-path aware or not
// unless the machine's policy allows long paths. A path that is that long,
// or becomes so as an absolute path, gets the long form: "\\?\" before the
// absolute, normalised path ("\\?\UNC\server\share\..." for a share), as
// GetFullPathNameW makes it ("/" read as "\", "." and ".." resolved, the
// last name's trailing dots and spaces dropped, as Windows reads any path).
// Shorter paths, paths already in the long or the device form, and texts
// GetFullPathNameW cannot read stay as they are.
void UseLongFormWhenLong(std::wstring* path);

}  // namespace platform
