#include "system_dlls.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace pe {

namespace {

// The KnownDLLs values of an x64 Windows 10 and 11 (Windows 11 adds only
// entries of the WOW64 and ARM64 emulation layers). ntdll.dll is not among
// them because the kernel maps it into every process before any import is
// resolved.
constexpr std::string_view kKnownDlls[] = {
    "advapi32", "clbcatq",  "combase",  "comdlg32", "coml2",    "difxapi",  "gdi32",
    "gdiplus",  "imagehlp", "imm32",    "kernel32", "msctf",    "msvcrt",   "normaliz",
    "nsi",      "ntdll",    "ole32",    "oleaut32", "psapi",    "rpcrt4",   "sechost",
    "setupapi", "shcore",   "shell32",  "shlwapi",  "user32",   "wldap32",  "wow64",
    "wow64cpu", "wow64win", "ws2_32",
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The module name without a trailing ".dll", lower case.
std::string ModuleName(std::string_view dll) {
  std::string name = Lower(dll);
  if (name.ends_with(".dll")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

bool IsSystemDll(std::string_view dll) {
  const std::string name = ModuleName(dll);
  if (name.starts_with("api-ms-win-") || name.starts_with("ext-ms-win-")) return true;
  return std::ranges::find(kKnownDlls, name) != std::end(kKnownDlls);
}

bool ManifestBindsCommonControls6(std::string_view manifest) {
  const std::string text = Lower(manifest);
  constexpr std::string_view kName = "\"microsoft.windows.common-controls\"";
  for (std::size_t at = text.find(kName); at != std::string::npos; at = text.find(kName, at + 1)) {
    // The version must be in the same element as the name.
    const std::size_t start = text.rfind('<', at);
    const std::size_t end = text.find('>', at);
    if (start == std::string::npos || end == std::string::npos) continue;
    const std::string_view element = std::string_view(text).substr(start, end - start);
    if (!element.starts_with("<assemblyidentity")) continue;
    if (element.find("version=\"6.") != std::string_view::npos) return true;
  }
  return false;
}

std::vector<std::string> UnsafeImports(const PeImage& image) {
  const bool common_controls_6 = ManifestBindsCommonControls6(image.manifest);
  std::vector<std::string> unsafe;
  for (const auto* list : {&image.imports, &image.delay_imports}) {
    for (const std::string& dll : *list) {
      if (IsSystemDll(dll)) continue;
      if (common_controls_6 && ModuleName(dll) == "comctl32") continue;
      unsafe.push_back(dll);
    }
  }
  return unsafe;
}

}  // namespace pe
