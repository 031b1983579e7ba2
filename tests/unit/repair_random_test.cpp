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
#include "fakes/reg_file_reader.h"
#include "fakes/random_registry.h"
#include "fakes/repair_exactness.h"
#include "fakes/scan_fixture.h"
#include "fakes/scripted_repair_window.h"
#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "repair/repair.h"
#include "scan/scan_engine.h"

namespace {

using platform::kCurrentUser;

constexpr int kRegistries = 1000;
constexpr char kBase[] = "Software\\RandTest";
constexpr char kBackups[] = "C:\\Program Files\\Suite\\Backups";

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
  explicit RandomRepair(std::uint64_t seed)
      : maker_(seed, {kBase, kSoundPaths, /*names_with_nul=*/true, /*odd_string_bytes=*/false}) {
    files_.AddDrive('D', platform::kDriveFixed);
    for (const std::string& path : kSoundPaths) {
      if (path.find('.') == std::string::npos) files_.AddFolder(path);
      else files_.AddFile(path);
    }
    Seed(maker_.Make());
    before_ = fakes::ReadRawTree(registry_, kCurrentUser, kBase);
  }

  // A scan of HKEY_CURRENT_USER as tidemark runs it, then rows of the
  // kind other scanners list (values of every type, a value that is not
  // there) among them.
  std::vector<scan::ProblemEntry> Scan() {
    fakes::ScriptedScanWindow window;
    window.caption = scan_kept_.idle_caption;
    window.areas = scan::DefaultScanAreas(scan_texts_);
    for (scan::ScanArea& area : window.areas) area.checked = area.code == "HKCU";
    scan::ScanEngine engine(registry_, files_, scan_texts_, window, scan_kept_);
    engine.OnScanPressed();
    std::vector<scan::ProblemEntry> rows = window.problems;
    const int extra = static_cast<int>(maker_.Below(4));
    for (int i = 0; i < extra && !before_.values.empty(); ++i) {
      auto value = std::next(before_.values.begin(), maker_.Below(before_.values.size()));
      const repair::SavedValue& named = value->second;
      const bool text = named.type == platform::kRegSz || named.type == platform::kRegExpandSz ||
                        named.type == platform::kRegMultiSz;
      const std::string data =
          text ? common::Utf16ToWtf8(common::Utf16FromLeBytes(named.data)) : named.data;
      scan::ProblemEntry row{"HKEY_CURRENT_USER\\" + named.key_path, named.name,
                             scan::ValueDataText(named.type, data), "Other scanner",
                             std::to_string(named.type), ""};
      if (maker_.OneIn(4)) row.value_name += " not there";
      rows.insert(rows.begin() + maker_.Below(rows.size() + 1), row);
    }
    return rows;
  }

  // One repair of `rows`, a random part of them selected, judged; then the
  // undo file applied and the tree compared with the one before.
  void RepairAndUndo(const std::vector<scan::ProblemEntry>& rows, bool selected_only) {
    SCOPED_TRACE(selected_only ? "Repair selected" : "Repair all");
    fakes::ScriptedRepairWindow window;
    for (const scan::ProblemEntry& row : rows) window.problems.push_back({row, maker_.OneIn(2)});
    fakes::RepairExpectation expectation(before_, kCurrentUser, window.problems, selected_only);
    repair::Repairer repairer(registry_, files_, repair_texts_, window, repair_kept_, kBackups);
    repairer.Remove(selected_only);

    expectation.ExpectTreeAfter(fakes::ReadRawTree(registry_, kCurrentUser, kBase));
    expectation.ExpectRowsAfter(window.problems);
    const std::vector<repair::SavedValue> undo = UndoValues(repairer.undo_file());
    EXPECT_EQ(repairer.undo_file().empty(), expectation.deleted().empty()) << "an undo file";
    expectation.ExpectUndoValues(undo);

    fakes::RestoreValues(registry_, undo);
    fakes::ExpectSameTree(before_, fakes::ReadRawTree(registry_, kCurrentUser, kBase),
                          "after the undo file");
    if (!repairer.undo_file().empty()) files_.DeleteFile(repairer.undo_file());
    EXPECT_EQ(registry_.OpenHandleCount(), 0u);
  }

 private:
  void Seed(const fakes::RandomRegistry& made) {
    for (const std::string& key : made.keys) registry_.AddKey(kCurrentUser, key);
    for (const repair::SavedValue& value : made.values) {
      const bool text = value.type == platform::kRegSz || value.type == platform::kRegExpandSz ||
                        value.type == platform::kRegMultiSz;
      registry_.SetRaw(kCurrentUser, value.key_path, value.name, value.type,
                       text ? common::Utf16ToWtf8(common::Utf16FromLeBytes(value.data))
                            : value.data);
    }
  }

  // The values of the undo file, which is the only file in the folder.
  std::vector<repair::SavedValue> UndoValues(const std::string& path) {
    const std::vector<platform::FileEntry> listed = files_.ListFolder(kBackups);
    EXPECT_EQ(listed.size(), path.empty() ? 0u : 1u) << "files in the backup folder";
    std::string bytes;
    if (path.empty() || !files_.ReadFile(path, &bytes)) return {};
    return fakes::ReadRegFile(bytes);
  }

  fakes::RandomRegistryMaker maker_;
  platform::MemoryRegistry registry_;
  platform::MemoryFileSystem files_;
  fakes::MapTextSource scan_texts_ = fakes::EnglishTexts();
  const scan::KeptTexts scan_kept_ = scan::KeptTexts::Load(scan_texts_);
  fakes::EchoTextSource repair_texts_;
  const scan::KeptTexts repair_kept_ = scan::KeptTexts::Load(repair_texts_);
  fakes::RawTree before_;
};

TEST(RepairRandomTest, DeletesExactlyTheChosenValuesAndTheUndoFileRestoresThem) {
  for (const std::uint64_t seed : Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ": run it alone with REPAIR_RANDOM_SEED=" +
                 std::to_string(seed));
    RandomRepair run(seed);
    const std::vector<scan::ProblemEntry> rows = run.Scan();
    run.RepairAndUndo(rows, true);
    run.RepairAndUndo(rows, false);
    if (testing::Test::HasFailure()) break;  // one seed's failures are enough to read
  }
}

}  // namespace
