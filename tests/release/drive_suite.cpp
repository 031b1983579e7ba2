// Drives the installed programs from outside, as a user would with the
// mouse; the release test checks what that left in the registry and beside
// the programs.
//
//   drive_suite tidemark FOLDER RULE   the start page's "Next >", the
//       exclusion rule RULE added on the exclusions page, a scan, then
//       "Remove All" with its question answered
//   drive_suite hivesafe FOLDER        opened, its backup followed to the
//       completion message, closed
//
// Every step waits for the window it needs (at most two minutes) and says
// what it did; the exit status is 0 when every step was done.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/exclude_dialog.h"
#include "shell/main_window.h"

namespace {

constexpr DWORD kWaitMs = 120000;
constexpr DWORD kPollMs = 100;

struct Found {
  DWORD process;
  const wchar_t* class_name;
  bool visible_only;
  HWND window = nullptr;
};

// A top-level window of `process` whose class is `class_name`.
HWND FindTopWindow(DWORD process, const wchar_t* class_name, bool visible_only = true) {
  Found found{process, class_name, visible_only};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        Found& f = *reinterpret_cast<Found*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (owner != f.process || (f.visible_only && !IsWindowVisible(window)) ||
            wcscmp(name, f.class_name) != 0) {
          return TRUE;
        }
        f.window = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.window;
}

HWND WaitForTopWindow(DWORD process, const wchar_t* class_name) {
  for (DWORD waited = 0; waited < kWaitMs; waited += kPollMs) {
    if (HWND window = FindTopWindow(process, class_name)) return window;
    Sleep(kPollMs);
  }
  return nullptr;
}

bool WaitUntilGone(HWND window) {
  for (DWORD waited = 0; waited < kWaitMs; waited += kPollMs) {
    if (!IsWindow(window) || !IsWindowVisible(window)) return true;
    Sleep(kPollMs);
  }
  return false;
}

// A button's click as its parent hears it.
void Click(HWND parent, int id) {
  PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(parent, id)));
}

// Waits for the next message box of `process` and closes it with `button`;
// its text goes to the log.
bool Answer(DWORD process, int button, const char* step) {
  HWND box = WaitForTopWindow(process, L"#32770");
  if (!box) {
    std::printf("drive_suite: no message box after %s\n", step);
    return false;
  }
  wchar_t title[256] = {};
  GetWindowTextW(box, title, 256);
  std::printf("drive_suite: %s: message box \"%ls\"\n", step, title);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  return WaitUntilGone(box);
}

bool Fail(const char* what) {
  std::printf("drive_suite: %s\n", what);
  return false;
}

bool DriveTidemark(DWORD process, const std::wstring& rule) {
  HWND start = WaitForTopWindow(process, L"TidemarkStart");
  if (!start) return Fail("no start page");
  Click(start, shell::kStartOKButton);
  HWND main = WaitForTopWindow(process, L"TidemarkMain");
  if (!main) return Fail("no main window after Next");
  std::printf("drive_suite: main window shown\n");

  Click(main, shell::kCmdExclude0);
  HWND dialog = WaitForTopWindow(process, shell::kExcludeDialogClass);
  if (!dialog) return Fail("no exclusion dialog after Add");
  SetWindowTextW(GetDlgItem(dialog, shell::kTxtLocation), rule.c_str());
  Click(dialog, shell::kOKButton);
  if (!WaitUntilGone(dialog)) return Fail("the exclusion dialog stays open");
  std::printf("drive_suite: exclusion rule added\n");

  Click(main, shell::kCmdScan);
  if (!Answer(process, IDOK, "scan")) return false;
  Click(main, shell::kCmdRemoveAll);
  if (!Answer(process, IDYES, "Remove All")) return false;
  if (!Answer(process, IDOK, "repair")) return false;
  return true;
}

bool DriveHivesafe(DWORD process) {
  if (!WaitForTopWindow(process, L"HivesafeMain")) return Fail("no backup window");
  std::printf("drive_suite: backup window shown\n");
  return Answer(process, IDOK, "backup");
}

// The program's main window (perhaps hidden again) is closed: it ends.
void Close(const PROCESS_INFORMATION& info, const wchar_t* main_class) {
  if (HWND main = FindTopWindow(info.dwProcessId, main_class, false)) {
    PostMessageW(main, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(info.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc >= 3 ? argv[1] : L"";
  const bool tidemark = mode == L"tidemark" && argc == 4;
  if (!tidemark && !(mode == L"hivesafe" && argc == 3)) {
    std::printf("usage: drive_suite tidemark FOLDER RULE | drive_suite hivesafe FOLDER\n");
    return 2;
  }
  const std::wstring program = std::wstring(argv[2]) + L"\\" + mode + L".exe";
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{sizeof startup};
  PROCESS_INFORMATION info{};
  // Started from another folder: the program finds what it needs beside itself.
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\",
                      &startup, &info)) {
    std::printf("drive_suite: cannot start %ls (%lu)\n", program.c_str(), GetLastError());
    return 1;
  }
  WaitForInputIdle(info.hProcess, kWaitMs);
  const bool done = tidemark ? DriveTidemark(info.dwProcessId, argv[3]) : DriveHivesafe(info.dwProcessId);
  Close(info, tidemark ? L"TidemarkMain" : L"HivesafeMain");
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  std::printf("drive_suite: %s\n", done ? "done" : "failed");
  return done ? 0 : 1;
}
