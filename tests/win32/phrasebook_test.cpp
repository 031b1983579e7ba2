// The language library through the programs' text lookup, the window icon
// routine, and the assets the build draws (icon group "AAA", clock.avi).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/phrasebook_texts.h"
#include "platform/win32/window_icon.h"

namespace {

namespace fs = std::filesystem;
using platform::PhrasebookTexts;

fs::path TestExecutableFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

fs::path CurrentDirectory() {
  wchar_t path[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, path);
  return fs::path(path);
}

// A program folder of the test's own, removed afterwards.
class ProgramFolder {
 public:
  // Any folder left by an earlier run under the same name is removed before it is made again, so
  // each test starts from an empty folder below the temporary directory. The throwing forms are
  // used here, so a folder that cannot be cleared ends the test with an exception.
  explicit ProgramFolder(const char* name) : path_(fs::temp_directory_path() / "SuiteTest" / name) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // The destructor uses the error_code form of remove_all, so a folder that cannot be removed,
  // such as one whose library is still loaded, is left behind without an exception escaping the
  // destructor.
  ~ProgramFolder() {
    SetCurrentDirectoryW(fs::temp_directory_path().c_str());  // a current directory cannot be removed
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

  // Puts a copy of the built library next to the language file. The library finds its language
  // files by its own path, so only this copy reads this folder's test.lng. Overwriting lets a test
  // add the library after the folder already holds one.
  void AddLibrary() const {
    fs::copy_file(TestExecutableFolder() / "phrasebook.dll", path_ / "phrasebook.dll",
                  fs::copy_options::overwrite_existing);
  }
  // Binary mode writes "\n" and "\r\n" exactly as given. Each call truncates and rewrites
  // test.lng, so the last content written is the one the library reads.
  void AddLanguageFile(const std::string& content) const {
    std::ofstream(path_ / "test.lng", std::ios::binary) << content;
  }

 private:
  fs::path path_;
};

// --- Texts from the real library ---------------------------------------------

// The export itself, as any program would bind it.
TEST(GetValueForID, WritesAtMostTheTextAreaAndLeavesUnknownIdsAlone) {
  ProgramFolder folder("PhrasebookExport");
  folder.AddLibrary();
  // The 300 characters of LONG are more than the 255 the text area takes plus its terminating
  // zero.
  folder.AddLanguageFile("[English]\nLONG=" + std::string(300, 'x') + "\nSHORT=Hi\n");
  // The library finds its language files by its own path, not the current folder.
  SetCurrentDirectoryW(fs::temp_directory_path().c_str());
  HMODULE library = LoadLibraryW((folder.path() / "phrasebook.dll").c_str());
  ASSERT_NE(library, nullptr);
  using GetValueForId = short(__stdcall*)(const char*, char*, short);
  const auto get_value_for_id = reinterpret_cast<GetValueForId>(GetProcAddress(library, "GetValueForID"));
  ASSERT_NE(get_value_for_id, nullptr);

  // Filling the area with '#' shows every byte the export writes and every byte it leaves alone.
  std::string area(300, '#');
  EXPECT_EQ(get_value_for_id("LONG", area.data(), 0), 1);
  // Of the 300 'x', only 255 are copied, followed by a zero: 256 bytes in all, so the last 44 of
  // the 300 must still be '#'.
  EXPECT_EQ(area.substr(0, 256), std::string(255, 'x') + '\0');
  EXPECT_EQ(area.substr(256), std::string(44, '#'));

  area.assign(300, '#');
  // An unknown id returns 0 and writes nothing at all, not even a terminating zero.
  EXPECT_EQ(get_value_for_id("UNKNOWN", area.data(), 0), 0);
  EXPECT_EQ(area, std::string(300, '#'));

  // The area still holds 300 '#' from the unknown id, so c_str() giving "Hi" proves the export
  // ends the text with its own zero.
  EXPECT_EQ(get_value_for_id("SHORT", area.data(), 0), 1);
  EXPECT_STREQ(area.c_str(), "Hi");
  FreeLibrary(library);
}

// The ANSI export on the prefix's Western code page: a character the code
// page lacks is one "?", and the cut keeps 255 bytes of whole characters.
TEST(GetValueForID, CutsTo255BytesOfTheAnsiCodePage) {
  // ASSERT rather than EXPECT, because on any other code page the expected bytes below would be
  // wrong and the checks meaningless.
  ASSERT_EQ(GetACP(), 1252u) << "the cases below are written for the Western code page";
  ProgramFolder folder("PhrasebookAnsiExport");
  folder.AddLibrary();
  // 300 copies of a two-byte UTF-8 character: 600 bytes in the file, but 300 characters, each of
  // which the Western code page lacks.
  const std::string cyrillic_300 = [] {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "\xD0\x96";  // Ж
    return text;
  }();
  // In ACCENTS, 254 'a' followed by two characters that each take one byte on the Western code
  // page make 256 bytes, one past the limit. In BEYOND, the pair follows 254 'a', so the pair's
  // form decides what fits.
  folder.AddLanguageFile("[English]\n"
                         "CYRILLIC=" + cyrillic_300 + "\n"
                         "ACCENTS=" + std::string(254, 'a') + "\xC3\xA9\xE2\x82\xAC\n"  // é €
                         "BEYOND=" + std::string(254, 'a') + "\xF0\x9F\x98\x80" "b\n");  // U+1F600
  HMODULE library = LoadLibraryW((folder.path() / "phrasebook.dll").c_str());
  ASSERT_NE(library, nullptr);
  using GetValueForId = short(__stdcall*)(const char*, char*, short);
  const auto get_value_for_id = reinterpret_cast<GetValueForId>(GetProcAddress(library, "GetValueForID"));
  ASSERT_NE(get_value_for_id, nullptr);
  // The code page's form of a pair ("?" on Windows, "??" under Wine) comes
  // whole or not at all.
  char pair[8] = {};
  const int pair_bytes = WideCharToMultiByte(CP_ACP, 0, L"\U0001F600", 2, pair, sizeof(pair), nullptr, nullptr);
  const struct {
    const char* id;
    std::string text;
  } cases[] = {
      {"CYRILLIC", std::string(255, '?')},
      {"ACCENTS", std::string(254, 'a') + "\xE9"},  // the euro sign no longer fits
      {"BEYOND", std::string(254, 'a') + (pair_bytes == 1 ? std::string(pair, 1) : std::string())},
  };
  for (const auto& c : cases) {
    // 256 bytes is the 255 the export may write plus its zero.
    std::string area(256, '\0');
    EXPECT_EQ(get_value_for_id(c.id, area.data(), 0), 1) << c.id;
    EXPECT_EQ(std::string(area.c_str()), c.text) << c.id;
  }
  FreeLibrary(library);
}

// The wide export: every script whatever the code page, at most 255 UTF-16
// units and at most what the caller's area holds, a pair never parted.
class WideExport : public ::testing::Test {
 protected:
  using GetValueForIdW = int(__stdcall*)(const char*, wchar_t*, int);

