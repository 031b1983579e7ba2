// What Windows lays out that a plain walk would judge wrongly, end to end
// over the real registry: a registry link made by the test and Wine's own
// links below Wow6432Node lead to values that tidemark and tidescan list
// once, under their real key; Windows' own records (Winlogon, the Session
// Manager, services, profiles, shell folders, policies, RunOnce, the
// servicing stores) seeded with missing files are never listed, so "Repair
// all" leaves them, while a Run entry naming a missing file still goes.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/strings.h"
#include "console/scan_records.h"
#include "fakes/json_reader.h"
#include "tidemark_test_window.h"
#include "tidescan_runner.h"

namespace {

using tidemark_test::Row;
using tidemark_test::Rows;
using tidescan_test::Outcome;

constexpr wchar_t kTestKey[] = L"Software\\SuiteTest\\records";
// Every value a test plants carries this in its name (or its key's).
constexpr char kMark[] = "SuiteTestRecord";

// Keys and values a test plants in places Windows owns, gone with it: each
// value, and each key the test had to make (from the first that was not
// there). A key made through a link is made at its target, and so goes there.
class Planted {
 public:
  Planted() = default;
  Planted(const Planted&) = delete;
  Planted& operator=(const Planted&) = delete;
  ~Planted() {
    for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(it->root, it->key.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, it->name.c_str());
        RegCloseKey(key);
      }
    }
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      RegDeleteTreeW(it->first, it->second.c_str());
      RegDeleteKeyW(it->first, it->second.c_str());
    }
  }

  void Value(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type,
             const std::wstring& text) {
    RememberMadeKey(root, key);
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                              nullptr),
              ERROR_SUCCESS)
        << platform::WideToUtf8(key);
    // A multi-string ends with two NULs; every other text with one.
    const std::size_t units = text.size() + (type == REG_MULTI_SZ ? 2 : 1);
    std::wstring data = text;
    data.resize(units, L'\0');
    EXPECT_EQ(RegSetValueExW(handle, name.c_str(), 0, type,
                             reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(units * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(handle);
    values_.push_back({root, key, name});
  }

  static bool HasValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
      return false;
    }
    const bool there =
        RegQueryValueExW(handle, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return there;
  }

 private:
  struct PlantedValue {
    HKEY root;
    std::wstring key;
    std::wstring name;
  };

  void RememberMadeKey(HKEY root, const std::wstring& key) {
    for (std::size_t at = 0;; at = key.find(L'\\', at + 1)) {
      const std::wstring prefix = at == std::wstring::npos ? key : key.substr(0, at);
      HKEY handle = nullptr;
      if (RegOpenKeyExW(root, prefix.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        made_.emplace_back(root, prefix);
        return;
      }
      RegCloseKey(handle);
      if (at == std::wstring::npos) return;
    }
  }

  std::vector<PlantedValue> values_;
  std::vector<std::pair<HKEY, std::wstring>> made_;
};

// A registry link made as Windows makes one (REG_OPTION_CREATE_LINK and a
// REG_LINK "SymbolicLinkValue" naming the target as the kernel does), and
// deleted as one: opened as the link itself, never through it.
class RegistryLink {
 public:
  RegistryLink(HKEY root, std::wstring path, const std::wstring& kernel_target)
      : root_(root), path_(std::move(path)) {
    HKEY link = nullptr;
    made_ = RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                            KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link,
                            nullptr) == ERROR_SUCCESS;
    if (!made_) return;
    made_ = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                           reinterpret_cast<const BYTE*>(kernel_target.data()),
                           static_cast<DWORD>(kernel_target.size() * sizeof(wchar_t))) ==
            ERROR_SUCCESS;
    RegCloseKey(link);
  }
  ~RegistryLink() {
    using NtDeleteKeyFunction = LONG(NTAPI*)(HANDLE);
    const auto delete_key = reinterpret_cast<NtDeleteKeyFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    HKEY link = nullptr;
    if (delete_key && RegOpenKeyExW(root_, path_.c_str(), REG_OPTION_OPEN_LINK, DELETE, &link) ==
                          ERROR_SUCCESS) {
      delete_key(link);
      RegCloseKey(link);
    }
  }
  bool made() const { return made_; }

 private:
  HKEY root_;
  std::wstring path_;
  bool made_ = false;
};

