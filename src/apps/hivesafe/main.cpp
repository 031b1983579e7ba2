// hivesafe, the registry backup tool: its window over the real file system,
// processes, locale, language library and message boxes. Several copies may
// run at once; each starts its own backup.
#include <windows.h>

#include "platform/win32/com_apartment.h"
#include "platform/win32/message_boxes_win32.h"
#include "platform/program_folder_check.h"
#include "platform/win32/phrasebook_texts.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/win32_file_access.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_locale_format.h"
#include "platform/win32/win32_process_facts.h"
#include "platform/win32/win32_process_runner.h"
#include "shell/backup_window.h"
#include "shell/controls.h"
#include "shell/message_pump.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  // DLLs come from System32 only, never from beside the program.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

  // Before the language library is loaded: asks whether to go on when
  // others may change what it would load.
  const std::string folder = platform::ProgramFolder();
  const platform::ProcessFacts facts = platform::CurrentProcessFacts();
  const std::string user_sid = platform::CurrentUserSid();
  platform::Win32FileAccess access;
  platform::Win32MessageBoxes boxes;
  if (!platform::ConfirmProgramFolder(access, boxes, facts, user_sid, folder, "hivesafe")) return 1;

  shell::RegisterControlClasses();
  const platform::ComApartment apartment;

  platform::Win32FileSystem files;
  platform::Win32ProcessRunner runner;
  platform::PhrasebookTexts texts;
  platform::Win32LocaleFormat locale;
  shell::BackupWindow window(files, access, runner, boxes, texts, locale, folder, facts.elevated,
                             user_sid);
  if (!window.Create()) return 1;
  ShowWindow(window.hwnd(), show);

  return shell::RunMessageLoop();
}