  // SetUp builds the folder, then loads the wide export. An ASSERT here ends the test before the
  // body runs, and TearDown still frees whatever was loaded.
  void SetUp() override {
    folder_.AddLibrary();
    // PAIR_AT_255 puts the pair at units 255 and 256, one unit past the limit. PAIR_AT_254 puts it
    // at units 254 and 255, which fit, so only "bc" is cut. LONG_CJK holds 300 characters of a
    // single UTF-16 unit each.
    folder_.AddLanguageFile("[English]\n"
                            "CYRILLIC=\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\n"  // Русский
                            "CJK=\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n"                          // 日本語
                            "BEYOND=a\xF0\x9F\x98\x80z\n"                                             // a U+1F600 z
                            "PAIR_AT_255=" + std::string(254, 'a') + "\xF0\x9F\x98\x80\n"
                            "PAIR_AT_254=" + std::string(253, 'a') + "\xF0\x9F\x98\x80" "bc\n"
                            "LONG_CJK=" + Repeated("\xE8\xAA\x9E", 300) + "\n"
                            "EMPTY=\n");
    library_ = LoadLibraryW((folder_.path() / "phrasebook.dll").c_str());
    ASSERT_NE(library_, nullptr);
    get_ = reinterpret_cast<GetValueForIdW>(GetProcAddress(library_, "GetValueForIDW"));
    ASSERT_NE(get_, nullptr);
  }
  // TearDown runs before folder_ is destroyed, so the library is unloaded before the folder
  // holding its file is removed.
  void TearDown() override {
    if (library_ != nullptr) FreeLibrary(library_);
  }

  static std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  }