class SystemRecordsTest : public tidemark_test::TestKeyWindowTest {
 protected:
  SystemRecordsTest() : TestKeyWindowTest(kTestKey) {}

  void SetUp() override {
    TestKeyWindowTest::SetUp();
    sid_ = platform::Utf8ToWide(registry_.CurrentUserSid());
    ASSERT_FALSE(sid_.empty());
  }
  void TearDown() override {
    TestKeyWindowTest::TearDown();
    tidemark_test::RemoveUndoFiles();
  }

  // The window's rows after a scan of the areas at `positions` (0: HKCU, 2: HKLM).
  std::vector<Row> ScanInWindow(std::initializer_list<int> positions) {
    HWND areas = control(shell::kLvLocations);
    for (int i = 0; i < ListView_GetItemCount(areas); ++i) {
      ListView_SetCheckState(areas, i,
                             std::find(positions.begin(), positions.end(), i) != positions.end());
    }
    PressScan();
    boxes_.shown.clear();
    return Rows(control(shell::kLvInvalidLoc));
  }

  // tidescan's records of `areas`, all of them (the exclusion file left out).
  std::vector<console::ProblemRecord> ScanWithTidescan(const std::wstring& areas) {
    const Outcome outcome = tidescan_.Run(L"--areas " + areas + L" --no-exclude");
    EXPECT_EQ(outcome.status, 1u) << outcome.err;  // problems found: the test's own
    return fakes::ReadJsonLines(outcome.out);
  }

