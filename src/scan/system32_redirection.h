// The 32-bit view of the system folder. On 64-bit Windows the file system
// redirector gives a 32-bit program that opens <Windows>\System32\x.dll
// the file <Windows>\SysWOW64\x.dll, so what 32-bit programs register
// (under Wow6432Node, 32-bit COM servers and drivers) names System32 and
// means SysWOW64. A 64-bit program sees System32 as it is.
//
// The other way round, a 32-bit program reaches the 64-bit System32 by the
// name <Windows>\Sysnative, a folder that exists only in its view: a 64-bit
// program (this one) is told that Sysnative is not there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scan {

// `path` with its System32 folder replaced by SysWOW64 when it lies below
// <windows_folder>\System32 (ASCII letters in any case, "\" or "/",
// repeated separators and "." names as Windows reads them); nothing for any
// other path, for System32 itself, and for the folders the redirector leaves
// alone: catroot, catroot2, driverstore, drivers\etc, logfiles and spool.
std::optional<std::string> SysWow64Counterpart(std::string_view path,
                                               std::string_view windows_folder);

// `path` with its Sysnative folder replaced by System32 when it is
// <windows_folder>\Sysnative or lies below it (read as SysWow64Counterpart
// reads paths); nothing, and no copy made, for any other path.
std::optional<std::string> System32ForSysnative(std::string_view path,
                                                std::string_view windows_folder);

}  // namespace scan
