// tidemark's repair end to end, in-process: broken values seeded under
// HKCU\Software\SuiteTest\repair, a real scan of the HKCU area, "Repair
// selected" and then "Repair all" pressed in the real window, and the whole
// of HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE compared before and after:
// only the values of the repaired rows may be gone.
#include <algorithm>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "registry_editor.h"
#include "tidemark_test_window.h"
#include "common/strings.h"
#include "platform/win32/win32_registry.h"
#include "repair/repair.h"
#include "scan/value_digest.h"

namespace {

using suite_test::ImportWithRegedit;
using tidemark_test::Row;
using tidemark_test::Rows;
using tidemark_test::WindowText;

constexpr wchar_t kTestKey[] = L"Software\\SuiteTest\\repair";
constexpr char kShownKey[] = "HKEY_CURRENT_USER\\software\\SuiteTest\\repair";
constexpr char kShownPath[] = "software\\SuiteTest\\repair";
constexpr wchar_t kTestClass[] = L"SuiteTest.repair.class";

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// Every key and value of a tree: key path -> value name -> type and data.
// Names are compared as the registry compares them, without case.
struct Value {
  DWORD type;
  std::vector<BYTE> data;
  bool operator==(const Value&) const = default;
};
using Snapshot = std::map<std::wstring, std::map<std::wstring, Value>>;

void Walk(HKEY key, const std::wstring& path, int depth, Snapshot& out) {
  std::map<std::wstring, Value>& values = out[Upper(path)];
  DWORD subkeys = 0, longest_key = 0, value_count = 0, longest_name = 0, longest_data = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &longest_key, nullptr,
                       &value_count, &longest_name, &longest_data, nullptr,
                       nullptr) != ERROR_SUCCESS) {
    return;
  }
  std::wstring name(longest_name + 2, L'\0');
  for (DWORD i = 0; i < value_count; ++i) {
    DWORD name_length = static_cast<DWORD>(name.size());
    DWORD type = 0;
    std::vector<BYTE> data(longest_data + 2);
    DWORD size = static_cast<DWORD>(data.size());
    if (RegEnumValueW(key, i, name.data(), &name_length, nullptr, &type, data.data(), &size) !=
        ERROR_SUCCESS) {
      continue;
    }
    data.resize(size);
    values[Upper(name.substr(0, name_length))] = {type, data};
  }
  if (depth > 64) return;  // a link loop would never end
  std::wstring child(longest_key + 2, L'\0');
  for (DWORD i = 0; i < subkeys; ++i) {
    DWORD length = static_cast<DWORD>(child.size());
    if (RegEnumKeyExW(key, i, child.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      continue;
    }
    const std::wstring child_name = child.substr(0, length);
    HKEY sub = nullptr;
    if (RegOpenKeyExW(key, child_name.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    Walk(sub, path + L"\\" + child_name, depth + 1, out);
    RegCloseKey(sub);
  }
}

Snapshot TakeSnapshot() {
  Snapshot snapshot;
  Walk(HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", 0, snapshot);
  Walk(HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE", 0, snapshot);
  return snapshot;
}

// What changed from `before` to `after`, one line per key or value:
// "-" gone, "+" new, "~" changed.
std::set<std::string> Differences(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> changes;
  auto line = [](char mark, const std::wstring& key, const std::wstring* name) {
    std::string text = std::string(1, mark) + " " + platform::WideToUtf8(key);
    if (name) text += " : " + platform::WideToUtf8(*name);
    return text;
  };
  for (const auto& [key, values] : before) {
    auto now = after.find(key);
    if (now == after.end()) {
      changes.insert(line('-', key, nullptr));
      continue;
    }
    for (const auto& [name, value] : values) {
      auto kept = now->second.find(name);
      if (kept == now->second.end()) {
        changes.insert(line('-', key, &name));
      } else if (!(kept->second == value)) {
        changes.insert(line('~', key, &name));
      }
    }
    for (const auto& [name, value] : now->second) {
      if (!values.count(name)) changes.insert(line('+', key, &name));
    }
  }
  for (const auto& [key, values] : after) {
    if (!before.count(key)) changes.insert(line('+', key, nullptr));
  }
  return changes;
}

// The line Differences gives for the deleted value of a problem row.
std::string Gone(const Row& row) {
  return "- " + platform::WideToUtf8(Upper(platform::Utf8ToWide(row[0]))) + " : " +
         platform::WideToUtf8(Upper(platform::Utf8ToWide(row[1])));
}

// The keys an undo file names, as written between the brackets.
std::set<std::string> UndoFileKeys(const std::string& file) {
  std::set<std::string> keys;
  HANDLE handle = CreateFileW(platform::Utf8ToWide(file).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return keys;
  std::wstring text(GetFileSize(handle, nullptr) / sizeof(wchar_t), L'\0');
  DWORD read = 0;
  ReadFile(handle, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
  CloseHandle(handle);
  // Only a key's line begins with "[": a value's begins with "@", a quote
  // or the indent of hex going on.
  for (std::size_t at = 0; (at = text.find(L"\r\n[", at)) != std::wstring::npos;) {
    const std::size_t end = text.find(L"]\r\n", at);
    if (end == std::wstring::npos) break;
    keys.insert(platform::WideToUtf8(text.substr(at + 3, end - at - 3)));
    at = end;
  }
  return keys;
}

class TidemarkRepairTest : public tidemark_test::TestKeyWindowTest {
 protected:
  TidemarkRepairTest() : TestKeyWindowTest(kTestKey) {}
  void SetUp() override {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kTestClass);
    TestKeyWindowTest::SetUp();
  }
  void TearDown() override {
    TestKeyWindowTest::TearDown();
    tidemark_test::RemoveUndoFiles();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kTestClass);
  }

  // Scans the HKCU area and keeps only the rows of the test key, so that the
  // repairs leave the rest of the prefix as it is.
  std::vector<Row> ScanTestKey() {
    CheckOnly(0);
    PressScan();
    HWND list = control(shell::kLvInvalidLoc);
    const std::vector<Row> rows = Rows(list);
    std::vector<int> others;  // the list is the window's model: rows leave through it
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      const std::string& location = rows[i][0];
      const bool ours = location == kShownKey ||
                        location.rfind(std::string(kShownKey) + "\\", 0) == 0;
      if (!ours) others.push_back(i);
    }
    window_->RemoveProblemRows(others);
    boxes_.shown.clear();
    return Rows(list);
  }

  void Select(const std::vector<int>& positions) {
    HWND list = control(shell::kLvInvalidLoc);
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    for (int i : positions) ListView_SetItemState(list, i, LVIS_SELECTED, LVIS_SELECTED);
  }

  // The question before deleting, then the message after it. Returns the
  // undo file the message names ("" when it names none).
  std::string ExpectAskedThenTold(const char* done_text) {
    EXPECT_EQ(boxes_.shown.size(), 2u);
    if (boxes_.shown.size() != 2u) return {};
    EXPECT_EQ(boxes_.shown[0].text, Text("HIVECARE_REGCLEANER_STRING_24"));
    EXPECT_EQ(boxes_.shown[0].title, Text("HIVECARE_REGCLEANER_STRING_166"));
    EXPECT_EQ(boxes_.shown[0].style, unsigned{platform::kMbYesNo | platform::kMbIconQuestion});
    EXPECT_EQ(boxes_.shown[1].title, Text("HIVECARE_REGCLEANER_STRING_85"));
    EXPECT_EQ(boxes_.shown[1].style, unsigned{platform::kMbOk | platform::kMbIconInformation});
    const std::string told = boxes_.shown[1].text;
    boxes_.shown.clear();
    // The text with the file's path in place of "%1", or without its paragraph.
    const std::string text = Text(done_text);
    const std::size_t mark = text.find("%1");
    if (told == repair::RepairDoneText(text, "")) return {};
    EXPECT_NE(mark, std::string::npos);
    EXPECT_TRUE(told.starts_with(text.substr(0, mark))) << told;
    EXPECT_TRUE(told.ends_with(text.substr(mark + 2))) << told;
    const std::string file = told.substr(mark, told.size() - (text.size() - 2));
    EXPECT_EQ(told, repair::RepairDoneText(text, file));
    return file;
  }
};

TEST_F(TidemarkRepairTest, DeletesExactlyTheValuesOfTheRepairedRows) {
  const std::wstring sound = L"C:\\windows\\notepad.exe";
  tidemark_test::SeedValues(kTestKey, {
      {L"", L"first", REG_SZ, L"C:\\missing\\repair\\one.exe"},
      {L"", L"sound", REG_SZ, sound},
      {L"", L"second", REG_SZ, L"C:\\missing\\repair\\two.exe"},
      {L"default", L"", REG_SZ, L"C:\\missing\\repair\\default.exe"},
      {L"default", L"kept", REG_SZ, sound},
      {L"sub", L"gone", REG_EXPAND_SZ, L"C:\\missing\\repair\\three.dll"},
      {L"sub", L"number", REG_DWORD, L"", 7},
      {L"sub\\deeper", L"last", REG_SZ, L"\"C:\\missing\\repair\\four.exe\" /q"},
      {L"sub\\hollow", L"", REG_NONE, L""},
  });
  const std::vector<Row> found = ScanTestKey();
  ASSERT_EQ(found.size(), 5u) << "the five broken values, the default one included";
  EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const Row& r) { return r[1].empty(); }),
            1);
  const Snapshot before = TakeSnapshot();

  // Rows 2 and 4 by the "Repair selected" link.
  Select({1, 3});
  tidemark_test::ClickLink(link(6));
  ExpectAskedThenTold("HIVECARE_REGCLEANER_STRING_84");
  EXPECT_EQ(Differences(before, TakeSnapshot()), (std::set<std::string>{Gone(found[1]), Gone(found[3])}));
  EXPECT_EQ(Rows(control(shell::kLvInvalidLoc)),
            (std::vector<Row>{found[0], found[2], found[4]}));

  // The rest by "Repair all", through the button the link stands for.
  SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0);
  ExpectAskedThenTold("HIVECARE_REGCLEANER_STRING_81");
  std::set<std::string> all;
  for (const Row& row : found) all.insert(Gone(row));
  EXPECT_EQ(Differences(before, TakeSnapshot()), all) << "no key may go, nothing else may change";
  EXPECT_EQ(ListView_GetItemCount(control(shell::kLvInvalidLoc)), 0);
  EXPECT_EQ(WindowText(control(shell::kLabel1)), Text("HIVECARE_REGCLEANER_STRING_83"));
  EXPECT_FALSE(IsWindowVisible(window_->hwnd()));
  ASSERT_NE(window_->start_page(), nullptr);
  EXPECT_TRUE(IsWindowVisible(window_->start_page()->hwnd()));
}

