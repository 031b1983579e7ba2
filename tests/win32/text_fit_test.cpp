// Every text shows whole, in every language beside the test and in a long
// test language, at 96, 144 and 192 DPI: the real windows of tidemark and
// hivesafe are made with each language's texts and every control that
// shows a text is measured in its own font, as the system draws it. The
// language library's own dialog is asked the same in each language.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "../unit/fakes/scripted_message_boxes.h"
#include "common/text_source.h"
#include "display_checks.h"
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
#include "shell/layout.h"
#include "shell/link_label.h"
#include "scan/scan_state.h"
#include "shell/main_window.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDpis[] = {96, 144, 192};
// Every text of English, about 40 % longer: the longest a translation runs.
constexpr char kLongLanguage[] = "Long test language";

fs::path ProgramPath() { return fs::path(platform::Utf8ToWide(platform::ProgramFolder())); }

std::string FileContent(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sections of every language file beside the test, as the library
// finds them.
std::vector<phrasebook::LanguageSection> ShippedSections() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(ProgramPath())) {
    if (entry.path().extension() == L".lng") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<phrasebook::LanguageSection> sections;
  for (const fs::path& file : files) {
    for (auto& section : phrasebook::ParseLanguageFile(FileContent(file))) {
      sections.push_back(std::move(section));
    }
  }
  return sections;
}

// A text about 40 % longer: after every two or three letters of a word
// one more (an accented vowel, so that the text leaves ASCII too). Access
// keys, line breaks, placeholders and spaces stay where they were, so the
// text breaks into lines as a translation would.
std::string Lengthened(const std::string& utf8) {
  const std::wstring text = platform::Utf8ToWide(utf8);
  std::wstring longer;
  int budget = 0;  // tenths of a letter still owed
  for (wchar_t c : text) {
    longer += c;
    if (!iswalpha(c)) continue;
    budget += 4;
    if (budget >= 10) {
      budget -= 10;
      longer += L"\u00e9\u00f6\u00e4\u00fc\u00e8"[longer.size() % 5];
    }
  }
  return platform::WideToUtf8(longer);
}

phrasebook::TextTable LongTexts(std::vector<phrasebook::LanguageSection> sections) {
  phrasebook::TextTable texts = phrasebook::TextsOf(std::move(sections), "English");
  for (auto& [id, text] : texts) text = Lengthened(text);
  return texts;
}

std::vector<std::string> LanguagesToCheck() {
  std::vector<std::string> languages = phrasebook::LanguageNames(ShippedSections());
  languages.push_back(kLongLanguage);
  return languages;
}

class TableTexts : public common::TextSource {
 public:
  explicit TableTexts(phrasebook::TextTable texts) : texts_(std::move(texts)) {}
  std::string GetText(std::string_view id) override {
    const auto found = texts_.find(std::string(id));
    return found == texts_.end() ? std::string() : found->second;
  }
  bool empty() const { return texts_.empty(); }

 private:
  phrasebook::TextTable texts_;
};

phrasebook::TextTable TextsOf(const std::string& language) {
  if (language == kLongLanguage) return LongTexts(ShippedSections());
  return phrasebook::TextsOf(ShippedSections(), language);
}

TEST(LengthenedTest, KeepsKeysBreaksAndPlaceholdersAndRunsAboutFortyPercentLonger) {
  const std::string text = Lengthened("&Search again >\n%1 values");
  const std::wstring wide = platform::Utf8ToWide(text);
  EXPECT_EQ(wide.rfind(L"&S", 0), 0u);
  EXPECT_NE(wide.find(L" >\n%1 "), std::wstring::npos);
  const double letters = 17;  // "Search again values" without spaces
  EXPECT_NEAR(static_cast<double>(wide.size() - 24), letters * 0.4, 1.5);
}

// --- measuring what a control shows -------------------------------------

std::wstring ClassOf(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return name;
}

// The text's extent in the control's own font, as DrawTextW lays it out in
// `width` pixels (0: on one line).
SIZE Extent(HWND control, HFONT font, const std::wstring& text, UINT format, int width = 0) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | format);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {r.right - r.left, r.bottom - r.top};
}

HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