  // Initialised at construction, before SetUp, so the folder exists and is empty when SetUp fills
  // it.
  ProgramFolder folder_{"PhrasebookWideExport"};
  HMODULE library_ = nullptr;
  GetValueForIdW get_ = nullptr;
};

TEST_F(WideExport, GivesEveryScriptAndCutsToWholeCharacters) {
  const std::wstring pair = L"\U0001F600";
  const struct {
    const char* id;
    int capacity;
    std::wstring text;
  } cases[] = {
      {"CYRILLIC", 300, L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"},
      {"CJK", 300, L"\u65E5\u672C\u8A9E"},
      {"BEYOND", 300, L"a" + pair + L"z"},
      {"PAIR_AT_255", 300, std::wstring(254, L'a')},  // the pair would be units 255 and 256
      {"PAIR_AT_254", 300, std::wstring(253, L'a') + pair},
      {"LONG_CJK", 300, std::wstring(255, L'\u8A9E')},
      {"EMPTY", 300, L""},
      // The caller's area is smaller: capacity - 1 units and the zero.
      {"CYRILLIC", 4, L"\u0420\u0443\u0441"},
      {"BEYOND", 3, L"a"},  // no room for both halves
      {"BEYOND", 4, L"a" + pair},
      {"CJK", 1, L""},
  };
  for (const auto& c : cases) {
    // 301 units give room for the largest capacity of 300 plus one unit past it that must stay
    // untouched.
    std::wstring area(301, L'#');
    const int written = get_(c.id, area.data(), c.capacity);
    // The count returned excludes the terminating zero.
    EXPECT_EQ(written, static_cast<int>(c.text.size())) << c.id << " " << c.capacity;
    EXPECT_EQ(area.substr(0, c.text.size() + 1), c.text + L'\0') << c.id << " " << c.capacity;
    // Nothing from capacity on is touched. For CYRILLIC with capacity 4, units 0 to 3 hold three
    // letters and the zero, and the 297 units from index 4 to 300 stay '#'.
    EXPECT_EQ(area.substr(c.capacity), std::wstring(301 - c.capacity, L'#')) << "beyond the area: " << c.id;
  }
}

TEST_F(WideExport, AnUnknownIdOrNoAreaGivesNothing) {
  std::wstring area(8, L'#');
  // An unknown id with a usable area returns -1 but still writes a zero at the start, so the
  // caller sees an empty text.
  EXPECT_EQ(get_("NO_SUCH_ID", area.data(), 8), -1);
  EXPECT_EQ(area, std::wstring(1, L'\0') + std::wstring(7, L'#'));  // an empty text
  area.assign(8, L'#');
  // With capacity 0, a null id or a null area, the call returns -1. In the first two cases the
  // area must stay untouched.
  EXPECT_EQ(get_("CJK", area.data(), 0), -1);
  EXPECT_EQ(get_(nullptr, area.data(), 8), -1);
  EXPECT_EQ(area, std::wstring(8, L'#'));
  EXPECT_EQ(get_("CJK", nullptr, 8), -1);
}

TEST(PhrasebookTexts, FindsAKnownIdAndGivesNothingForAnUnknownOne) {
  // The expected texts must be in the language file found beside the test executable. An empty id
  // gives the same empty text as an unknown one.
  PhrasebookTexts texts;  // the test's own folder, as a program's
  EXPECT_EQ(texts.GetText("HIVECARE_REGCLEANER_STRING_305"), "&Search for problems >");
  EXPECT_EQ(texts.GetText("HIVECARE_REGCLEANER_14"), "Invalid data location");
  EXPECT_EQ(texts.GetText("NO_SUCH_TEXT_ID"), "");
  EXPECT_EQ(texts.GetText(""), "");
}

TEST(PhrasebookTexts, ConvertsTextsAndKeepsThemWithinTheTextArea) {
  ProgramFolder folder("PhrasebookLimits");
  folder.AddLibrary();
  const std::string exactly_255(255, 'a');
  // 254 'b' plus "cdefg" is 259 characters, cut to 255: 254 'b' and the 'c'.
  const std::string too_long = std::string(254, 'b') + "cdefg";
  // CRLF line ends must be read the same as LF. The later [Deutsch] section's EXACT must not be
  // the text returned. LINES holds a backslash and an 'n', which the lookup turns into a real
  // newline.
  folder.AddLanguageFile("[English]\r\n"
                         "EXACT=" + exactly_255 + "\r\n"
                         "LONG=" + too_long + "\r\n"
                         "EMPTY=\r\n"
                         "ACCENTS=Gr\xC3\xBC\xC3\x9F" "e\r\n"
                         "SCRIPTS=\xD0\x96 \xE6\x97\xA5 \xF0\x9F\x98\x80\r\n"  // Ж 日 U+1F600
                         "PAIR_AT_255=" + std::string(254, 'p') + "\xF0\x9F\x98\x80\r\n"
                         "LINES=one\\ntwo\r\n"
                         "[Deutsch]\r\nEXACT=nicht die aktuelle Sprache\r\n");
  // The folder is passed as the program folder, so lookups use this folder's library and language
  // file.
  PhrasebookTexts texts(folder.path().wstring());

  const struct {
    const char* id;
    std::string text;
  } cases[] = {
      {"EXACT", exactly_255},
      {"LONG", too_long.substr(0, 255)},
      {"EMPTY", ""},
      {"ACCENTS", "Gr\xC3\xBC\xC3\x9F" "e"},
      {"SCRIPTS", "\xD0\x96 \xE6\x97\xA5 \xF0\x9F\x98\x80"},  // whatever the code page
      {"PAIR_AT_255", std::string(254, 'p')},  // 255 units, the pair kept whole
      {"LINES", "one\ntwo"},
      {"MISSING", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(texts.GetText(c.id), c.text) << c.id;
}

TEST(PhrasebookTexts, WithoutTheLibraryGivesNothingUntilItArrives) {
  ProgramFolder folder("PhrasebookAbsent");
  PhrasebookTexts texts(folder.path().wstring());
  // Asked twice with no library present: the missing library is not remembered as final, so the
  // lookup after the library and file arrive finds "Hello".
  EXPECT_EQ(texts.GetText("GREETING"), "");
  EXPECT_EQ(texts.GetText("GREETING"), "");

  folder.AddLibrary();
  folder.AddLanguageFile("[English]\nGREETING=Hello\n");
  EXPECT_EQ(texts.GetText("GREETING"), "Hello");
}

TEST(PhrasebookTexts, LeavesTheProgramFolderAsTheCurrentDirectory) {
  ProgramFolder folder("PhrasebookDirectory");
  // The folder has a language file but no library, and the lookup must still make the program
  // folder current.
  folder.AddLanguageFile("[English]\n");
  PhrasebookTexts texts(folder.path().wstring());
  for (int lookup = 0; lookup < 2; ++lookup) {  // also when it already is
    // The first pass starts from the temporary directory. The second starts with the program
    // folder already current.
    SetCurrentDirectoryW(lookup == 0 ? fs::temp_directory_path().c_str() : folder.path().c_str());
    texts.GetText("ANY");
    EXPECT_TRUE(fs::equivalent(CurrentDirectory(), folder.path()));
    // A relative file name now opens a file of the program folder.
    std::FILE* file = std::fopen("test.lng", "rb");
    EXPECT_NE(file, nullptr);
    if (file != nullptr) std::fclose(file);
  }
}

// --- The window icon ----------------------------------------------------------

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND CreatePlainWindow(HWND owner) {
  // The class is registered once per process. The static local's initialiser runs on the first
  // call only, and every later window reuses the same atom.
  static const ATOM window_class = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SuiteTestIconWindow";
    return RegisterClassW(&wc);
  }();
  // Without WS_CHILD, an owner makes an owned top-level window, which is what lets SetWindowIcon
  // walk an owner chain.
  return CreateWindowExW(0, MAKEINTATOM(window_class), L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, owner, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

bool HasIcons(HWND window) {
  // Both sizes must be set. A window with only one is neither HasIcons nor HasNoIcons.
  return SendMessageW(window, WM_GETICON, ICON_BIG, 0) != 0 && SendMessageW(window, WM_GETICON, ICON_SMALL, 0) != 0;
}

bool HasNoIcons(HWND window) {
  return SendMessageW(window, WM_GETICON, ICON_BIG, 0) == 0 && SendMessageW(window, WM_GETICON, ICON_SMALL, 0) == 0;
}

class WindowIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    // A chain of three: window_ is owned by middle_, which is owned by top_, which has no owner.
    top_ = CreatePlainWindow(nullptr);
    middle_ = CreatePlainWindow(top_);
    window_ = CreatePlainWindow(middle_);
    ASSERT_TRUE(top_ && middle_ && window_);
  }
  void TearDown() override { DestroyWindow(top_); }  // takes its owned windows along

  HWND top_ = nullptr, middle_ = nullptr, window_ = nullptr;
};

TEST_F(WindowIcon, GivesTheWindowAndItsTopLevelOwnerBothSizes) {
  platform::SetWindowIcon(window_, L"AAA", true);
  EXPECT_TRUE(HasIcons(window_));
  EXPECT_TRUE(HasIcons(top_));
  EXPECT_TRUE(HasNoIcons(middle_));  // only the top of the owner chain
  // Different handles for the two sizes show each size got its own image, not one image shared by
  // both.
  EXPECT_NE(SendMessageW(window_, WM_GETICON, ICON_BIG, 0), SendMessageW(window_, WM_GETICON, ICON_SMALL, 0));
}

TEST_F(WindowIcon, LeavesTheOwnerAloneWhenAskedTo) {
  platform::SetWindowIcon(window_, L"AAA", false);
  EXPECT_TRUE(HasIcons(window_));
  EXPECT_TRUE(HasNoIcons(top_));
}

TEST_F(WindowIcon, AWindowWithoutOwnerGetsItsIcons) {
  platform::SetWindowIcon(top_, L"AAA", true);
  EXPECT_TRUE(HasIcons(top_));
}

TEST_F(WindowIcon, AMissingResourceTakesTheIconsAway) {
  platform::SetWindowIcon(window_, L"AAA", true);
  // Setting a missing resource after a good one removes the icons already set, from the window and
  // its top-level owner alike.
  platform::SetWindowIcon(window_, L"NO_SUCH_ICON", true);
  EXPECT_TRUE(HasNoIcons(window_));
  EXPECT_TRUE(HasNoIcons(top_));
}

// The icon group as the build draws it: eight square images, 32 bits each.
#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bit_count;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST(ProgramIcon, HoldsEightSizesAt32BitsPerPixel) {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(self, L"AAA", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(resource, nullptr);
  const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(self, resource)));
  ASSERT_NE(group, nullptr);
  // The group starts with three WORDs, the third being the entry count, so entries begin at byte
  // 6.
  const WORD count = reinterpret_cast<const WORD*>(group)[2];
  const auto* entries = reinterpret_cast<const IconGroupEntry*>(group + 6);
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    EXPECT_EQ(entries[i].width, entries[i].height);
    EXPECT_EQ(entries[i].bit_count, 32);
    // A width byte of 0 means 256 pixels, the one size too large for a byte.
    sizes.push_back(entries[i].width == 0 ? 256 : entries[i].width);
  }
  // The sizes must also come in this order, largest first, as the group stores them.
  EXPECT_EQ(sizes, (std::vector<int>{256, 128, 96, 64, 48, 32, 24, 16}));
}