// Rules typed as a registry editor shows the keys ("Software", where the
// area's rows read "software"), or in capitals of another script, keep
// their values through "Repair all".
TEST_F(TidemarkRepairTest, RulesInAnyLetterCaseKeepTheirValuesThroughRepairAll) {
  tidemark_test::SeedValues(kTestKey, {
      {L"", L"listed", REG_SZ, L"C:\\missing\\repair\\one.exe"},
      {L"Kept", L"first", REG_SZ, L"C:\\missing\\repair\\two.exe"},
      {L"\u043F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0430", L"second", REG_SZ,
       L"C:\\missing\\repair\\three.exe"},
  });
  tidemark_test::ClickLink(link(3));
  const std::pair<std::string, bool> typed[] = {
      {"Software\\SuiteTest\\Repair\\KEPT", true},
      {"\u041F\u0420\u041E\u0413\u0420\u0410\u041C\u041C\u0410::SECOND", false},
  };
  for (const auto& [text, must_begin] : typed) {
    tidemark_test::WhenDialogShows([&](HWND dialog) {
      shell::SetText(GetDlgItem(dialog, shell::kTxtLocation), text);
      if (must_begin) SendMessageW(GetDlgItem(dialog, shell::kChkMustBegin), BM_CLICK, 0, 0);
      SendMessageW(GetDlgItem(dialog, shell::kOKButton), BM_CLICK, 0, 0);
    });
    SendMessageW(control(shell::kCmdExclude0), BM_CLICK, 0, 0);
  }
  ASSERT_EQ(window_->ExcludeRules().size(), 2u);

  const std::vector<Row> found = ScanTestKey();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0][1], "listed");
  const Snapshot before = TakeSnapshot();
  SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0);
  ExpectAskedThenTold("HIVECARE_REGCLEANER_STRING_81");
  EXPECT_EQ(Differences(before, TakeSnapshot()), (std::set<std::string>{Gone(found[0])}))
      << "the values the rules cover stay";
}

