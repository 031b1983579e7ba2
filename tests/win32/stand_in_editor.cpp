// Stands in for the registry editor in the backup tests. Each start appends
// "<export|import> <show state>" to "<its own path>.show": the SW_ value its
// starter gave for its first window, -1 when the starter gave none. Started
// as "<editor>" /e "<file>", it cuts an export short: it writes the first
// keys of an export to <file> (UTF-16 LE, as the editor writes; some 30 KB,
// so the size column shows more than 0 MB) and ends with exit code 1, the
// way the editor ends when the disk is full or a key cannot be read.
// Started with a file alone (an import) it imports nothing and ends.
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

int ShowState() {
  STARTUPINFOW start{};
  start.cb = sizeof start;
  GetStartupInfoW(&start);
  return (start.dwFlags & STARTF_USESHOWWINDOW) ? start.wShowWindow : -1;
}

void RecordStart(const char* kind) {
  wchar_t own[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  std::ofstream record(std::filesystem::path(std::wstring(own) + L".show"), std::ios::app);
  record << kind << " " << ShowState() << "\n";
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return kCutShort;
  const bool exporting = count == 3 && std::wstring_view(arguments[1]) == L"/e";
  RecordStart(exporting ? "export" : "import");
  if (exporting) {
    const std::wstring text = Beginning();
    std::ofstream file(std::filesystem::path(arguments[2]), std::ios::binary);
    file.write(reinterpret_cast<const char*>(text.data()),
               static_cast<std::streamsize>(text.size() * sizeof(wchar_t)));
  }
  LocalFree(arguments);
  return exporting ? kCutShort : 0;
}
