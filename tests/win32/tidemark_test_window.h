// What the tests of tidemark's main window share: the real window over the
// real registry, file system and language library, shown, with its message
// boxes answered through the seam. Each test starts as a first start: the
// settings key and the exclusion file are put aside and come back after.
// The window reaches the registry through a decorator that fails only when
// a test arms a fault.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_boxes.h"
#include "platform/win32/phrasebook_texts.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/program_folder.h"
#include "shell/controls.h"
#include "shell/exclude_dialog.h"
#include "shell/main_window.h"
#include "saved_state.h"
#include "fakes/faulty_registry.h"

namespace tidemark_test {

// Answers a Yes/No box with `yes_no_answer`, any other with OK, and keeps
// what it was shown.
class ScriptedBoxes : public platform::MessageBoxes {
 public:
  struct Shown {
    std::string text;
    std::string title;
    unsigned style;
  };
  int Show(void*, const std::string& text, const std::string& title, unsigned style) override {
    shown.push_back({text, title, style});
    return (style & 0xF) == platform::kMbYesNo ? yes_no_answer : platform::kIdOk;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const Shown& s : shown) n += s.text == text;
    return n;
  }
  std::vector<Shown> shown;
  int yes_no_answer = platform::kIdYes;
};

using suite_test::SavedFile;
using suite_test::SavedKey;

inline constexpr wchar_t kSettingsKey[] =
    L"Software\\Brightwell\\Zodazado Reveruz\\Zodazado Reveruz";
inline constexpr wchar_t kSettingsMadeBelow[] = L"Software\\Brightwell";

using Row = std::vector<std::string>;  // the six columns of a problem row

inline std::vector<Row> Rows(HWND list) {
  std::vector<Row> rows;
  for (int r = 0; r < ListView_GetItemCount(list); ++r) {
    Row row;
    for (int c = 0; c < 6; ++c) row.push_back(shell::ItemText(list, r, c));
    rows.push_back(row);
  }
  return rows;
}

struct Seed {
  std::wstring subkey;  // below the test key; empty for the key itself
  std::wstring name;
  DWORD type;
  std::wstring text;  // for the string types
  DWORD number = 0;   // for REG_DWORD
};

// Writes each seed below HKEY_CURRENT_USER\`key`, making the keys.
inline void SeedValues(const std::wstring& key, const std::vector<Seed>& seeds) {
  for (const Seed& seed : seeds) {
    std::wstring path = key;
    if (!seed.subkey.empty()) path += L"\\" + seed.subkey;
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    if (seed.type == REG_DWORD) {
      RegSetValueExW(handle, seed.name.c_str(), 0, REG_DWORD,
                     reinterpret_cast<const BYTE*>(&seed.number), sizeof seed.number);
    } else if (seed.type != REG_NONE) {  // REG_NONE: the key alone
      RegSetValueExW(handle, seed.name.c_str(), 0, seed.type,
                     reinterpret_cast<const BYTE*>(seed.text.c_str()),
                     static_cast<DWORD>((seed.text.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(handle);
  }
}

// The undo files the repairs of a test wrote go with it (and the backup
// folder beside the tests, when nothing else is in it).
inline void RemoveUndoFiles() {
  const std::wstring folder = platform::Utf8ToWide(platform::ProgramFolder()) + L"\\Backups";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\Repair undo *.reg").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

// What a test does once the exclusion dialog, modal, is up: the dialog's
// own loop dispatches the thread timer that looks for it.
inline std::function<void(HWND)>& DialogScript() {
  static std::function<void(HWND)> script;
  return script;
}

inline void CALLBACK RunDialogScript(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowW(shell::kExcludeDialogClass, nullptr);
  if (!dialog || !IsWindowVisible(dialog)) return;  // not up yet: next tick
  KillTimer(nullptr, timer);
  auto script = std::move(DialogScript());
  script(dialog);
}

inline void WhenDialogShows(std::function<void(HWND)> script) {
  DialogScript() = std::move(script);
  SetTimer(nullptr, 0, 10, &RunDialogScript);
}

// A click on a link, as the mouse gives it: pressed and let go over it.
inline void ClickLink(HWND link) {
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageW(link, WM_LBUTTONUP, 0, 0);
}

inline std::string WindowText(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return platform::WideToUtf8(buffer);
}

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shell::RegisterControlClasses();
  }

  void SetUp() override {
    settings_.emplace(HKEY_CURRENT_USER, kSettingsKey, kSettingsMadeBelow);
    exclude_file_.emplace(platform::Utf8ToWide(ExcludeFile()));
    Open();
  }
  void TearDown() override {
    window_.reset();
    exclude_file_.reset();
    settings_.reset();
  }

  // Creates and shows the window: a program start.
  void Open() {
    window_ = std::make_unique<shell::MainWindow>(WindowRegistry(), files_, texts_, boxes_,
                                                  platform::ProgramFolder());
    ASSERT_TRUE(window_->Create());
    if (stay_on_start_page_) return;
    // Past the start page, as the user goes.
    if (shell::StartPage* start = window_->start_page()) {
      SendMessageW(start->control(shell::kStartOKButton), BM_CLICK, 0, 0);
    }
    ShowWindow(window_->hwnd(), SW_SHOWNOACTIVATE);
  }
  // The program ends (without its close step) and starts again.
  void Reopen() {
    window_.reset();
    Open();
  }
  static std::string ExcludeFile() { return platform::ProgramFolder() + "\\Exclude.lst"; }
  // The registry the window works on: a test may watch what it reads.
  virtual platform::Registry& WindowRegistry() { return faulty_registry_; }

  // Leaves only the area at `position` checked (-1: none), through the
  // list view's check boxes, as a user would.
  void CheckOnly(int position) {
    HWND areas = control(shell::kLvLocations);
    for (int i = 0; i < ListView_GetItemCount(areas); ++i) {
      ListView_SetCheckState(areas, i, i == position);
    }
  }
  void PressScan() { SendMessageW(control(shell::kCmdScan), BM_CLICK, 0, 0); }

  HWND control(int id) const { return window_->control(id); }
  HWND link(int index) const { return control(shell::LinkId(index)); }
  std::string Text(const char* id) { return texts_.GetText(id); }

  platform::Win32Registry registry_;
  fakes::FaultyRegistry faulty_registry_{registry_};
  platform::Win32FileSystem files_;
  platform::PhrasebookTexts texts_;
  ScriptedBoxes boxes_;
  std::optional<SavedKey> settings_;
  std::optional<SavedFile> exclude_file_;
  std::unique_ptr<shell::MainWindow> window_;
  // Set by a test that leaves the start page itself.
  bool stay_on_start_page_ = false;
};

// A window test whose values live under HKEY_CURRENT_USER\`key`: the key
// goes before and after each test.
class TestKeyWindowTest : public MainWindowTest {
 protected:
  explicit TestKeyWindowTest(const wchar_t* key) : test_key_(key) {}
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, test_key_);
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    window_.reset();
    suite_test::RemoveTestKey(test_key_);
    MainWindowTest::TearDown();
  }

  const wchar_t* test_key_;
};

}  // namespace tidemark_test