TEST_F(TidemarkRepairTest, NoDeletesNothingButStillTells) {
  tidemark_test::SeedValues(kTestKey, {{L"", L"first", REG_SZ, L"C:\\missing\\repair\\one.exe"}});
  const std::vector<Row> found = ScanTestKey();
  ASSERT_EQ(found.size(), 1u);
  const Snapshot before = TakeSnapshot();
  boxes_.yes_no_answer = platform::kIdNo;

  Select({0});
  tidemark_test::ClickLink(link(6));
  ExpectAskedThenTold("HIVECARE_REGCLEANER_STRING_84");
  tidemark_test::ClickLink(link(5));
  ExpectAskedThenTold("HIVECARE_REGCLEANER_STRING_81");

  EXPECT_TRUE(Differences(before, TakeSnapshot()).empty());
  EXPECT_EQ(Rows(control(shell::kLvInvalidLoc)), found);
  EXPECT_EQ(WindowText(control(shell::kLabel1)), Text("HIVECARE_REGCLEANER_STRING_83"));
}

// Writes a value's exact bytes below the test key.
void SetRaw(const std::wstring& subkey, const std::wstring& name, DWORD type,
            const std::vector<BYTE>& bytes) {
  const std::wstring path = std::wstring(kTestKey) + (subkey.empty() ? L"" : L"\\" + subkey);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // RegSetValueExW counts a terminator in for a string that lacks one when a
  // NUL follows it in memory (Windows and Wine alike): a non-NUL guard keeps
  // the stored bytes exactly these.
  std::vector<BYTE> guarded = bytes;
  guarded.insert(guarded.end(), {0xFF, 0xFF});
  ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, guarded.data(),
                           static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// UTF-16 LE bytes of `text`, which may hold NULs of its own.
std::vector<BYTE> Utf16Bytes(std::wstring_view text) {
  const BYTE* begin = reinterpret_cast<const BYTE*>(text.data());
  return {begin, begin + text.size() * sizeof(wchar_t)};
}

// Every kind of value a repair can meet is saved before it goes, and the
// registry editor puts each back byte for byte from the undo file.
TEST_F(TidemarkRepairTest, TheUndoFileRestoresEveryDeletedValueExactly) {
  using namespace std::string_view_literals;
  // Values the scan lists: their text names a missing file.
  SetRaw(L"", L"sz", REG_SZ, Utf16Bytes(L"C:\\missing\\undo\\a.exe\0"sv));
  SetRaw(L"", L"expand", REG_EXPAND_SZ, Utf16Bytes(L"C:\\missing\\undo\\%x%.dll\0"sv));
  SetRaw(L"", L"multi", REG_MULTI_SZ, Utf16Bytes(L"C:\\missing\\undo\\m.exe\0second\0\0"sv));
  SetRaw(L"", L"embedded", REG_SZ, Utf16Bytes(L"C:\\missing\\undo\\e.exe\0tail\0"sv));
  SetRaw(L"", L"quote\"back\\slash=eq \x041A\x0438\x0440\x0438\x043B\x043B", REG_SZ,
         Utf16Bytes(L"C:\\missing\\undo\\n.exe\0"sv));
  SetRaw(L"def", L"", REG_SZ, Utf16Bytes(L"C:\\missing\\undo\\d.exe\0"sv));
  // A string without its terminator cannot be put back exactly: it stays.
  SetRaw(L"", L"unterminated", REG_SZ, Utf16Bytes(L"C:\\missing\\undo\\t.exe"sv));
  std::vector<Row> found = ScanTestKey();
  ASSERT_EQ(found.size(), 7u);

  // Values of the other types, listed as other scanners list them.
  std::vector<BYTE> big(65536);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<BYTE>(i * 7 + i / 256);
  const struct {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> bytes;
  } others[] = {
      {L"binary64k", REG_BINARY, big},
      {L"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
      {L"dword3", REG_DWORD, {1, 2, 3}},
      {L"bigendian", REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78}},
      {L"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
      {L"none", REG_NONE, {}},
      {L"link", REG_LINK, Utf16Bytes(L"\\Registry\\Machine\\Software"sv)},
      {L"odd type", 0xFFFF0000, {0xDE, 0xAD, 0xBE, 0xEF, 0x00}},
  };
  for (const auto& other : others) {
    SetRaw(L"", other.name, other.type, other.bytes);
    const std::string_view bytes(reinterpret_cast<const char*>(other.bytes.data()),
                                 other.bytes.size());
    const scan::ProblemEntry row{platform::kCurrentUser, kShownPath,
                                 platform::WideToUtf8(other.name), "", other.type, 0,
                                 scan::RawValueDigest(other.type, bytes)};
    window_->AppendProblem(row);
  }
  const Snapshot before = TakeSnapshot();

  SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0);
  const std::string undo = ExpectAskedThenTold("HIVECARE_REGCLEANER_STRING_81");
  ASSERT_FALSE(undo.empty()) << "the message names the undo file";
  const std::vector<Row> left = Rows(control(shell::kLvInvalidLoc));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0][1], "unterminated");
  EXPECT_EQ(Differences(before, TakeSnapshot()).size(), 14u) << "every other value went";
  // The user's hive by its SID, spelled as the registry stores the keys (the
  // rows say "software"): imported by anyone, the values go back there.
  const std::string hive = "HKEY_USERS\\" + platform::Win32Registry().CurrentUserSid();
  const std::string key = hive + "\\Software\\SuiteTest\\repair";
  EXPECT_EQ(UndoFileKeys(undo), (std::set<std::string>{key, key + "\\def"}));

  ImportWithRegedit(undo);
  EXPECT_EQ(Differences(before, TakeSnapshot()), std::set<std::string>{})
      << "the undo file puts back every value, type and byte";
}

