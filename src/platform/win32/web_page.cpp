#include "platform/win32/web_page.h"

#include <shellapi.h>

#include "common/strings.h"
#include "platform/win32/desktop_shell.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_process_facts.h"

namespace platform {

namespace {

using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);

// Looked up at the call: a shell without the function is the one failure
// the user is told about. Only System32's shell32 will do, never a file of
// that name beside the program.
ShellExecuteFn FindShellExecute() {
  HMODULE shell = GetModuleHandleW(L"shell32.dll");
  if (!shell) shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!shell) return nullptr;
  return reinterpret_cast<ShellExecuteFn>(
      reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteW")));
}

// The shell's "open" from this process; what it answers is not examined.
bool OpenWithOwnShell(HWND window, const std::string& address, const std::string& folder) {
  const ShellExecuteFn shell_execute = FindShellExecute();
  if (!shell_execute) return false;
  shell_execute(window, L"open", Utf8ToWide(address).c_str(), L"", Utf8ToWide(folder).c_str(),
                SW_SHOWNORMAL);
  return true;
}

}  // namespace

WebPageFailure WebPageFailureMessage(common::TextSource& texts, const std::string& address) {
  return {texts.GetText("msgErrConnect") + " " + address, texts.GetText("msgBrowser")};
}

WebPageFailure ElevatedWebPageNotice(common::TextSource& texts, const std::string& address) {
  return {common::ReplaceAll(texts.GetText("HIVECARE_REGCLEANER_STRING_340"), "%1", address),
          texts.GetText("msgBrowser")};
}

void OpenWebPage(HWND window, const std::string& address, const std::string& working_folder,
                 MessageBoxes& boxes, const WebPageFailure& failure,
                 const WebPageFailure& notice) {
  const WebPageOpeners openers{
      [&](const std::string& target) { return OpenThroughDesktopShell(target, working_folder); },
      [&](const std::string& target) { return OpenWithOwnShell(window, target, working_folder); },
  };
  switch (OpenWebPageThrough(openers, CurrentProcessFacts().elevated, address)) {
    case WebPageOutcome::kShowAddress:
      boxes.Show(window, notice.prompt, notice.title, MB_OK | MB_ICONINFORMATION);
      break;
    case WebPageOutcome::kNoShell:
      // OK and Cancel do the same: nothing.
      boxes.Show(window, failure.prompt, failure.title, MB_OKCANCEL | MB_ICONQUESTION);
      break;
    case WebPageOutcome::kOpenedAsUser:
    case WebPageOutcome::kOpened:
      break;
  }
}

void OpenWebPage(HWND window, const std::string& address, const std::string& working_folder,
                 MessageBoxes& boxes, common::TextSource& texts) {
  OpenWebPage(window, address, working_folder, boxes, WebPageFailureMessage(texts, address),
              ElevatedWebPageNotice(texts, address));
}

}  // namespace platform
