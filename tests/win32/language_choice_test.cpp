// The language library's choice of language: stored per user, kept across
// program starts, and made through the library's own dialog, driven here
// from the test's thread while the dialog runs modal on another.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/language_dialog.h"
#include "platform/win32/phrasebook_texts.h"
#include "saved_state.h"

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kBelowSoftware[] = L"Software\\Brightwell";
constexpr wchar_t kChoiceKey[] = L"Software\\Brightwell\\Phrasebook";
constexpr wchar_t kChoiceValue[] = L"Language";
constexpr int kLanguageList = 100;     // the dialog's list box
constexpr DWORD kPatience = 20000;     // ms: a process start under Wine takes a second or two

fs::path TestFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

void SetChoice(DWORD type, const void* data, DWORD size) {
  RegSetKeyValueW(HKEY_CURRENT_USER, kChoiceKey, kChoiceValue, type, data, size);
}

void SetChoice(const std::wstring& language) {
  // The size counts the terminating null: for L"English" it is (7 + 1) * 2 = 16 bytes.
  SetChoice(REG_SZ, language.c_str(), static_cast<DWORD>((language.size() + 1) * sizeof(wchar_t)));
}

// Only the value is deleted and the key stays; when there is no value the call just fails, and
// that result is ignored.
void ClearChoice() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kChoiceKey, kChoiceValue); }

// Gives nullopt when the key or value is missing, when the value is not REG_SZ (RRF_RT_REG_SZ
// admits no other type), or when it does not fit the 128-character buffer.
std::optional<std::wstring> StoredChoice() {
  wchar_t name[128] = {};
  DWORD size = sizeof(name);
  if (RegGetValueW(HKEY_CURRENT_USER, kChoiceKey, kChoiceValue, RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return name;
}

// The user's "Language" value is the prefix's, shared with other tests:
// each test starts without one and leaves it, and the keys, as they were.
class LanguageChoiceTest : public ::testing::Test {
 protected:
  suite_test::SavedKey choice_{HKEY_CURRENT_USER, kChoiceKey, kBelowSoftware};
};

// --- The stored choice, as a program started afterwards sees it -------------

// The text for `id` as a freshly started program of the test folder gets it.
std::string LookUpInNewProcess(const std::wstring& id) {
  // The helper reports its text through this fixed temp file. It is removed first so that a file
  // left by an earlier run cannot pass for this run's output.
  const fs::path output = fs::temp_directory_path() / L"SuiteTest-phrasebook-lookup.txt";
  fs::remove(output);
  const std::wstring program = (TestFolder() / L"phrasebook_lookup.exe").wstring();
  // Both paths are quoted so that spaces in them survive. CreateProcessW may write into the
  // command line, so the buffer passed must be the string's own writable data().
  std::wstring command = L"\"" + program + L"\" " + id + L" \"" + output.wstring() + L"\"";
  // The braces set cb, the first member, to the structure's size as CreateProcessW requires, and
  // zero every other field.
  STARTUPINFOW startup{sizeof(startup)};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return "<not started>";
  // Waits at most kPatience. If the helper is still running, the file may be missing or partial,
  // so the text read below is empty or short and the expectation fails rather than hanging.
  WaitForSingleObject(process.hProcess, kPatience);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Binary mode gives back the helper's bytes unchanged, so they can be compared byte for byte
  // with the expected narrow strings.
  std::ifstream in(output, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  fs::remove(output);
  return text;
}

// Each case clears the value before storing its own, so no case inherits the last one's choice.
// Every value that does not name an offered section exactly, in the same letter case and as a
// string, is expected to give English's "Language".
TEST_F(LanguageChoiceTest, ProgramsStartedLaterLookUpInTheStoredLanguage) {
  // Lambdas without captures convert to the plain function pointer in store.
  const struct {
    const char* what;
    void (*store)();
    const char* title;  // PHRASEBOOK_1 in the language lookups use
  } cases[] = {
      {"nothing stored", [] {}, "Language"},
      {"Spanish", [] { SetChoice(L"Español"); }, "Idioma"},
      {"English", [] { SetChoice(L"English"); }, "Language"},
      {"a language no file offers", [] { SetChoice(L"Klingon"); }, "Language"},
      {"a name in other letter case", [] { SetChoice(L"ESPAÑOL"); }, "Language"},
      {"a value that is no string",
       [] {
         const DWORD number = 1;
         SetChoice(REG_DWORD, &number, sizeof(number));
       },
       "Language"},
  };
  for (const auto& c : cases) {
    ClearChoice();
    c.store();
    // If the helper cannot be started, the text is "<not started>". That equals no title, so a
    // missing helper fails every case.
    EXPECT_EQ(LookUpInNewProcess(L"PHRASEBOOK_1"), c.title) << c.what;
  }
}

// --- The dialog ----------------------------------------------------------------

std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  // At most 255 characters plus the null are read, so a longer text would come back cut and fail
  // its comparison.
  GetWindowTextW(window, text, 256);
  return text;
}

std::vector<std::wstring> ListedLanguages(HWND list) {
  std::vector<std::wstring> names;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The string is sized from LB_GETTEXTLEN so the entry's text fills it exactly, with no
    // trailing nulls in the compared names.
    std::wstring name(SendMessageW(list, LB_GETTEXTLEN, i, 0), L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name.data()));
    names.push_back(name);
  }
  return names;
}