// When the undo file cannot be written (here a file stands where the backup
// folder should be), nothing is deleted and the user is told why.
// A value whose data changed after the scan read it stays with its row,
// also when the change is past the text the row shows; the user is told
// how many stayed before the message that ends the repair.
TEST_F(TidemarkRepairTest, ValuesThatChangedSinceTheScanStay) {
  using namespace std::string_view_literals;
  SetRaw(L"", L"same", REG_SZ, Utf16Bytes(L"C:\\missing\\changed\\a.exe\0"sv));
  SetRaw(L"", L"rewritten", REG_SZ, Utf16Bytes(L"C:\\missing\\changed\\b.exe\0"sv));
  SetRaw(L"", L"tail", REG_MULTI_SZ, Utf16Bytes(L"C:\\missing\\changed\\c.exe\0one\0\0"sv));
  const std::vector<Row> found = ScanTestKey();
  ASSERT_EQ(found.size(), 3u);
  SetRaw(L"", L"rewritten", REG_SZ, Utf16Bytes(L"C:\\missing\\changed\\new.exe\0"sv));
  SetRaw(L"", L"tail", REG_MULTI_SZ, Utf16Bytes(L"C:\\missing\\changed\\c.exe\0two\0\0"sv));
  const Snapshot before = TakeSnapshot();

  SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0);

  ASSERT_EQ(boxes_.shown.size(), 3u);
  EXPECT_EQ(boxes_.shown[1].text,
            common::ReplaceAll(Text("HIVECARE_REGCLEANER_STRING_313"), "%1", "2"));
  EXPECT_EQ(boxes_.shown[1].style, unsigned{platform::kMbOk | platform::kMbIconExclamation});
  const Row deleted = found[0][1] == "same" ? found[0] : found[1][1] == "same" ? found[1] : found[2];
  EXPECT_EQ(Differences(before, TakeSnapshot()), std::set<std::string>{Gone(deleted)});
  std::set<std::string> left;
  for (const Row& row : Rows(control(shell::kLvInvalidLoc))) left.insert(row[1]);
  EXPECT_EQ(left, (std::set<std::string>{"rewritten", "tail"}));
}

