// tidemark, the registry cleaner: the main window over the real registry,
// file system, language library and message boxes.
#include <windows.h>
#include <commctrl.h>

#include "platform/win32/com_apartment.h"
#include "platform/win32/message_boxes_win32.h"
#include "platform/program_folder_check.h"
#include "platform/win32/phrasebook_texts.h"
#include "platform/win32/win32_file_access.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_process_facts.h"
#include "platform/win32/win32_registry.h"
#include "shell/controls.h"
#include "shell/message_pump.h"
#include "shell/main_window.h"
#include "platform/win32/program_folder.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // DLLs come from System32 only, never from beside the program.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

  // Before the language library is loaded: asks whether to go on when
  // others may change what it would load.
  const std::string folder = platform::ProgramFolder();
  platform::Win32FileAccess access;
  platform::Win32MessageBoxes boxes;
  const platform::ProcessFacts facts = platform::CurrentProcessFacts();
  if (!platform::ConfirmProgramFolder(access, boxes, facts, platform::CurrentUserSid(), folder,
                                      "tidemark")) {
    return 1;
  }

  shell::RegisterControlClasses();
  const platform::ComApartment apartment;

  platform::Win32Registry registry;
  platform::Win32FileSystem files;
  platform::PhrasebookTexts texts;
  shell::MainWindow window(registry, files, texts, boxes, folder);
  if (facts.elevated) window.GiveFilesToAdministrators(&access);
  // The main window stays invisible behind the start page; a second copy
  // ends here unseen.
  if (!window.Create(L"Local\\HivecareTidemark")) return window.another_copy_running() ? 0 : 1;

  return shell::RunMessageLoop();
}