// The languages the files beside the tests offer, in the order the dialog
// lists them: the files in name order, the sections of each in file order.
std::vector<std::wstring> LanguagesBesideTests() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(TestFolder()))
    if (entry.path().extension() == L".lng") files.push_back(entry.path());
  // All the paths share one folder, so sorting the paths sorts them by file name.
  std::sort(files.begin(), files.end());
  std::vector<std::wstring> names;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // Strips a CR so that files with CRLF line ends still pass the bracket test.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // size > 2 keeps out "[]": a section needs at least one character of name.
      if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
        const std::string name = line.substr(1, line.size() - 2);
        // The first call measures the UTF-16 length and the second converts. "Español" is 8 UTF-8
        // bytes, since ñ takes two, and gives 7 wide characters.
        std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), static_cast<int>(wide.size()));
        // A section already seen in an earlier file is listed once, at its first place.
        if (std::find(names.begin(), names.end(), wide) == names.end()) names.push_back(wide);
      }
    }
  }
  return names;
}

int PositionOf(const std::wstring& language) {
  const auto names = LanguagesBesideTests();
  // A name that is not found gives the list's size, which is no valid list index.
  return static_cast<int>(std::find(names.begin(), names.end(), language) - names.begin());
}

// The dialog shown by platform::ShowLanguageDialog on a thread of its own,
// as the language changer shows it, from the library in `folder`.
class ShownDialog {
 public:
  explicit ShownDialog(fs::path folder = TestFolder())
      : thread_([this, folder] {
          // Written atomically because the constructor's polling loop reads it from the test's
          // thread.
          thread_id_ = GetCurrentThreadId();
          // Blocks this thread until the dialog ends. Until then result_ keeps -1.
          result_ = platform::ShowLanguageDialog(folder.wstring());
        }) {
    // Polls every 50 ms, for up to kPatience, for the thread's visible dialog. If none appears,
    // window_ stays null, and each test asserts against that.
    for (DWORD waited = 0; waited < kPatience && window_ == nullptr; waited += 50) {
      Sleep(50);
      // thread_id_ is still zero until the new thread has run its first line.
      if (thread_id_ != 0) EnumThreadWindows(thread_id_, FindDialog, reinterpret_cast<LPARAM>(&window_));
    }
  }
  // If a test left the dialog open, for example by failing an ASSERT, a posted IDCANCEL ends it so
  // that join cannot block forever. After Result() the thread is not joinable and nothing is done.
  ~ShownDialog() {
    if (thread_.joinable()) {
      if (IsWindow(window_)) PostMessageW(window_, WM_COMMAND, IDCANCEL, 0);
      thread_.join();
    }
  }

  HWND window() const { return window_; }
  HWND item(int id) const { return GetDlgItem(window_, id); }
  HWND list() const { return item(kLanguageList); }
  // Waits for the dialog to end and gives ShowLangDlg's result.
  int Result() {
    // join can succeed only once, so a second Result() call would throw std::system_error.
    thread_.join();
    return result_;
  }

 private:
  // Takes the first visible window of the standard dialog class #32770 among the thread's windows.
  // Returning FALSE stops the enumeration there.
  static BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }

  std::atomic<DWORD> thread_id_ = 0;
  std::atomic<int> result_ = -1;
  // Written and read only on the test's thread, so unlike the two fields above it needs no atomic.
  HWND window_ = nullptr;
  // Declared last so that the other members are initialised before the thread starts and writes to
  // them.
  std::thread thread_;
};