TEST_F(TidemarkRepairTest, NothingIsDeletedWhenTheUndoFileCannotBeWritten) {
  tidemark_test::RemoveUndoFiles();
  const std::wstring blocker = platform::Utf8ToWide(platform::ProgramFolder()) + L"\\Backups";
  HANDLE file = CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "a Backups folder is left from elsewhere";
  CloseHandle(file);
  tidemark_test::SeedValues(kTestKey, {{L"", L"first", REG_SZ, L"C:\\missing\\repair\\one.exe"}});
  const std::vector<Row> found = ScanTestKey();
  ASSERT_EQ(found.size(), 1u);
  const Snapshot before = TakeSnapshot();

  SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0);

  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].text,
            common::ReplaceAll(Text("HIVECARE_REGCLEANER_STRING_312"), "%1",
                               platform::WideToUtf8(blocker)));
  EXPECT_EQ(boxes_.shown[1].style, unsigned{platform::kMbOk | platform::kMbIconExclamation});
  EXPECT_TRUE(Differences(before, TakeSnapshot()).empty());
  EXPECT_EQ(Rows(control(shell::kLvInvalidLoc)), found);
  EXPECT_TRUE(IsWindowVisible(window_->hwnd())) << "the rows stay in view";
  DeleteFileW(blocker.c_str());
}

