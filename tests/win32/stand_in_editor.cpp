// Stands in for the registry editor in the backup tests: an export cut
// short. Started as "<editor>" /e "<file>", it writes the first keys of an
// export to <file> (UTF-16 LE, as the editor writes; some 30 KB, so the
// size column shows more than 0 MB) and ends with exit code 1, the way the
// editor ends when the disk is full or a key cannot be read.
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

constexpr int kCutShort = 1;

std::wstring Beginning() {
  std::wstring text = L"\xFEFFWindows Registry Editor Version 5.00\r\n\r\n";
  for (int key = 0; key < 400; ++key) {
    text += L"[HKEY_LOCAL_MACHINE\\Software\\Key " + std::to_wstring(key) + L"]\r\n\r\n";
  }
  return text;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return kCutShort;
  if (count == 3 && std::wstring_view(arguments[1]) == L"/e") {
    const std::wstring text = Beginning();
    std::ofstream file(std::filesystem::path(arguments[2]), std::ios::binary);
    file.write(reinterpret_cast<const char*>(text.data()),
               static_cast<std::streamsize>(text.size() * sizeof(wchar_t)));
  }
  LocalFree(arguments);
  return kCutShort;
}
