// Stands in for hivesafe.exe and language.exe in the start tests: it
// appends the path it was started as (its first argument, as Windows split
// the command line) to "<its own path>.started", writes its working folder
// to "<its own path>.folder", the file name of the program that started it
// to "<its own path>.parent", and ends.
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/text_convert.h"

namespace {

// The file name of the process with the id `id`; empty when it has gone.
std::wstring ProcessName(DWORD id) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return {};
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::wstring name;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == id) name = entry.szExeFile;
  }
  CloseHandle(snapshot);
  return name;
}

// The file name of the program that started this one.
std::wstring ParentName() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return {};
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
  }
  CloseHandle(snapshot);
  return parent ? ProcessName(parent) : std::wstring();
}

}  // namespace

int main() {
  wchar_t own[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  // The folder first: a test that has seen the start may read it at once.
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  std::ofstream(std::filesystem::path(std::wstring(own) + L".folder")) << platform::WideToUtf8(folder);
  std::ofstream(std::filesystem::path(std::wstring(own) + L".parent"))
      << platform::WideToUtf8(ParentName());
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const std::wstring first = count > 0 ? arguments[0] : L"";
  std::ofstream record(std::filesystem::path(std::wstring(own) + L".started"), std::ios::app);
  record << platform::WideToUtf8(first) << " " << count << "\n";
  return 0;
}