// Twenty broken values under the test key, scanned, every row selected.
std::vector<tidemark_test::Seed> TwentyBroken() {
  std::vector<tidemark_test::Seed> seeds;
  for (int i = 0; i < 20; ++i) {
    const std::wstring n = std::to_wstring(i);
    seeds.push_back({L"", L"v" + n, REG_SZ, L"C:\\missing\\repair\\many" + n + L".exe"});
  }
  return seeds;
}

// Clicks that arrive while a repair runs (they are handled in its yields):
// the scan button and the links do nothing, so no scan refills the list
// being repaired and no second repair starts; afterwards they work again.
TEST_F(TidemarkRepairTest, ScanAndLinksWaitForTheRepair) {
  tidemark_test::SeedValues(kTestKey, TwentyBroken());
  const std::vector<Row> found = ScanTestKey();
  ASSERT_EQ(found.size(), 20u);
  Select({0, 1, 2, 3, 4});
  const Snapshot before = TakeSnapshot();

  PostMessageW(control(shell::kCmdScan), BM_CLICK, 0, 0);
  PostMessageW(window_->hwnd(), WM_COMMAND, MAKEWPARAM(shell::LinkId(5), STN_CLICKED),
               reinterpret_cast<LPARAM>(link(5)));
  tidemark_test::ClickLink(link(6));

  MSG pending;
  EXPECT_FALSE(PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE) &&
               (pending.message == BM_CLICK || pending.message == WM_COMMAND))
      << "the clicks came in during the repair";
  ExpectAskedThenTold("HIVECARE_REGCLEANER_STRING_84");
  EXPECT_EQ(Differences(before, TakeSnapshot()).size(), 5u) << "only the five chosen values";
  EXPECT_EQ(Rows(control(shell::kLvInvalidLoc)).size(), 15u);
  EXPECT_TRUE(IsWindowEnabled(control(shell::kCmdScan)));
  for (int index : {1, 3, 4, 5, 6}) EXPECT_TRUE(IsWindowEnabled(link(index))) << index;
}

// The close box during a repair: the repair ends after its current row,
// nothing more is shown (no message, no start page), the program ends, and
// the undo file holds what was deleted.
TEST_F(TidemarkRepairTest, ClosingTheWindowEndsTheRepair) {
  tidemark_test::RemoveUndoFiles();
  tidemark_test::SeedValues(kTestKey, TwentyBroken());
  ASSERT_EQ(ScanTestKey().size(), 20u);
  const Snapshot before = TakeSnapshot();

  PostMessageW(window_->hwnd(), WM_CLOSE, 0, 0);
  SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0);

  EXPECT_EQ(window_->hwnd(), nullptr);
  ASSERT_EQ(boxes_.shown.size(), 1u) << "the question, nothing after it";
  EXPECT_TRUE(window_->start_page() == nullptr || !IsWindowVisible(window_->start_page()->hwnd()));
  MSG msg{};
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  const std::size_t deleted = Differences(before, TakeSnapshot()).size();
  EXPECT_GE(deleted, 1u);
  EXPECT_LT(deleted, 20u) << "the repair ended early";

  const std::wstring folder = platform::Utf8ToWide(platform::ProgramFolder()) + L"\\Backups";
  WIN32_FIND_DATAW file;
  HANDLE search = FindFirstFileW((folder + L"\\Repair undo *.reg").c_str(), &file);
  ASSERT_NE(search, INVALID_HANDLE_VALUE) << "the undo file of what was deleted";
  FindClose(search);
  ImportWithRegedit(platform::WideToUtf8(folder + L"\\" + file.cFileName));
  EXPECT_TRUE(Differences(before, TakeSnapshot()).empty());
}