// --- The clock clip -------------------------------------------------------------

TEST(ClockClip, TheAnimationControlOpensAndPlaysIt) {
  // The animation class must be registered before an ANIMATE_CLASSW window can be created.
  INITCOMMONCONTROLSEX init{sizeof(init), ICC_ANIMATE_CLASS};
  ASSERT_TRUE(InitCommonControlsEx(&init));
  HWND owner = CreatePlainWindow(nullptr);
  // Shown without taking the focus, so the control is visible and its pixels can be read with
  // GetPixel.
  ShowWindow(owner, SW_SHOWNOACTIVATE);
  HWND animation = CreateWindowExW(0, ANIMATE_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 41, 39,
                                   owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(animation, nullptr);

  const std::wstring clip = (TestExecutableFolder() / "clock.avi").wstring();
  EXPECT_TRUE(Animate_Open(animation, clip.c_str()));

  // The first frame stands the right way up: the minute hand points at
  // twelve, on white.
  EXPECT_TRUE(Animate_Seek(animation, 0));
  HDC dc = GetDC(animation);
  // The points sit on the vertical line through the middle of the 41 by 39 control, one above the
  // centre and one below it. Only the hand pointing up makes the upper one blue.
  const COLORREF above_centre = GetPixel(dc, 20, 9), below_centre = GetPixel(dc, 20, 30);
  const COLORREF corner = GetPixel(dc, 0, 0);
  ReleaseDC(animation, dc);
  // Blue has to exceed red by more than 80 above the centre. Below it, blue must stay within 40 of
  // red, which rules out a clip drawn upside down.
  EXPECT_GT(GetBValue(above_centre), GetRValue(above_centre) + 80) << std::hex << above_centre;
  EXPECT_LT(GetBValue(below_centre), GetRValue(below_centre) + 40) << std::hex << below_centre;
  EXPECT_EQ(corner, RGB(255, 255, 255));

  // Play from frame 0 to the last frame, repeating without end, then stop and close, each call
  // reporting success.
  EXPECT_TRUE(Animate_Play(animation, 0, -1, -1));
  EXPECT_TRUE(Animate_Stop(animation));
  EXPECT_TRUE(Animate_Close(animation));
  DestroyWindow(owner);
}

}  // namespace