// BM_CLICK is sent synchronously, and the button reports the click to the dialog on the dialog's
// own thread.
void Press(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

TEST_F(LanguageChoiceTest, OffersTheLanguagesWithTheCurrentOneSelectedInItsWords) {
  const struct {
    const wchar_t* stored;  // nullptr: nothing stored
    const wchar_t* selected;
    const wchar_t *title, *prompt, *ok, *cancel;
  } cases[] = {
      {nullptr, L"English", L"Language", L"Choose the language of the suite's texts:", L"OK", L"Cancel"},
      {L"Klingon", L"English", L"Language", L"Choose the language of the suite's texts:", L"OK", L"Cancel"},
      {L"Español", L"Español", L"Idioma", L"Elija el idioma de los textos del programa:", L"Aceptar", L"Cancelar"},
  };
  for (const auto& c : cases) {
    ClearChoice();
    // With Klingon stored, no file offers it, so English is expected to be selected and to supply
    // the dialog's words.
    if (c.stored != nullptr) SetChoice(c.stored);
    ShownDialog dialog;
    ASSERT_NE(dialog.window(), nullptr) << "no dialog";
    EXPECT_EQ(TextOf(dialog.window()), c.title);
    EXPECT_EQ(TextOf(dialog.item(101)), c.prompt);
    EXPECT_EQ(TextOf(dialog.item(IDOK)), c.ok);
    EXPECT_EQ(TextOf(dialog.item(IDCANCEL)), c.cancel);
    const auto listed = LanguagesBesideTests();
    EXPECT_EQ(ListedLanguages(dialog.list()), listed);
    // Without an Español section, PositionOf would return the list size and the Spanish case's
    // selection check would be meaningless.
    ASSERT_NE(std::find(listed.begin(), listed.end(), L"Español"), listed.end());
    EXPECT_EQ(SendMessageW(dialog.list(), LB_GETCURSEL, 0, 0), PositionOf(c.selected));
    Press(dialog.item(IDCANCEL));
    // Cancel gives 0 whichever language is selected.
    EXPECT_EQ(dialog.Result(), 0);
  }
}

// Without an owner the dialog must stand on its own: in front, with a task
// bar button, in the middle of the screen.
TEST_F(LanguageChoiceTest, StandsAloneCentredOnTheScreen) {
  ShownDialog dialog;
  ASSERT_NE(dialog.window(), nullptr);
  EXPECT_EQ(GetWindow(dialog.window(), GW_OWNER), nullptr);
  EXPECT_EQ(GetForegroundWindow(), dialog.window());
  EXPECT_TRUE(GetWindowLongW(dialog.window(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  RECT rect{}, work{};
  GetWindowRect(dialog.window(), &rect);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Both centres are halved in integers, so the 2-pixel tolerance absorbs rounding from odd
  // widths.
  EXPECT_NEAR((rect.left + rect.right) / 2, (work.left + work.right) / 2, 2);
  EXPECT_NEAR((rect.top + rect.bottom) / 2, (work.top + work.bottom) / 2, 2);
  Press(dialog.item(IDCANCEL));
  EXPECT_EQ(dialog.Result(), 0);
}

TEST_F(LanguageChoiceTest, ConfirmingSpanishStoresItAndThisProcessLooksUpInSpanish) {
  // Created before the dialog so that the test can see an instance already in use switch its
  // language once Spanish is confirmed.
  platform::PhrasebookTexts texts(TestFolder().wstring());  // the same library the dialog is of
  EXPECT_EQ(texts.GetText("PHRASEBOOK_1"), "Language");
  ShownDialog dialog;
  ASSERT_NE(dialog.window(), nullptr);
  // LB_SETCURSEL selects without sending a selection notification, so only the OK press below
  // confirms the choice.
  SendMessageW(dialog.list(), LB_SETCURSEL, PositionOf(L"Español"), 0);
  Press(dialog.item(IDOK));
  EXPECT_EQ(dialog.Result(), 1);
  EXPECT_EQ(StoredChoice(), L"Español");
  EXPECT_EQ(texts.GetText("PHRASEBOOK_1"), "Idioma");
  EXPECT_EQ(LookUpInNewProcess(L"PHRASEBOOK_1"), "Idioma");
}

// Nothing is stored, so English is preselected, and confirming it is still expected to write
// English.
TEST_F(LanguageChoiceTest, ConfirmingTheCurrentLanguageIsAConfirmedChoice) {
  ShownDialog dialog;
  ASSERT_NE(dialog.window(), nullptr);
  Press(dialog.item(IDOK));
  EXPECT_EQ(dialog.Result(), 1);
  EXPECT_EQ(StoredChoice(), L"English");
}

TEST_F(LanguageChoiceTest, DoubleClickingALanguageConfirmsIt) {
  ShownDialog dialog;
  ASSERT_NE(dialog.window(), nullptr);
  RECT item{};
  SendMessageW(dialog.list(), LB_GETITEMRECT, PositionOf(L"Español"), reinterpret_cast<LPARAM>(&item));
  // The centre of the Spanish item in the list's client coordinates, which is what mouse messages
  // carry.
  const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  // The messages are posted, not sent, so the dialog thread's message loop handles them in order.
  // Only the button-up messages carry no MK_LBUTTON.
  for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
    PostMessageW(dialog.list(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, point);
  // Result joins, so this returns only once the double click has ended the dialog.
  EXPECT_EQ(dialog.Result(), 1);
  EXPECT_EQ(StoredChoice(), L"Español");
}

TEST_F(LanguageChoiceTest, CancelEscapeAndCloseStoreNothing) {
  const struct {
    const char* what;
    void (*act)(const ShownDialog&);
  } cases[] = {
      {"Cancel", [](const ShownDialog& d) { Press(d.item(IDCANCEL)); }},
      {"Esc", [](const ShownDialog& d) { PostMessageW(d.list(), WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"close", [](const ShownDialog& d) { PostMessageW(d.window(), WM_CLOSE, 0, 0); }},
  };
  for (const auto& c : cases) {
    ShownDialog dialog;
    ASSERT_NE(dialog.window(), nullptr) << c.what;
    // Spanish is selected first, so a stored value would show that a cancelling action still saved
    // the selection.
    SendMessageW(dialog.list(), LB_SETCURSEL, PositionOf(L"Español"), 0);
    c.act(dialog);
    EXPECT_EQ(dialog.Result(), 0) << c.what;
    EXPECT_EQ(StoredChoice(), std::nullopt) << c.what;
  }
}

// On the prefix's Western code page, where an ANSI text would turn Cyrillic
// and Japanese into question marks: each language's name in its own script,
// and the dialog in the stored language's words.
TEST_F(LanguageChoiceTest, NamesEveryLanguageInItsOwnScript) {
  // Asserting stops the test instead of letting it pass without proving anything on a code page
  // that could hold these scripts.
  ASSERT_EQ(GetACP(), 1252u) << "the test needs a code page without these scripts";
  // A private folder with only the library and the three files below, so the exact list and order
  // are known.
  const fs::path folder = fs::temp_directory_path() / L"SuiteTest-own-scripts";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(TestFolder() / L"phrasebook.dll", folder / L"phrasebook.dll");
  const struct {
    const wchar_t* file;
    const char* content;
  } files[] = {
      {L"english.lng", "[English]\nPHRASEBOOK_1=Language\n"},
      {L"japanese.lng", "[\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E]\nPHRASEBOOK_1=\xE8\xA8\x80\xE8\xAA\x9E\n"},
      {L"russian.lng",
       "[\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9]\n"
       "PHRASEBOOK_1=\xD0\xAF\xD0\xB7\xD1\x8B\xD0\xBA\n"                       // Язык
       "PHRASEBOOK_CANCEL=\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0\n"},  // Отмена
  };
  // Binary mode writes the \n line ends and the bytes unchanged. The temporary stream is flushed
  // and closed at the end of the statement.
  for (const auto& file : files) std::ofstream(folder / file.file, std::ios::binary) << file.content;
  // The stored name is the one the third file's section holds, as the listed names below show.
  SetChoice(L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439");
  {
    ShownDialog dialog(folder);
    ASSERT_NE(dialog.window(), nullptr);
    EXPECT_EQ(ListedLanguages(dialog.list()),
              (std::vector<std::wstring>{L"English", L"\u65E5\u672C\u8A9E",
                                         L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"}));
    // Index 2 is russian.lng's section: the files are listed in name order, english, japanese,
    // russian.
    EXPECT_EQ(SendMessageW(dialog.list(), LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(dialog.window()), L"\u042F\u0437\u044B\u043A");
    EXPECT_EQ(TextOf(dialog.item(IDCANCEL)), L"\u041E\u0442\u043C\u0435\u043D\u0430");
    EXPECT_EQ(TextOf(dialog.item(IDOK)), L"OK");  // the file lacks it: the dialog's own word
    Press(dialog.item(IDCANCEL));
    EXPECT_EQ(dialog.Result(), 0);
  }
  // remove_all with an error_code reports failure instead of throwing, so a file still in use
  // cannot fail the test after its checks.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

TEST(ShowLanguageDialog, WithoutTheLibraryIsNotConfirmed) {
  const fs::path empty = fs::temp_directory_path() / L"SuiteTest-no-phrasebook";
  fs::create_directories(empty);
  // Called directly on the test's thread, so it must return 0 without waiting for any input.
  EXPECT_EQ(platform::ShowLanguageDialog(empty.wstring()), 0);
  fs::remove_all(empty);
}

}  // namespace
