// tidemark over what real registries hold, end to end in-process: search
// paths, escaped text and the 32-bit view of the classes seeded under
// HKCU\Software\SuiteTest\realworld, a real scan of HKCU and HKU together
// (the current user's hive is both), and the repairs pressed in the window.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/strings.h"
#include "tidemark_test_window.h"

namespace {

using tidemark_test::Row;
using tidemark_test::Rows;

constexpr wchar_t kTestKey[] = L"Software\\SuiteTest\\realworld";
constexpr char kTestPath[] = "software\\SuiteTest\\realworld";

class TidemarkRealRegistryTest : public tidemark_test::MainWindowTest {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    MainWindowTest::SetUp();
    sid_ = registry_.CurrentUserSid();
    ASSERT_FALSE(sid_.empty());
  }
  void TearDown() override {
    window_.reset();
    suite_test::RemoveTestKey(kTestKey);
    tidemark_test::RemoveUndoFiles();
    MainWindowTest::TearDown();
  }

  // The test key as HKEY_CURRENT_USER and as HKEY_USERS\<SID> show it.
  bool UnderTestKey(const std::string& location) const {
    const std::string upper = common::UpperAscii(location);
    for (const std::string& root :
         {std::string("HKEY_CURRENT_USER\\"), "HKEY_USERS\\" + sid_ + "\\"}) {
      const std::string key = common::UpperAscii(root + kTestPath);
      if (upper == key || upper.starts_with(key + "\\")) return true;
    }
    return false;
  }

  // Scans the areas HKCU and HKU and keeps only the rows of the test key,
  // so that the repairs leave the rest of the prefix as it is.
  std::vector<Row> ScanBothUserAreas() {
    HWND areas = control(shell::kLvLocations);
    for (int i = 0; i < ListView_GetItemCount(areas); ++i) {
      ListView_SetCheckState(areas, i, i == 0 || i == 1);  // HKEY_CURRENT_USER, HKEY_USERS
    }
    PressScan();
    HWND list = control(shell::kLvInvalidLoc);
    all_rows_ = Rows(list);
    std::vector<int> others;  // the list is the window's model: rows leave through it
    for (int i = 0; i < static_cast<int>(all_rows_.size()); ++i) {
      if (!UnderTestKey(all_rows_[i][0])) others.push_back(i);
    }
    window_->RemoveProblemRows(others);
    boxes_.shown.clear();
    return Rows(list);
  }

  std::string sid_;
  std::vector<Row> all_rows_;
};

TEST_F(TidemarkRealRegistryTest, ListsOnlyBrokenReferencesAndEachOnce) {
  tidemark_test::SeedValues(kTestKey, {
      // A search path whose first entry is gone: the others still serve.
      {L"", L"Path", REG_EXPAND_SZ,
       L"C:\\missing\\realworld\\bin;%SystemRoot%\\system32;C:\\windows"},
      // A list whose every entry is a missing drive path.
      {L"", L"AllGone", REG_SZ, L"C:\\missing\\realworld\\a;C:\\missing\\realworld\\b"},
      // A path escaped inside JSON is not a file reference.
      {L"", L"Json", REG_SZ,
       L"{\"image\":\"C:\\\\Users\\\\me\\\\missing\\\\a.jpg\",\"size\":3}"},
      {L"", L"Plain", REG_SZ, L"C:\\missing\\realworld\\plain.exe"},
      // The 32-bit view of the classes is left to the class scanners.
      {L"Wow6432Node\\Classes\\CLSID\\{5}", L"", REG_SZ, L"C:\\missing\\realworld\\class.dll"},
  });

  const std::vector<Row> found = ScanBothUserAreas();
  std::vector<std::string> names;
  for (const Row& row : found) names.push_back(row[0] + " :: " + row[1]);
  const std::string key = std::string("HKEY_CURRENT_USER\\") + kTestPath;
  EXPECT_EQ(names, (std::vector<std::string>{key + " :: AllGone", key + " :: Plain"}));

  // Nothing of the current user's software is listed a second time.
  const std::string twice = common::UpperAscii("HKEY_USERS\\" + sid_ + "\\Software");
  for (const Row& row : all_rows_) {
    const std::string upper = common::UpperAscii(row[0]);
    EXPECT_FALSE(upper == twice || upper.starts_with(twice + "\\")) << row[0];
  }
}