  // "location :: name" of the rows or records that carry `mark`.
  template <class Item, class Field>
  static std::vector<std::string> Marked(const std::vector<Item>& items, const std::string& mark,
                                         Field location_and_name) {
    std::vector<std::string> found;
    for (const Item& item : items) {
      const auto [location, name] = location_and_name(item);
      if (common::Contains(common::UpperAscii(location + " :: " + name), common::UpperAscii(mark))) {
        found.push_back(location + " :: " + name);
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::vector<std::string> MarkedRows(const std::vector<Row>& rows, const std::string& mark) {
    return Marked(rows, mark, [](const Row& r) { return std::pair(r[0], r[1]); });
  }
  static std::vector<std::string> MarkedRecords(const std::vector<console::ProblemRecord>& records,
                                                const std::string& mark) {
    return Marked(records, mark, [](const console::ProblemRecord& r) {
      return std::pair(r.location, r.value_name);
    });
  }

  std::wstring sid_;
  tidescan_test::TidescanRunner tidescan_{L"suite-records-test"};
};

TEST_F(SystemRecordsTest, AValueBehindALinkIsListedOnceUnderItsRealKey) {
  const std::wstring real = std::wstring(kTestKey) + L"\\Real";
  tidemark_test::SeedValues(real, {{L"", L"SuiteTestRecordLinked", REG_SZ,
                                    L"C:\\missing\\records\\linked.exe"}});
  const RegistryLink link(HKEY_CURRENT_USER, std::wstring(kTestKey) + L"\\Link",
                          L"\\REGISTRY\\USER\\" + sid_ + L"\\" + real);
  ASSERT_TRUE(link.made());
  // The link leads where it says: a value read through it is the target's.
  ASSERT_TRUE(Planted::HasValue(HKEY_CURRENT_USER, std::wstring(kTestKey) + L"\\Link",
                                L"SuiteTestRecordLinked"));

  // Wine links the 32-bit view's App Paths to the 64-bit key (Windows
  // shares it too): a program registered there is listed once.
  Planted planted;
  const std::wstring app_paths =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\SuiteTestRecordApp.exe";
  planted.Value(HKEY_LOCAL_MACHINE, app_paths, L"", REG_SZ, L"C:\\missing\\records\\app.exe");

  const std::string shown = "HKEY_CURRENT_USER\\software\\SuiteTest\\records\\Real :: SuiteTestRecordLinked";
  const std::string app =
      "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
      "SuiteTestRecordApp.exe :: ";
  const std::vector<std::string> expected = {shown, app};

  EXPECT_EQ(MarkedRows(ScanInWindow({0, 2}), kMark), expected);
  const std::vector<console::ProblemRecord> records = ScanWithTidescan(L"HKCU,HKU,HKLM");
  // HKEY_USERS\<SID>\Software is the current user's, walked as HKCU.
  EXPECT_EQ(MarkedRecords(records, kMark), expected);
}

TEST_F(SystemRecordsTest, WindowsOwnRecordsAreNeverListedOrRepaired) {
  const std::wstring gone = L"C:\\missing\\records\\";
  const std::wstring name = L"SuiteTestRecord";
  struct Place {
    HKEY root;
    std::wstring key;
  };
  const Place records[] = {
      {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"},
      {HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager"},
      {HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager\\Memory Management"},
      {HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Services\\SuiteTestRecordSvc"},
      {HKEY_LOCAL_MACHINE,
       L"Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-0-0-0-4242"},
      {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"},
      {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"},
      {HKEY_CURRENT_USER, L"Software\\Policies\\SuiteTestRecordVendor"},
      {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\DisallowRun"},
      {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"},
      {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx\\0001"},
      {HKEY_LOCAL_MACHINE,
       L"Software\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\SuiteTestRecord"},
      {HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"},
  };
  Planted planted;
  for (const Place& place : records) {
    planted.Value(place.root, place.key, name, REG_SZ, gone + L"record.exe");
  }
  // What a pending rename and a paging file look like.
  planted.Value(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager",
                L"SuiteTestRecordRenames", REG_MULTI_SZ,
                std::wstring(L"\\??\\C:\\missing\\records\\new.dll") + L'\0' +
                    L"!\\??\\C:\\missing\\records\\old.dll");
  // Beside them, a Run entry naming a missing file is listed, and so is
  // a value of the test's own key; a comma list with one present entry is not.
  const std::wstring run = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  planted.Value(HKEY_CURRENT_USER, run, L"SuiteTestRecordRun", REG_SZ, gone + L"run.exe");
  tidemark_test::SeedValues(kTestKey, {
      {L"", L"SuiteTestRecordPlain", REG_SZ, gone + L"plain.exe"},
      {L"", L"SuiteTestRecordCommaList", REG_SZ,
       gone + L"agent.exe,C:\\windows\\system32\\notepad.exe,"},
  });

  const std::vector<std::string> listed = {
      "HKEY_CURRENT_USER\\software\\Microsoft\\Windows\\CurrentVersion\\Run :: SuiteTestRecordRun",
      "HKEY_CURRENT_USER\\software\\SuiteTest\\records :: SuiteTestRecordPlain",
  };
  EXPECT_EQ(MarkedRecords(ScanWithTidescan(L"HKCU,HKU,HKLM,VDD"), kMark), listed);

  const std::vector<Row> rows = ScanInWindow({0, 1, 2, 4});
  ASSERT_EQ(MarkedRows(rows, kMark), listed);

  // "Repair all" over the planted rows alone: the rest of the prefix stays.
  std::vector<int> others;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (!common::Contains(rows[i][1], kMark)) others.push_back(i);
  }
  window_->RemoveProblemRows(others);
  SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0);
  EXPECT_EQ(ListView_GetItemCount(control(shell::kLvInvalidLoc)), 0);

  EXPECT_FALSE(Planted::HasValue(HKEY_CURRENT_USER, run, L"SuiteTestRecordRun"));
  EXPECT_FALSE(Planted::HasValue(HKEY_CURRENT_USER, kTestKey, L"SuiteTestRecordPlain"));
  for (const Place& place : records) {
    EXPECT_TRUE(Planted::HasValue(place.root, place.key, name)) << platform::WideToUtf8(place.key);
  }
  EXPECT_TRUE(Planted::HasValue(HKEY_LOCAL_MACHINE,
                                L"System\\CurrentControlSet\\Control\\Session Manager",
                                L"SuiteTestRecordRenames"));
}

}  // namespace