// The DPI the windows are laid out at now: the test process itself is not
// DPI aware, so the system answers 96 for its windows whatever their layout.
int current_dpi = 96;

int Scaled(int pixels_at_96) { return MulDiv(pixels_at_96, current_dpi, 96); }

// The part of `control`'s client area that siblings above it leave in
// view below its top (hivesafe's description runs under its list).
RECT VisibleClient(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  const RECT place = display_test::PlaceIn(control);
  for (HWND above = GetWindow(control, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    const RECT other = display_test::PlaceIn(above);
    RECT common{};
    if (IntersectRect(&common, &place, &other) && other.top > place.top) {
      client.bottom = std::min<LONG>(client.bottom, other.top - place.top);
    }
  }
  return client;
}

std::string Named(HWND control);

std::string Describe(HWND control, SIZE need, const RECT& room) {
  return Named(control) + " needs " + std::to_string(need.cx) + "x" +
         std::to_string(need.cy) + ", has " + std::to_string(room.right - room.left) + "x" +
         std::to_string(room.bottom - room.top);
}

// A button's text inside its borders: a push button's edges and focus
// rectangle, a check box's box and the gap after it.
std::string CheckButton(HWND button, const std::wstring& text) {
  const LONG_PTR type = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
  SIZE need = Extent(button, FontOf(button), text, DT_SINGLELINE);
  if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
    need.cx += Scaled(13 + 4);
  } else {
    need.cx += 2 * Scaled(3);
    need.cy += 2 * Scaled(2);
  }
  const RECT room = VisibleClient(button);
  if (need.cx <= room.right && need.cy <= room.bottom) return {};
  return Describe(button, need, room);
}

