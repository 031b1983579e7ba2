// Random registries seeded below HKCU\Software\SuiteTest\random, scanned
// with the scan engine over the real registry and file system, repaired
// with the real Repairer and put back by the registry editor from the undo
// file: exactly the chosen values go, and the import restores the key to
// the byte. A failure names its seed; REPAIR_RANDOM_SEED=<n> runs that
// seed alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "registry_editor.h"
#include "saved_state.h"
#include "fakes/random_registry.h"
#include "fakes/repair_exactness.h"
#include "fakes/row_sink.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "scan/scan_engine.h"

namespace {

using platform::kCurrentUser;

constexpr int kRegistries = 20;
constexpr wchar_t kTestKey[] = L"Software\\SuiteTest\\random";
constexpr char kBase[] = "Software\\SuiteTest\\random";

std::vector<std::uint64_t> Seeds() {
  if (const char* one = std::getenv("REPAIR_RANDOM_SEED")) return {std::strtoull(one, nullptr, 10)};
  std::vector<std::uint64_t> seeds;
  for (std::uint64_t seed = 1; seed <= kRegistries; ++seed) seeds.push_back(seed);
  return seeds;
}

// Writes the value's exact bytes, making its key.
void SeedValue(const repair::SavedValue& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, platform::Utf8ToWide(value.key_path).c_str(), 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // RegSetValueExW takes one more character for a string without a
  // terminator when a NUL follows it: a non-NUL guard keeps the bytes exact.
  std::string guarded = value.data + "\xFF\xFF";
  EXPECT_EQ(RegSetValueExW(key, platform::Utf8ToWide(value.name).c_str(), 0, value.type,
                           reinterpret_cast<const BYTE*>(guarded.data()),
                           static_cast<DWORD>(value.data.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

class RepairRandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    std::filesystem::remove_all(backups_);
  }
  // Also after a failure: the key and the undo files go.
  void TearDown() override {
    suite_test::RemoveTestKey(kTestKey);
    std::filesystem::remove_all(backups_);
  }

  // Files that exist in every prefix, for the sound references.
  static std::vector<std::string> SoundPaths() {
    const std::string windows = platform::Win32FileSystem().WindowsFolder();
    return {windows + "\\notepad.exe", windows + "\\system32\\shell32.dll",
            windows + "\\regedit.exe", windows + "\\system32", windows};
  }

  void Seed(const fakes::RandomRegistry& made) {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    for (const std::string& path : made.keys) {
      HKEY key = nullptr;
      ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, platform::Utf8ToWide(path).c_str(), 0, nullptr,
                                0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      RegCloseKey(key);
    }
    for (const repair::SavedValue& value : made.values) SeedValue(value);
  }

  // The scan engine's walk of the test key, as the area HKCU walks it or
  // as HKU does (below HKEY_USERS\<SID>).
  std::vector<scan::ProblemEntry> Scan(fakes::RandomRegistryMaker& maker,
                                       const fakes::RawTree& before) {
    fakes::RowSink window;
    const scan::ScanSettings settings;
    scan::ScanEngine engine(registry_, files_, settings, window);
    engine.BeginRun();  // a scan runs
    if (maker.OneIn(2)) {
      engine.WalkKey(kCurrentUser, kBase);
    } else {
      engine.WalkKey(platform::kUsers, sid_ + "\\" + kBase);
    }
    fakes::AddRowsOfOtherScanners(maker, before, &window.problems);
    fakes::SortByRandomColumn(maker, &window.problems);
    return window.problems;
  }

  void RepairAndImport(fakes::RandomRegistryMaker& maker, const fakes::RawTree& before,
                       const std::vector<scan::ProblemEntry>& rows, bool selected_only) {
    const fakes::UndoFile undo =
        fakes::RepairAndJudge(registry_, files_, maker, before, kCurrentUser, kBase, rows,
                              selected_only, platform::WideToUtf8(backups_.wstring()), sid_);
    if (undo.path.empty()) return;
    suite_test::ImportWithRegedit(undo.path, L"/s");
    fakes::ExpectSameTree(before, fakes::ReadRawTree(registry_, kCurrentUser, kBase),
                          "after the registry editor imported the undo file");
    DeleteFileW(platform::Utf8ToWide(undo.path).c_str());
  }

  platform::Win32Registry registry_;
  platform::Win32FileSystem files_;
  const std::string sid_ = registry_.CurrentUserSid();
  const std::filesystem::path backups_ =
      std::filesystem::path(platform::Utf8ToWide(platform::ProgramFolder())) /
      L"RandomRepairBackups";
};

TEST_F(RepairRandomTest, DeletesExactlyTheChosenValuesAndTheUndoFileRestoresThem) {
  for (const std::uint64_t seed : Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ": run it alone with REPAIR_RANDOM_SEED=" +
                 std::to_string(seed));
    fakes::RandomRegistryMaker maker(
        seed, {kBase, SoundPaths(), /*names_with_nul=*/false, /*odd_string_bytes=*/true});
    Seed(maker.Make());
    const fakes::RawTree before = fakes::ReadRawTree(registry_, kCurrentUser, kBase);
    const std::vector<scan::ProblemEntry> rows = Scan(maker, before);
    RepairAndImport(maker, before, rows, true);
    RepairAndImport(maker, before, rows, false);
    if (HasFailure()) break;  // one seed's failures are enough to read
  }
}

}  // namespace
