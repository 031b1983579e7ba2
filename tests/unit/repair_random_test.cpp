// Random registries scanned and repaired as tidemark does, each repair
// judged from outside: exactly the chosen values go, the undo file puts
// them back to the byte. A failure names its seed; REPAIR_RANDOM_SEED=<n>
// runs that seed alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "fakes/random_registry.h"
#include "fakes/repair_exactness.h"
#include "fakes/row_sink.h"
#include "fakes/scan_fixture.h"
#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "scan/scan_engine.h"

namespace {

using platform::kCurrentUser;

constexpr int kRegistries = 1000;
constexpr char kBase[] = "Software\\RandTest";
constexpr char kBackups[] = "C:\\Program Files\\Suite\\Backups";
constexpr char kSid[] = "S-1-5-21-1004";

// What a scan finds sound: files and folders of the in-memory drives.
const std::vector<std::string> kSoundPaths = {
    "C:\\WINDOWS\\notepad.exe",         "C:\\WINDOWS\\system32\\shell32.dll",
    "C:\\Program Files\\Vendor\\app.exe", "C:\\Program Files\\Vendor",
    "C:\\Program Files\\App 1.0\\app.exe", "D:\\Data\\b.dat",
    "C:\\Temp\\\xC3\xBC.exe"};

// The seeds to run: every one, or the one the environment names.
std::vector<std::uint64_t> Seeds() {
  if (const char* one = std::getenv("REPAIR_RANDOM_SEED")) return {std::strtoull(one, nullptr, 10)};
  std::vector<std::uint64_t> seeds;
  for (std::uint64_t seed = 1; seed <= kRegistries; ++seed) seeds.push_back(seed);
  return seeds;
}

class RandomRepair {
 public:
  // The registry of `seed`, or `fixed` (then the seed only chooses the
  // areas and the selection).
  explicit RandomRepair(std::uint64_t seed, const fakes::RandomRegistry* fixed = nullptr)
      : maker_(seed, {kBase, kSoundPaths, /*names_with_nul=*/true, /*odd_string_bytes=*/false}) {
    registry_.SetCurrentUserSid(kSid);
    files_.AddDrive('D', platform::kDriveFixed);
    for (const std::string& path : kSoundPaths) {
      if (path.find('.') == std::string::npos) files_.AddFolder(path);
      else files_.AddFile(path);
    }
    Seed(fixed ? *fixed : maker_.Make());
    before_ = fakes::ReadRawTree(registry_, kCurrentUser, kBase);
  }

  // A scan as tidemark runs it, of HKEY_CURRENT_USER, HKEY_USERS (where
  // the tree is HKEY_USERS\<SID>) or both, and rows of the other scanners
  // among its rows.
  std::vector<scan::ProblemEntry> Scan() {
    fakes::RowSink window;
    scan::ScanSettings settings;
    settings.areas = scan::DefaultScanAreas(scan_texts_);
    const std::uint64_t areas = maker_.Below(3);
    for (scan::ScanArea& area : settings.areas) {
      area.checked = (area.code == "HKCU" && areas != 1) || (area.code == "HKU" && areas != 0);
    }
    scan::ScanEngine engine(registry_, files_, settings, window);
    engine.OnScanPressed();
    fakes::AddRowsOfOtherScanners(maker_, before_, &window.problems);
    fakes::SortByRandomColumn(maker_, &window.problems);
    return window.problems;
  }

  // One repair judged; then the undo file applied and the tree compared
  // with the one before.
  void RepairAndUndo(const std::vector<scan::ProblemEntry>& rows, bool selected_only) {
    const fakes::UndoFile undo = fakes::RepairAndJudge(registry_, files_, maker_, before_,
                                                       kCurrentUser, kBase, rows, selected_only,
                                                       kBackups, kSid);
    fakes::RestoreValues(registry_, undo.values);
    fakes::ExpectSameTree(before_, fakes::ReadRawTree(registry_, kCurrentUser, kBase),
                          "after the undo file");
    if (!undo.path.empty()) files_.RemoveFile(undo.path);
    EXPECT_EQ(registry_.OpenHandleCount(), 0u);
  }

 private:
  void Seed(const fakes::RandomRegistry& made) {
    for (const std::string& key : made.keys) registry_.AddKey(kCurrentUser, key);
    for (const repair::SavedValue& value : made.values) {
      registry_.SetRaw(kCurrentUser, value.key_path, value.name, value.type,
                       fakes::InterfaceData(value));
    }
  }

  fakes::RandomRegistryMaker maker_;
  platform::MemoryRegistry registry_;
  platform::MemoryFileSystem files_;
  fakes::MapTextSource scan_texts_ = fakes::EnglishTexts();
  fakes::RawTree before_;
};

void ScanRepairAndUndo(RandomRepair& run) {
  const std::vector<scan::ProblemEntry> rows = run.Scan();
  run.RepairAndUndo(rows, true);
  run.RepairAndUndo(rows, false);
}

TEST(RepairRandomTest, DeletesExactlyTheChosenValuesAndTheUndoFileRestoresThem) {
  for (const std::uint64_t seed : Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ": run it alone with REPAIR_RANDOM_SEED=" +
                 std::to_string(seed));
    RandomRepair run(seed);
    ScanRepairAndUndo(run);
    if (testing::Test::HasFailure()) break;  // one seed's failures are enough to read
  }
}

// Registries the random runs found faults in, kept as they were found.
TEST(RepairRandomTest, RegistriesThatFoundFaults) {
  using namespace std::string_view_literals;
  const std::string key = std::string(kBase) + "\\Vendor";
  const auto text = [](std::u16string_view units) { return common::Utf16LeBytes(units); };
  const struct {
    const char* name;
    fakes::RandomRegistry registry;
  } cases[] = {
      // The scan lists " [BR]1" as "[BR]1", which reads the value "[br]1",
      // before the row of "[br]1" itself: the undo file must bring it back
      // as "[br]1". (The scan reads no more than the size of the
      // enumerated data: " [BR]1" holds more.)
      {"a row naming a value in another letter case",
       {{kBase, key},
        {{kCurrentUser, key, " [BR]1", platform::kRegSz, text(u"longer than the path it reads\0"sv)},
         {kCurrentUser, key, "[br]1", platform::kRegSz, text(u"C:\\missing\\a.exe\0"sv)}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::uint64_t seed : {1, 2, 3, 4}) {  // areas and selections
      RandomRepair run(seed, &c.registry);
      ScanRepairAndUndo(run);
    }
  }
}

}  // namespace