// A label wraps at its width: every line must show, and no word be wider.
std::string CheckLabel(HWND label, const std::wstring& text) {
  const RECT room = VisibleClient(label);
  const UINT prefix = (GetWindowLongPtrW(label, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  const SIZE need = Extent(label, FontOf(label), text, DT_WORDBREAK | DT_LEFT | prefix, room.right);
  if (need.cx <= room.right && need.cy <= room.bottom) return {};
  return Describe(label, need, room);
}

// A link draws its text on one line right of its picture, a square as high
// as the link.
std::string CheckLink(HWND link, const std::wstring& text) {
  SIZE need = Extent(link, FontOf(link), text, DT_SINGLELINE);
  const RECT room = VisibleClient(link);
  need.cx += std::min<LONG>(room.bottom, Scaled(16));
  if (need.cx <= room.right && need.cy <= room.bottom) return {};
  return Describe(link, need, room);
}

// Each column the list shows (a column of no width is hidden by design):
// its header's text with the header's margins within what the list shows
// of the column.
std::vector<std::string> CheckHeaders(HWND list) {
  std::vector<std::string> found;
  HWND header = ListView_GetHeader(list);
  if (!header) return found;
  RECT list_client{};
  GetClientRect(list, &list_client);
  for (int column = 0; column < Header_GetItemCount(header); ++column) {
    RECT item{};
    Header_GetItemRect(header, column, &item);
    if (item.right <= item.left) continue;
    item.right = std::min(item.right, list_client.right);
    wchar_t buffer[256] = {};
    HDITEMW info{};
    info.mask = HDI_TEXT;
    info.pszText = buffer;
    info.cchTextMax = 256;
    Header_GetItem(header, column, &info);
    SIZE need = Extent(header, FontOf(header), buffer, DT_SINGLELINE | DT_NOPREFIX);
    need.cx += 2 * Scaled(6);
    if (need.cx <= item.right - item.left) continue;
    found.push_back("header of list " + std::to_string(GetDlgCtrlID(list)) + " column " +
                    std::to_string(column) + " \"" + platform::WideToUtf8(buffer) + "\" needs " +
                    std::to_string(need.cx) + ", has " + std::to_string(item.right - item.left));
  }
  return found;
}

// Each item of a list box (the languages, each named in its own script)
// on one line within the box.
std::vector<std::string> CheckListItems(HWND list) {
  std::vector<std::string> found;
  RECT client{};
  GetClientRect(list, &client);
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    const SIZE need = Extent(list, FontOf(list), item, DT_SINGLELINE | DT_NOPREFIX);
    if (need.cx + Scaled(4) <= client.right) continue;
    found.push_back("list item \"" + platform::WideToUtf8(item) + "\" needs " +
                    std::to_string(need.cx + Scaled(4)) + ", has " + std::to_string(client.right));
  }
  return found;
}

bool ShowsText(HWND control) {
  const std::wstring name = ClassOf(control);
  return (name == L"Button" || name == L"Static" || name == shell::kLinkClass) &&
         GetWindowTextLengthW(control) > 0;
}

// What `control` shows of its text; empty when all.
std::vector<std::string> CheckControl(HWND control) {
  const std::wstring name = ClassOf(control);
  if (name == WC_LISTVIEWW) return CheckHeaders(control);
  if (name == L"ListBox") return CheckListItems(control);
  if (!ShowsText(control)) return {};
  const std::wstring text = shell::WideText(control);
  std::string found;
  if (name == L"Button") found = CheckButton(control, text);
  if (name == L"Static") found = CheckLabel(control, text);
  if (name == shell::kLinkClass) found = CheckLink(control, text);
  if (found.empty()) return {};
  return {found};
}

// A control laid below its window's visible area (the buttons the links
// stand for) is out of view by design; any other must lie inside it, and
// no two texts in view may cover each other.
bool InView(HWND control, const RECT& parent_client) {
  const RECT place = display_test::PlaceIn(control);
  return place.top < parent_client.bottom && place.left < parent_client.right;
}

// Where a control's text shows: a label's lines from its top, a button or
// a link all of it.
RECT TextPlace(HWND control) {
  RECT place = display_test::PlaceIn(control);
  if (ClassOf(control) != L"Static") return place;
  const LONG width = place.right - place.left;
  const UINT prefix = (GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  const SIZE need =
      Extent(control, FontOf(control), shell::WideText(control), DT_WORDBREAK | DT_LEFT | prefix, width);
  place.bottom = std::min<LONG>(place.bottom, place.top + need.cy);
  place.right = std::min<LONG>(place.right, place.left + need.cx);
  return place;
}

std::string Named(HWND control) {
  return platform::WideToUtf8(ClassOf(control)) + " " + std::to_string(GetDlgCtrlID(control)) +
         " \"" + platform::WideToUtf8(shell::WideText(control)) + "\"";
}

// The pictures the windows paint behind their controls, as designed
// (twips): no text may cover one.
struct Picture {
  const wchar_t* window_class;
  int page_id;  // a page of the main window; 0 for the window itself
  shell::TwipRect place;
};
constexpr Picture kPictures[] = {
    {L"TidemarkPage", shell::kPicTab0, {7455, 240, 2835, 3750}},
    {L"TidemarkPage", shell::kPicTab2, {7590, 360, 2835, 3750}},
    {L"TidemarkStart", 0, {615, 1440, 2835, 3750}},
    {L"HivesafeMain", 0, {495, 1245, 2640, 2670}},
};

std::vector<RECT> PicturesOf(HWND window) {
  std::vector<RECT> pictures;
  for (const Picture& picture : kPictures) {
    if (ClassOf(window) != picture.window_class) continue;
    if (picture.page_id && GetDlgCtrlID(window) != picture.page_id) continue;
    pictures.push_back(shell::Layout(current_dpi).Rect(picture.place));
  }
  return pictures;
}

std::vector<std::string> CheckPlaces(HWND parent, const std::vector<HWND>& children) {
  std::vector<std::string> found;
  RECT client{};
  GetClientRect(parent, &client);
  const std::vector<RECT> pictures = PicturesOf(parent);
  std::vector<HWND> in_view;
  for (HWND child : children) {
    if (!ShowsText(child) || !InView(child, client)) continue;
    const RECT place = TextPlace(child);
    if (place.left < 0 || place.top < 0 || place.right > client.right ||
        place.bottom > client.bottom) {
      found.push_back(Named(child) + " reaches out of its window (" + std::to_string(place.right) +
                      "," + std::to_string(place.bottom) + " in " + std::to_string(client.right) +
                      "x" + std::to_string(client.bottom) + ")");
    }
    for (const RECT& picture : pictures) {
      RECT common{};
      if (IntersectRect(&common, &place, &picture)) found.push_back(Named(child) + " covers the picture");
    }
    in_view.push_back(child);
  }
  for (size_t i = 0; i < in_view.size(); ++i) {
    for (size_t j = i + 1; j < in_view.size(); ++j) {
      const RECT a = TextPlace(in_view[i]);
      const RECT b = TextPlace(in_view[j]);
      RECT common{};
      if (IntersectRect(&common, &a, &b)) {
        found.push_back(Named(in_view[i]) + " and " + Named(in_view[j]) + " overlap at " +
                        std::to_string(common.left) + "," + std::to_string(common.top) + " " +
                        std::to_string(common.right) + "," + std::to_string(common.bottom));
      }
    }
  }
  return found;
}

std::vector<HWND> DirectChildren(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// Everything `window` shows of its texts, and of those of the panels in it.
std::vector<std::string> CutTexts(HWND window) {
  std::vector<std::string> found;
  const std::vector<HWND> children = DirectChildren(window);
  for (HWND child : children) {
    for (std::string& cut : CheckControl(child)) found.push_back(std::move(cut));
    if (GetWindow(child, GW_CHILD) && ClassOf(child) != WC_LISTVIEWW) {
      for (std::string& cut : CutTexts(child)) found.push_back(ClassOf(child) == L"TidemarkPage"
                                                                   ? "page " + std::to_string(GetDlgCtrlID(child)) + ": " + cut
                                                                   : cut);
    }
  }
  for (std::string& cut : CheckPlaces(window, children)) found.push_back(std::move(cut));
  return found;
}

// --- the windows in each language -----------------------------------------

class TextFitTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { shell::RegisterControlClasses(); }
  void SetUp() override { ASSERT_FALSE(texts_.empty()) << "no texts for " << GetParam(); }

  // Brings `window` to each DPI in turn and notes, under `name`, every
  // text it does not show whole there.
  void CheckAtEachDpi(const std::string& name, HWND window) {
    for (int dpi : kDpis) {
      display_test::MoveToDpi(window, dpi);
      current_dpi = dpi;
      for (const std::string& cut : CutTexts(window)) {
        cut_.push_back(GetParam() + ", " + name + ", " + std::to_string(dpi) + " DPI: " + cut);
      }
    }
  }

  void Report() const {
    if (cut_.empty()) return;
    std::string report;
    for (const std::string& line : cut_) report += line + "\n";
    ADD_FAILURE() << cut_.size() << " texts not whole:\n" << report;
  }

  TableTexts texts_{TextsOf(GetParam())};
  fakes::ScriptedMessageBoxes boxes_;
  std::vector<std::string> cut_;
};

TEST_P(TextFitTest, TidemarksWindowsShowEveryTextWhole) {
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
  CheckAtEachDpi("start page", window.start_page()->hwnd());

  // The scan button's caption follows the scan's state: each must fit,
  // the first one included.
  CheckAtEachDpi("main window", window.hwnd());
  for (const auto [state, name] : {std::pair{scan::ScanState::kRunning, "running"},
                                   std::pair{scan::ScanState::kIdle, "idle"}}) {
    window.ShowScanState(state);
    CheckAtEachDpi(std::string("main window (") + name + ")", window.hwnd());
  }

  shell::ExcludeDialog dialog(texts_, boxes_);
  ASSERT_TRUE(dialog.Create(window.hwnd()));
  CheckAtEachDpi("exclusion dialog", dialog.hwnd());
  Report();
}

// The backup tool over a program folder whose "Backups" cannot be made:
// its first backup stops at once, the window stays.
TEST_P(TextFitTest, HivesafesWindowShowsEveryTextWhole) {
  const fs::path folder = fs::temp_directory_path() / L"text fit test" / L"program";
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
    CheckAtEachDpi("hivesafe", window.hwnd());
  }
  std::error_code ignored;
  fs::remove_all(folder.parent_path(), ignored);
  Report();
}

// --- the language library's dialog ------------------------------------------

// A text as a language file writes it: line breaks and backslashes escaped.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\\') {
      escaped += "\\\\";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// A copy of the library in a folder of the test's own, beside every
// language file and the long test language: the library offers what lies
// beside it.
class LibraryCopy {
 public:
  LibraryCopy() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    fs::create_directories(folder_);
    std::wstring built = L"Z:" + platform::Utf8ToWide(SUITE_PROGRAM_DIR);
    std::replace(built.begin(), built.end(), L'/', L'\\');
    fs::copy_file(fs::path(built) / L"phrasebook.dll", folder_ / L"phrasebook copy.dll");
    for (const auto& entry : fs::directory_iterator(ProgramPath())) {
      if (entry.path().extension() == L".lng") fs::copy_file(entry.path(), folder_ / entry.path().filename());
    }
    std::ofstream out(folder_ / L"long test language.lng", std::ios::binary);
    out << "[" << kLongLanguage << "]\n";
    for (const auto& [id, text] : LongTexts(ShippedSections())) out << id << "=" << Escaped(text) << "\n";
    out.close();
    module_ = LoadLibraryW((folder_ / L"phrasebook copy.dll").c_str());
  }
  ~LibraryCopy() {
    if (module_) FreeLibrary(module_);
    std::error_code ignored;
    fs::remove_all(folder_.parent_path(), ignored);
  }
  using ShowLangDlgFn = short(__stdcall*)();
  ShowLangDlgFn Show() const {
    return module_ ? reinterpret_cast<ShowLangDlgFn>(GetProcAddress(module_, "ShowLangDlg")) : nullptr;
  }

 private:
  fs::path folder_ = fs::temp_directory_path() / L"text fit test" / L"library";
  HMODULE module_ = nullptr;
};