// A name holding an unpaired surrogate is listed as itself, beside the name
// that holds U+FFFD in its place, and a repair deletes exactly the one
// chosen; its undo file puts it back.
TEST_F(TidemarkRepairTest, NamesWithUnpairedSurrogatesSurviveTheRoundTrip) {
  using namespace std::string_view_literals;
  const std::wstring lone(L"A\xD800"), replaced(L"A\xFFFD");
  SetRaw(L"", lone, REG_SZ, Utf16Bytes(L"C:\\missing\\repair\\lone.exe\0"sv));
  SetRaw(L"", replaced, REG_SZ, Utf16Bytes(L"C:\\missing\\repair\\replaced.exe\0"sv));
  const std::vector<Row> found = ScanTestKey();
  ASSERT_EQ(found.size(), 2u);
  const std::string lone_name = platform::WideToUtf8(lone);
  EXPECT_NE(lone_name, platform::WideToUtf8(replaced));
  EXPECT_EQ(platform::Utf8ToWide(lone_name), lone) << "the name converts back unchanged";
  const int chosen = found[0][1] == lone_name ? 0 : 1;
  ASSERT_EQ(found[chosen][1], lone_name);
  const Snapshot before = TakeSnapshot();

  Select({chosen});
  tidemark_test::ClickLink(link(6));
  const std::string undo = ExpectAskedThenTold("HIVECARE_REGCLEANER_STRING_84");
  EXPECT_EQ(Differences(before, TakeSnapshot()), std::set<std::string>{Gone(found[chosen])});
  EXPECT_EQ(Rows(control(shell::kLvInvalidLoc)), std::vector<Row>{found[1 - chosen]});

  ASSERT_FALSE(undo.empty());
  ImportWithRegedit(undo);
  EXPECT_TRUE(Differences(before, TakeSnapshot()).empty()) << "the undo file restores the name";
}

// A row of HKEY_CLASSES_ROOT: the undo file names the key where it lives,
// the machine's classes here, and the registry editor puts the value back.
TEST_F(TidemarkRepairTest, AClassesRowIsSavedWhereItsKeyLives) {
  using namespace std::string_view_literals;
  const std::vector<BYTE> bytes = Utf16Bytes(L"C:\\missing\\repair\\class.exe\0"sv);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, kTestClass, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, L"", 0, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ScanTestKey();
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  window_->AppendProblem({platform::kClassesRoot, "suitetest.REPAIR.class", "", "", REG_SZ, 0,
                          scan::RawValueDigest(REG_SZ, data)});
  const Snapshot before = TakeSnapshot();

  SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0);
  const std::string undo = ExpectAskedThenTold("HIVECARE_REGCLEANER_STRING_81");
  ASSERT_FALSE(undo.empty()) << "the value was deleted";
  EXPECT_EQ(Rows(control(shell::kLvInvalidLoc)).size(), 0u);
  const std::set<std::string> keys = UndoFileKeys(undo);
  ASSERT_EQ(keys.size(), 1u);
  const std::string& named = *keys.begin();
  EXPECT_TRUE(common::EqualIgnoringAsciiCase(named.substr(0, named.find("\\SuiteTest")),
                                             "HKEY_LOCAL_MACHINE\\Software\\Classes"))
      << named;
  EXPECT_TRUE(named.ends_with("\\SuiteTest.repair.class")) << named;
  EXPECT_EQ(Differences(before, TakeSnapshot()).size(), 1u);

  ImportWithRegedit(undo);
  EXPECT_EQ(Differences(before, TakeSnapshot()), std::set<std::string>{});
}

}  // namespace
