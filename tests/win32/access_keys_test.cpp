// Every window's access keys are unique, in every language the suite ships:
// the real windows, made with the texts of each language file, asked as the
// dialog manager asks them (which controls are buttons or labels, what
// their captions mark). Hidden controls count too: a page shows its
// buttons later, and a key that two controls share works for neither.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../unit/fakes/scripted_message_boxes.h"
#include "common/text_source.h"
#include "language_file.h"
#include "platform/memory_file_access.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_locale_format.h"
#include "platform/win32/win32_process_runner.h"
#include "platform/win32/win32_registry.h"
#include "saved_state.h"
#include "shell/backup_window.h"
#include "shell/controls.h"
#include "shell/exclude_dialog.h"
#include "shell/main_window.h"

namespace {

namespace fs = std::filesystem;

// The texts of one language, straight from the language files beside the
// test: no stored choice, so both languages fit in one run.
class FileTexts : public common::TextSource {
 public:
  explicit FileTexts(const std::string& language) {
    std::vector<phrasebook::LanguageSection> sections;
    for (const wchar_t* file : {L"english.lng", L"spanish.lng"}) {
      std::ifstream in(fs::path(platform::Utf8ToWide(platform::ProgramFolder())) / file,
                       std::ios::binary);
      const std::string content{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
      for (auto& section : phrasebook::ParseLanguageFile(content)) {
        sections.push_back(std::move(section));
      }
    }
    texts_ = phrasebook::TextsOf(std::move(sections), language);
  }
  std::string GetText(std::string_view id) override {
    const auto found = texts_.find(std::string(id));
    return found == texts_.end() ? std::string() : found->second;
  }
  bool empty() const { return texts_.empty(); }

 private:
  phrasebook::TextTable texts_;
};

// The key a caption marks: the character after a single "&" ("&&" is an
// ampersand), upper case; 0 when it marks none.
wchar_t AccessKey(const std::wstring& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] != L'&') return static_cast<wchar_t>(std::towupper(caption[i + 1]));
    ++i;
  }
  return 0;
}

TEST(AccessKey, ReadsTheMarkedCharacter) {
  EXPECT_EQ(AccessKey(L"&Search for problems >"), L'S');
  EXPECT_EQ(AccessKey(L"Remove A&ll"), L'L');
  EXPECT_EQ(AccessKey(L"&Añadir..."), L'A');
  EXPECT_EQ(AccessKey(L"Utilities && Fixes"), 0);
  EXPECT_EQ(AccessKey(L"Utilities && &Fixes"), L'F');
  EXPECT_EQ(AccessKey(L"Exit"), 0);
  EXPECT_EQ(AccessKey(L"trailing &"), 0);
}

// Access key -> the captions of the controls in `window` that mark it.
using KeyOwners = std::map<wchar_t, std::vector<std::wstring>>;

BOOL CALLBACK CollectKey(HWND control, LPARAM owners) {
  // The dialog manager gives access keys to buttons and to labels that
  // show "&" as an underline; everything else it passes by.
  const LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
  const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
  const bool label = code & DLGC_STATIC;
  if (!(code & DLGC_BUTTON) && !label) return TRUE;
  if (label && (style & SS_NOPREFIX)) return TRUE;
  const std::wstring caption = shell::WideText(control);
  if (const wchar_t key = AccessKey(caption)) {
    (*reinterpret_cast<KeyOwners*>(owners))[key].push_back(caption);
  }
  return TRUE;
}

// EnumChildWindows goes into pages and every other nested child.
KeyOwners KeysOf(HWND window) {
  KeyOwners owners;
  EnumChildWindows(window, &CollectKey, reinterpret_cast<LPARAM>(&owners));
  return owners;
}

std::string Shared(const KeyOwners& owners) {
  std::string shared;
  for (const auto& [key, captions] : owners) {
    if (captions.size() < 2) continue;
    shared += platform::WideToUtf8(std::wstring(1, key)) + ":";
    for (const std::wstring& caption : captions) shared += " \"" + platform::WideToUtf8(caption) + "\"";
    shared += "; ";
  }
  return shared;
}

class AccessKeysTest : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() { shell::RegisterControlClasses(); }
  void SetUp() override { ASSERT_FALSE(texts_.empty()) << "no texts for " << GetParam(); }

  FileTexts texts_{GetParam()};
  fakes::ScriptedMessageBoxes boxes_;
};

TEST_P(AccessKeysTest, AreUniqueInTidemarksWindows) {
  suite_test::SavedKey settings(HKEY_CURRENT_USER,
                                L"Software\\Brightwell\\Zodazado Reveruz\\Zodazado Reveruz",
                                L"Software\\Brightwell");
  suite_test::SavedFile exclude_file(
      platform::Utf8ToWide(platform::ProgramFolder() + "\\Exclude.lst"));
  platform::Win32Registry registry;
  platform::Win32FileSystem files;
  shell::MainWindow window(registry, files, texts_, boxes_, platform::ProgramFolder());
  ASSERT_TRUE(window.Create());

  ASSERT_NE(window.start_page(), nullptr);
  const KeyOwners start = KeysOf(window.start_page()->hwnd());
  EXPECT_EQ(Shared(start), "") << "start page";
  EXPECT_EQ(start.size(), 1u) << "\"Next\" marks its key";

  // The scan button changes its caption as scans start and end.
  for (const scan::ScanState state :
       {scan::ScanState::kRunning, scan::ScanState::kStopping, scan::ScanState::kIdle}) {
    SCOPED_TRACE(static_cast<int>(state));
    window.ScanStateChanged(state);
    const KeyOwners main = KeysOf(window.hwnd());
    EXPECT_EQ(Shared(main), "") << "main window";
    // The scan button, the exclusion page's three buttons and the two
    // repair buttons below the window's visible area.
    EXPECT_EQ(main.size(), 6u);
  }

  shell::ExcludeDialog dialog(texts_, boxes_);
  ASSERT_TRUE(dialog.Create(window.hwnd()));
  EXPECT_EQ(Shared(KeysOf(dialog.hwnd())), "") << "exclusion dialog";
}

// The backup tool over a program folder whose "Backups" cannot be made:
// its first backup stops at once, the window stays.
TEST_P(AccessKeysTest, AreUniqueInHivesafesWindow) {
  const fs::path folder = fs::temp_directory_path() / L"access keys test" / L"program";
  fs::create_directories(folder);
  std::ofstream(folder / L"Backups") << "in the way";
  {
    platform::Win32FileSystem files;
    platform::MemoryFileAccess access;
    platform::Win32ProcessRunner runner;
    platform::Win32LocaleFormat locale;
    shell::BackupWindow window(files, access, runner, boxes_, texts_, locale,
                               platform::WideToUtf8(folder.wstring()), false, "");
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(Shared(KeysOf(window.hwnd())), "");
  }
  std::error_code ignored;
  fs::remove_all(folder.parent_path(), ignored);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, AccessKeysTest, ::testing::Values("English", "Español"));

}  // namespace
