// The registry editor run on a .reg file as a restore runs it, waited for.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/text_convert.h"

namespace suite_test {

// `options` go before the file ("/s" imports without asking).
inline void ImportWithRegedit(const std::string& file, const std::wstring& options = L"") {
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring editor = std::wstring(windows) + L"\\regedit.exe";
  std::wstring command = L"\"" + editor + L"\" " + (options.empty() ? L"" : options + L" ") +
                         L"\"" + platform::Utf8ToWide(file) + L"\"";
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(editor.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process));
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace suite_test