// Keys a test makes below HKEY_CURRENT_USER, each below a parent that may
// already be there: the keys go again, and the parents the test made.
class MadeKeys {
 public:
  explicit MadeKeys(std::vector<std::wstring> keys) : keys_(std::move(keys)) {
    for (const std::wstring& key : keys_) {
      const std::wstring parent = key.substr(0, key.rfind(L'\\'));
      HKEY handle = nullptr;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, parent.c_str(), 0, KEY_READ, &handle) == ERROR_SUCCESS) {
        RegCloseKey(handle);
      } else {
        made_parents_.push_back(parent);
      }
    }
  }
  ~MadeKeys() {
    for (const std::wstring& key : keys_) {
      RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
      RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    }
    for (const std::wstring& parent : made_parents_) RegDeleteKeyW(HKEY_CURRENT_USER, parent.c_str());
  }
  const std::wstring& operator[](std::size_t at) const { return keys_[at]; }

 private:
  std::vector<std::wstring> keys_;
  std::vector<std::wstring> made_parents_;
};

// Windows Installer's records in the user's hive: component paths that may
// be missing on purpose are neither listed nor (so) deleted.
TEST_F(TidemarkRealRegistryTest, LeavesWindowsInstallerRecordsAlone) {
  const MadeKeys made({L"Software\\Microsoft\\Installer\\SuiteTestProduct",
                       L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\SuiteTestFolders"});
  tidemark_test::SeedValues(made[0], {{L"Features", L"Main", REG_SZ,
                                       L"C:\\missing\\realworld\\advertised.exe"}});
  tidemark_test::SeedValues(made[1], {{L"", L"C:\\missing\\realworld\\folder\\", REG_SZ,
                                       L"C:\\missing\\realworld\\folder\\"}});
  tidemark_test::SeedValues(kTestKey,
                            {{L"", L"Plain", REG_SZ, L"C:\\missing\\realworld\\plain.exe"}});

  const std::vector<Row> found = ScanBothUserAreas();
  ASSERT_EQ(found.size(), 1u) << "the value beside them is listed";
  EXPECT_EQ(found[0][1], "Plain");
  for (const Row& row : all_rows_) {
    for (const char* made_name : {"SuiteTestProduct", "SuiteTestFolders"}) {
      EXPECT_EQ(row[0].find(made_name), std::string::npos) << row[0];
    }
  }
}

TEST_F(TidemarkRealRegistryTest, AValueGoneSinceTheScanCountsAsRepaired) {
  tidemark_test::SeedValues(kTestKey, {
      {L"", L"one", REG_SZ, L"C:\\missing\\realworld\\one.exe"},
      {L"", L"two", REG_SZ, L"C:\\missing\\realworld\\two.exe"},
      {L"", L"three", REG_SZ, L"C:\\missing\\realworld\\three.exe"},
  });
  const std::vector<Row> found = ScanBothUserAreas();
  ASSERT_EQ(found.size(), 3u);

  // Someone else deletes "two" after the scan; "Repair selected" of it.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kTestKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  RegDeleteValueW(key, L"two");
  RegCloseKey(key);
  HWND list = control(shell::kLvInvalidLoc);
  const auto two = std::find_if(found.begin(), found.end(), [](const Row& r) { return r[1] == "two"; });
  ASSERT_NE(two, found.end());
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  ListView_SetItemState(list, static_cast<int>(two - found.begin()), LVIS_SELECTED, LVIS_SELECTED);
  SendMessageW(control(shell::kCmdRemoveSel), BM_CLICK, 0, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 2) << "the row of a value that is gone leaves";

  // "Repair all": every value could be deleted, so the list is empty.
  SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 0);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD values = 99;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                   nullptr, nullptr, nullptr);
  RegCloseKey(key);
  EXPECT_EQ(values, 0u);
}

}  // namespace
