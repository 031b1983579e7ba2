// Which DLL imports are safe for a program that may sit in any folder (a
// Downloads folder, a USB stick) and runs elevated: only those that Windows
// never looks up in the program's own folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pe_image.h"

namespace pe {

// True for a Known DLL of Windows 10 and 11 (the values of
// HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs), ntdll.dll, and the
// API sets (api-ms-win-*, ext-ms-win-*): the loader maps these from System32
// or resolves them through the API set schema, never through the search
// path. Case-insensitive, with or without the ".dll".
bool IsSystemDll(std::string_view dll);

// True when `manifest` asks for common controls version 6
// (Microsoft.Windows.Common-Controls 6.x): then comctl32.dll comes from the
// side-by-side store, ahead of any folder.
bool ManifestBindsCommonControls6(std::string_view manifest);

// The DLLs `image` imports, statically or delay-loaded, that Windows could
// take from outside System32: everything but the system DLLs above, and
// comctl32.dll when the image's own manifest binds version 6.
std::vector<std::string> UnsafeImports(const PeImage& image);

}  // namespace pe
