// Every window's access keys are unique, in every language the suite ships:
// the real windows, made with the texts of each language file, asked as the
// dialog manager asks them (which controls are buttons or labels, what
// their captions mark). Hidden controls count too: a page shows its
// buttons later, and a key that two controls share works for neither.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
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
#include "shipped_languages.h"
#include "shell/backup_window.h"
#include "shell/controls.h"
#include "shell/exclude_dialog.h"
#include "shell/main_window.h"

namespace {

namespace fs = std::filesystem;

fs::path TestFolder() { return fs::path(platform::Utf8ToWide(platform::ProgramFolder())); }

// One language file and the language it names (empty when it names none).
struct ShippedLanguage {
  std::string file;  // its name without ".lng", ASCII: the test's name
  std::string language;
};

std::vector<ShippedLanguage> ShippedLanguages() {
  std::vector<ShippedLanguage> shipped;
  for (const fs::path& file : suite_test::LanguageFilesIn(TestFolder())) {
    const auto names = phrasebook::LanguageNames(suite_test::SectionsOf(file));
    shipped.push_back({file.stem().string(), names.empty() ? std::string() : names.front()});
  }
  return shipped;
}

void PrintTo(const ShippedLanguage& shipped, std::ostream* out) { *out << shipped.file; }

// The texts of one language, straight from the language files beside the
// test: no stored choice, so every language fits in one run.
class FileTexts : public common::TextSource {
 public:
  explicit FileTexts(const std::string& language) {
    texts_ = phrasebook::TextsOf(suite_test::SectionsIn(TestFolder()), language);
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
// ampersand), upper case as Windows folds it, beyond ASCII too (towupper in
// the C locale leaves "ä" as it is); 0 when it marks none.
wchar_t AccessKey(const std::wstring& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] != L'&') {
      wchar_t key = caption[i + 1];
      CharUpperBuffW(&key, 1);
      return key;
    }
    ++i;
  }
  return 0;
}

TEST(AccessKey, ReadsTheMarkedCharacter) {
  EXPECT_EQ(AccessKey(L"&Search for problems >"), L'S');
  EXPECT_EQ(AccessKey(L"Remove A&ll"), L'L');
  EXPECT_EQ(AccessKey(L"&Añadir..."), L'A');
  EXPECT_EQ(AccessKey(L"&ändern"), L'\u00C4');  // Ä
  EXPECT_EQ(AccessKey(L"&файл"), L'\u0424');    // Ф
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

class AccessKeysTest : public ::testing::TestWithParam<ShippedLanguage> {
 protected:
  static void SetUpTestSuite() { shell::RegisterControlClasses(); }
  void SetUp() override {
    ASSERT_FALSE(GetParam().language.empty()) << GetParam().file << ".lng names no language";
    ASSERT_FALSE(texts_.empty()) << "no texts for " << GetParam().language;
  }

  FileTexts texts_{GetParam().language};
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
    window.ShowScanState(state);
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

// No file found means no test: GoogleTest then reports the suite as
// never instantiated, a failure.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, AccessKeysTest, ::testing::ValuesIn(ShippedLanguages()),
                         [](const auto& info) { return info.param.file; });

}  // namespace
