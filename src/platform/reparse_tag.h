// Which reparse points are links. A symbolic link, a junction or a mount
// point stands for another name (Windows calls its tag a name surrogate):
// a write or delete through it reaches a file or folder elsewhere. Other
// reparse points are the file or folder they seem to be, kept another way:
// OneDrive's placeholders, deduplicated files, files compressed by Windows
// (WOF), app execution aliases.
#pragma once

#include <cstdint>

namespace platform {

// Reparse tags as Windows numbers them (IO_REPARSE_TAG_*).
inline constexpr std::uint32_t kTagMountPoint = 0xA0000003;  // a junction or mounted volume
inline constexpr std::uint32_t kTagSymlink = 0xA000000C;
inline constexpr std::uint32_t kTagDedup = 0x80000013;
inline constexpr std::uint32_t kTagWof = 0x80000017;
inline constexpr std::uint32_t kTagCloud = 0x9000001A;      // OneDrive, and its 0x9000x01A kinds
inline constexpr std::uint32_t kTagAppExecLink = 0x8000001B;

// True for a tag whose reparse point stands for another name
// (IsReparseTagNameSurrogate).
constexpr bool IsNameSurrogate(std::uint32_t tag) { return (tag & 0x20000000u) != 0; }

}  // namespace platform
