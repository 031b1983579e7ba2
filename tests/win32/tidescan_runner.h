// tidescan.exe started from the program folder by a Windows test, its
// standard output and error in files of a folder of the test's own.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/handle_owners.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_file_system.h"

namespace tidescan_test {

// A scan of one area of a fresh prefix takes seconds; all areas longer.
constexpr DWORD kRunTimeoutMs = 300000;

struct Outcome {
  DWORD status = 0;
  std::string out;
  std::string err;
};

inline std::string ReadWhole(const std::wstring& path) {
  std::string bytes;
  platform::Win32FileSystem().ReadFile(platform::WideToUtf8(path), &bytes);
  return bytes;
}

// A folder of its own in the prefix's temporary folder, removed with what
// it holds.
class TempFolder {
 public:
  explicit TempFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + name;
    Clear();
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TempFolder() { Clear(); }
  const std::wstring& path() const { return path_; }
  std::vector<std::wstring> Files() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }

 private:
  void Clear() {
    for (const std::wstring& name : Files()) DeleteFileW((path_ + L"\\" + name).c_str());
    RemoveDirectoryW(path_.c_str());
  }
  std::wstring path_;
};

class TidescanRunner {
 public:
  // The output files go to the folder `folder_name` in the prefix's
  // temporary folder.
  explicit TidescanRunner(const std::wstring& folder_name) : folder_(folder_name) {}

  // Runs tidescan.exe with `args`, standard output and error in files.
  // `during` runs once the process has started. `current_folder`: the
  // folder it starts in; the test's own when empty.
  Outcome Run(const std::wstring& args, DWORD creation = CREATE_NO_WINDOW,
              const std::function<void(const PROCESS_INFORMATION&)>& during = {},
              const std::wstring& current_folder = {}) {
    const std::wstring program = platform::Utf8ToWide(SUITE_PROGRAM_DIR) + L"\\tidescan.exe";
    // New files every run: Wine's service processes, started by the first
    // program, inherit its standard handles and may keep them open.
    const std::wstring run = std::to_wstring(++runs_);
    const std::wstring out_path = folder_.path() + L"\\stdout" + run + L".txt";
    const std::wstring err_path = folder_.path() + L"\\stderr" + run + L".txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto open = [&inherit](const std::wstring& path) {
      const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                      CREATE_ALWAYS, 0, nullptr);
      return platform::UniqueHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
    };
    const platform::UniqueHandle out = open(out_path), err = open(err_path);
    if (!out || !err) {
      ADD_FAILURE() << "cannot make the output files";
      return {};
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nullptr;
    start.hStdOutput = out.get();
    start.hStdError = err.get();
    std::wstring command = L"\"" + program + L"\" " + args;
    PROCESS_INFORMATION process{};
    Outcome outcome;
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, creation, nullptr,
                        current_folder.empty() ? nullptr : current_folder.c_str(), &start,
                        &process)) {
      ADD_FAILURE() << "tidescan.exe did not start: " << GetLastError();
      return outcome;
    }
    const platform::UniqueHandle owned_process(process.hProcess), owned_thread(process.hThread);
    if (during) during(process);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, kRunTimeoutMs), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &outcome.status);
    outcome.out = ReadWhole(out_path);
    outcome.err = ReadWhole(err_path);
    return outcome;
  }

  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
  int runs_ = 0;
};

}  // namespace tidescan_test