void StoreLanguage(const std::string& language) {
  const std::wstring name = platform::Utf8ToWide(language);
  RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Brightwell\\Phrasebook", L"Language", REG_SZ,
                  name.c_str(), static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
}

// What the timer finds in the dialog once it is up, at each DPI; then it
// cancels the dialog.
std::vector<std::string>* dialog_findings = nullptr;
std::string dialog_language;
int dialogs_seen = 0;

HWND DialogOfThisThread() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM into) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(into) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void CALLBACK LookAtDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = DialogOfThisThread();
  if (!dialog) return;  // not up yet: next tick
  KillTimer(nullptr, timer);
  ++dialogs_seen;
  for (int dpi : kDpis) {
    if (dpi != kDpis[0]) display_test::MoveToDpi(dialog, dpi);
    current_dpi = dpi;
    for (const std::string& cut : CutTexts(dialog)) {
      dialog_findings->push_back(dialog_language + ", language dialog, " + std::to_string(dpi) +
                                 " DPI: " + cut);
    }
  }
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST(LanguageDialogTextFitTest, ShowsEveryTextWholeInEveryLanguage) {
  ASSERT_EQ(platform::SystemDpi(), kDpis[0]) << "the dialog starts at the system's DPI";
  suite_test::SavedKey choice(HKEY_CURRENT_USER, L"Software\\Brightwell\\Phrasebook",
                              L"Software\\Brightwell");
  LibraryCopy library;
  ASSERT_NE(library.Show(), nullptr);
  std::vector<std::string> cut;
  dialog_findings = &cut;
  dialogs_seen = 0;
  const std::vector<std::string> languages = LanguagesToCheck();
  for (const std::string& language : languages) {
    StoreLanguage(language);
    dialog_language = language;
    SetTimer(nullptr, 0, 20, &LookAtDialog);
    EXPECT_EQ(library.Show()(), 0) << language;
  }
  dialog_findings = nullptr;
  EXPECT_EQ(dialogs_seen, static_cast<int>(languages.size())) << "the dialog came up in each language";
  std::string report;
  for (const std::string& line : cut) report += line + "\n";
  EXPECT_TRUE(cut.empty()) << cut.size() << " texts not whole:\n" << report;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (unsigned char c : info.param) name += std::isalnum(c) ? static_cast<char>(c) : '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextFitTest, ::testing::ValuesIn(LanguagesToCheck()),
                         TestName);

}  // namespace
