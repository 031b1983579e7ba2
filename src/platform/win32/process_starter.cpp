#include "platform/win32/process_starter.h"

#include <shellapi.h>

#include "platform/program_start.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/handle_owners.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/text_convert.h"

namespace platform {

namespace {

// CreateProcessW with `application` as the application name and `folder`
// as the working folder (empty: the caller's). Returns 0 and fills
// `process`, or the error.
DWORD CreateProcessIn(const std::string& application, const std::string& command_line, WORD show,
                      const std::string& folder, PROCESS_INFORMATION& process) {
  const std::wstring wide_application = Utf8ToWide(application);
  // CreateProcessW may write into the command line, so it gets its own copy.
  std::wstring wide_command_line = Utf8ToWide(command_line);
  const std::wstring wide_folder = Utf8ToWide(folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show;
  if (!CreateProcessW(wide_application.c_str(), wide_command_line.data(), nullptr, nullptr, FALSE,
                      0, nullptr, folder.empty() ? nullptr : wide_folder.c_str(), &startup,
                      &process)) {
    return GetLastError();
  }
  return ERROR_SUCCESS;
}

}  // namespace

DWORD CreateProgramProcess(const std::string& path, const std::string& folder) {
  PROCESS_INFORMATION process{};
  // The command line is the program's own argv[0]: quoted, so it reads back
  // as the whole path.
  const DWORD error = CreateProcessIn(path, "\"" + path + "\"", SW_SHOWNORMAL, folder, process);
  const UniqueHandle thread(process.hThread);
  const UniqueHandle started(process.hProcess);
  return error;
}

// "open" on the program file itself: for a program whose manifest asks for
// administrator rights, Windows shows the consent prompt and answers
// ERROR_CANCELLED when it is refused. Synchronous, so the caller may end
// right after it, and without error boxes of the shell's own.
DWORD ShellOpenProgram(const std::string& path, const std::string& folder) {
  // The shell may hand the verb to extensions that need COM on this thread.
  const ComApartment com;
  const std::wstring file = Utf8ToWide(path);
  const std::wstring directory = Utf8ToWide(folder);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&info)) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

UniqueHandle StartProcess(const std::string& application, const std::string& command_line,
                          WORD show) {
  PROCESS_INFORMATION process{};
  if (CreateProcessIn(application, command_line, show, {}, process) != ERROR_SUCCESS) return nullptr;
  const UniqueHandle thread(process.hThread);
  return UniqueHandle(process.hProcess);
}

bool StartProgram(const std::string& path) {
  // MinGW's winerror.h has no ERROR_ELEVATION_REQUIRED to check the other against.
  static_assert(kErrorCancelled == ERROR_CANCELLED);
  const ProgramStarters starters{CreateProgramProcess, ShellOpenProgram};
  // The caller's working folder, which the program started gets too.
  return StartProgramThrough(starters, path, CurrentFolder()) == ERROR_SUCCESS;
}

}  // namespace platform
