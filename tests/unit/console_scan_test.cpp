/*
 * Drives RunConsoleScan end to end over in-memory registry and file system fakes, then checks its
 * records, summary, exit status, notices and what is left behind. The fixture seeds the user hive
 * with two values naming a missing program and one naming a folder that exists, and the machine
 * hive with one more missing value. A scan of HKCU and HKLM therefore finds three problems, two of
 * them in HKCU. A run with --repair must read the exclusion rules, scan, write the undo file and
 * only then delete; the tests stop the run or make a step fail at each of these points. The host's
 * fixed clock makes undo file names predictable.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/registry_settings.h"
#include "common/utf16.h"
#include "console/console_scan.h"
#include "fakes/faulty_registry.h"
#include "fakes/map_text_source.h"
#include "fakes/registry_dump.h"
#include "fakes/scan_fixture.h"
#include "platform/memory_file_access.h"
#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "repair/repair.h"

namespace {

using console::ConsoleScanResult;
using console::ProblemRecord;
using console::ScanOptions;
using platform::kCurrentUser;
using platform::kLocalMachine;

// The data a record must show: the stored value's terminating NUL is not part of it.
constexpr const char* kMissing = "C:\\Missing\\app.exe";
// As programs store it, with its terminator: what an undo file can carry.
const std::string kStoredMissing = std::string(kMissing) + '\0';
constexpr const char* kProgram = "C:\\Prog";
// Tests that name this folder with --undo-dir expect the undo file in it. Without --undo-dir the
// file goes to the Backups folder beside kProgram.
constexpr const char* kUndoDir = "C:\\Undo";

class ConsoleScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.AddFolder(kProgram);
    registry.SetCurrentUserSid("S-1-5-21-1004");  // a user's hive: undo files name it so
    registry.SetString(kCurrentUser, "Software\\Vendor", "a", kStoredMissing);
    registry.SetString(kCurrentUser, "Software\\Vendor", "b", "C:\\WINDOWS");  // exists
    // Other\c is the second HKCU problem and the machine's Vendor\d the only HKLM one, which is
    // where the per-area counts of 2 and 1 below come from.
    registry.SetString(kCurrentUser, "Software\\Other", "c", kStoredMissing);
    registry.SetString(kLocalMachine, "SOFTWARE\\Vendor", "d", kStoredMissing);
    host.program_folder = kProgram;
    host.stop = &stop;
    // Every undo file name is built from this one moment;
    // StopDuringTheRepairEndsAfterTheCurrentRow replaces this clock to raise a stop.
    host.now = [] { return backup::Moment{{12, 12, 2026}, 23, 1, 2}; };
  }
  // Every key a run opens, for the scan or for the repair, must be closed by the time it returns.
  void TearDown() override { EXPECT_EQ(registry.OpenHandleCount(), 0u); }

  ConsoleScanResult Run(const ScanOptions& options) {
    return console::RunConsoleScan(registry, files, texts, options, host);
  }
  static ScanOptions Areas(std::vector<std::string> codes) {
    ScanOptions options;
    options.areas = std::move(codes);
    return options;
  }
  // Joins key and value name with "|", as in "HKEY_CURRENT_USER\software\Vendor|a". Keys are
  // compared in the spelling the scan reports, which for HKCU differs in case from the "Software"
  // the fixture sets.
  static std::vector<std::string> Locations(const ConsoleScanResult& result) {
    std::vector<std::string> locations;
    for (const ProblemRecord& r : result.records) locations.push_back(r.location + "|" + r.value_name);
    return locations;
  }

  platform::MemoryRegistry registry;
  platform::MemoryFileSystem files;
  fakes::MapTextSource texts = fakes::EnglishTexts();
  // host.stop points here, so callbacks set during a run can stop it.
  std::atomic<bool> stop{false};
  console::ConsoleHost host;
};

TEST_F(ConsoleScanTest, RecordsCarryEveryColumnAndTheirArea) {
  const ConsoleScanResult result = Run(Areas({"HKCU", "HKLM"}));
  ASSERT_EQ(result.failure, "");
  EXPECT_EQ(Locations(result),
            (std::vector<std::string>{"HKEY_CURRENT_USER\\software\\Other|c",
                                      "HKEY_CURRENT_USER\\software\\Vendor|a",
                                      "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor|d"}));
  // The areas of the expected records, in the same order: both HKCU records come before the HKLM
  // one.
  const std::vector<std::string> areas = {"HKCU", "HKCU", "HKLM"};
  for (std::size_t i = 0; i < result.records.size(); ++i) {
    const ProblemRecord& r = result.records[i];
    EXPECT_EQ(r.area, areas[i]);
    EXPECT_EQ(r.value_data, kMissing);
    EXPECT_EQ(r.reg_type, platform::kRegSz);
    ASSERT_GE(r.reason_id, 0);
    EXPECT_EQ(r.reason, "Reason " + std::to_string(r.reason_id));
    // Without --repair, repaired stays empty rather than false, because no delete was tried.
    EXPECT_FALSE(r.repaired.has_value());
  }
  EXPECT_EQ(result.summary.problems_per_area,
            (std::vector<std::pair<std::string, int>>{{"HKCU", 2}, {"HKLM", 1}}));
  EXPECT_TRUE(result.summary.complete);
  // Four values were seeded, so at least four are judged.
  EXPECT_GT(result.summary.keys_visited, 3u);
  EXPECT_GE(result.summary.values_judged, 4u);
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitProblems);
}

TEST_F(ConsoleScanTest, AreasComeInListOrderWhateverOrderTheyAreGiven) {
  // Even with HKLM given first, the summary lists HKCU first: areas follow the program's fixed
  // list, not the command line.
  const ConsoleScanResult result = Run(Areas({"HKLM", "HKCU"}));
  EXPECT_EQ(result.summary.problems_per_area,
            (std::vector<std::pair<std::string, int>>{{"HKCU", 2}, {"HKLM", 1}}));
}

TEST_F(ConsoleScanTest, WithoutAreasTheStoredChoiceHolds) {
  // With no --areas, the LocState flags stored under the settings key choose the areas. The third
  // flag, the only one set here, selects HKLM, so only Vendor\d is found.
  registry.SetString(kCurrentUser, common::kSettingsKey, "LocState", "0;0;1;0;0;0;0;0");
  const ConsoleScanResult result = Run(ScanOptions{});
  EXPECT_EQ(Locations(result), (std::vector<std::string>{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor|d"}));

  registry.SetString(kCurrentUser, common::kSettingsKey, "LocState", "0;0;0;0;0;0;0;0");
  const ConsoleScanResult none = Run(ScanOptions{});
  // No flag set means there is no area to scan, and that is a failure, not an empty result.
  EXPECT_NE(none.failure, "");
  EXPECT_EQ(console::ExitStatusOf(none), console::kExitFailure);
}

TEST_F(ConsoleScanTest, NothingFoundIsStatusZero) {
  const ConsoleScanResult result = Run(Areas({"FONT"}));
  EXPECT_TRUE(result.records.empty());
  // A scanned area with no problems is still listed, with a count of 0, and finding nothing exits
  // with kExitNoProblems.
  EXPECT_EQ(result.summary.problems_per_area, (std::vector<std::pair<std::string, int>>{{"FONT", 0}}));
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitNoProblems);
}

TEST_F(ConsoleScanTest, ExclusionRules) {
  // The file beside the program drops Other. An --exclude file replaces it rather than adding to
  // it, so Vendor is dropped and Other comes back. --no-exclude reads neither file.
  files.AddFile("C:\\Prog\\Exclude.lst", "\\Other;;No;;True\r\n");
  files.AddFile("C:\\rules.lst", "software\\Vendor;;Yes;;True\r\n");
  struct Case {
    const char* name;
    void (*set)(ScanOptions&);
    std::vector<std::string> locations;
  };
  const std::vector<Case> cases = {
      {"the file beside the program", [](ScanOptions&) {},
       {"HKEY_CURRENT_USER\\software\\Vendor|a"}},
      {"--exclude", [](ScanOptions& o) { o.exclude_file = "C:\\rules.lst"; },
       {"HKEY_CURRENT_USER\\software\\Other|c"}},
      {"--no-exclude", [](ScanOptions& o) { o.no_exclude = true; },
       {"HKEY_CURRENT_USER\\software\\Other|c", "HKEY_CURRENT_USER\\software\\Vendor|a"}},
  };
  for (const Case& c : cases) {
    ScanOptions options = Areas({"HKCU"});
    c.set(options);
    EXPECT_EQ(Locations(Run(options)), c.locations) << c.name;
  }
}

// --exclude reads a rules file as the program writes it (UTF-8 after a byte
// order mark) and as older versions wrote it (the ANSI code page).
TEST_F(ConsoleScanTest, ExclusionFilesInEitherEncoding) {
  registry.SetString(kCurrentUser, "Software\\Caf\u00E9", "e", kStoredMissing);
  registry.SetString(kCurrentUser, "Software\\\u4E2D\u6587", "f", kStoredMissing);
  files.AddFile("C:\\ansi.lst", "software\\Caf\xE9;;Yes;;True\r\n");
  // The ANSI file must decode to the same Café key the registry holds. The UTF-8 file, read after
  // its byte order mark, matches that key written in capitals, so case is ignored beyond ASCII
  // too. It also excludes the second non-ASCII key, which the ANSI run still reports.
  files.AddFile("C:\\utf8.lst",
                "\xEF\xBB\xBFSOFTWARE\\CAF\u00C9;;Yes;;True\r\nSoftware\\\u4E2D\u6587;;Yes;;True\r\n");
  ScanOptions options = Areas({"HKCU"});
  options.exclude_file = "C:\\ansi.lst";
  EXPECT_EQ(Locations(Run(options)),
            (std::vector<std::string>{"HKEY_CURRENT_USER\\software\\Other|c",
                                      "HKEY_CURRENT_USER\\software\\Vendor|a",
                                      "HKEY_CURRENT_USER\\software\\\u4E2D\u6587|f"}));
  options.exclude_file = "C:\\utf8.lst";
  EXPECT_EQ(Locations(Run(options)),
            (std::vector<std::string>{"HKEY_CURRENT_USER\\software\\Other|c",
                                      "HKEY_CURRENT_USER\\software\\Vendor|a"}));
}

TEST_F(ConsoleScanTest, AMissingExclusionFileNamedOnTheCommandLineFails) {
  ScanOptions options = Areas({"HKCU"});
  options.exclude_file = "C:\\nowhere.lst";
  const ConsoleScanResult result = Run(options);
  // A file named with --exclude that does not exist fails the run, and the message gives both the
  // path and the reason.
  EXPECT_EQ(result.failure, "cannot read the exclusion file C:\\nowhere.lst: there is no such file");
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitFailure);
}

// Rules that exist and cannot be read or decoded never read as none: the
// scan does not run, so --repair deletes nothing the rules would keep.
TEST_F(ConsoleScanTest, RulesThatCannotBeReadStopTheScan) {
  const std::string beside = std::string(kProgram) + "\\Exclude.lst";
  // A byte order mark promises UTF-8, and the \xFF that follows can be no part of it, so this file
  // is refused as text that cannot be decoded.
  files.AddFile("C:\\rules\\broken.lst", "\xEF\xBB\xBF" "software\\Vendor\xFF;;Yes;;True\r\n");
  files.AddFile("C:\\locked\\rules.lst", "software\\Vendor;;Yes;;True\r\n");
  files.AddUnreadable("C:\\locked");
  const struct {
    std::optional<std::string> exclude_file;  // none: the file beside the program
    std::string path;
    const char* why;
  } cases[] = {
      {"C:\\rules\\broken.lst", "C:\\rules\\broken.lst", "its text is not"},
      {"C:\\locked\\rules.lst", "C:\\locked\\rules.lst", "cannot be read"},
      {std::nullopt, beside, "cannot be read"},
  };
  for (const auto& c : cases) {
    // Only the last case makes the file beside the program unreadable. The earlier cases name a
    // file of their own, which replaces that one.
    if (!c.exclude_file) files.AddUnreadable(beside);
    ScanOptions options = Areas({"HKCU"});
    options.exclude_file = c.exclude_file;
    // With --repair on, the check below that Vendor\a survives shows that the refused rules
    // stopped the run before any delete.
    options.repair = true;
    const ConsoleScanResult result = Run(options);
    EXPECT_TRUE(result.failure.starts_with("cannot read the exclusion file " + c.path + ": "))
        << result.failure;
    EXPECT_NE(result.failure.find(c.why), std::string::npos) << result.failure;
    EXPECT_TRUE(result.records.empty());
    EXPECT_EQ(console::ExitStatusOf(result), console::kExitFailure);
    EXPECT_TRUE(registry.HasValue(kCurrentUser, "Software\\Vendor", "a")) << c.path;
  }
}

TEST_F(ConsoleScanTest, CdRomAndNetworkFilter) {
  files.AddDrive('D', platform::kDriveCdRom);
  registry.SetString(kCurrentUser, "Software\\Disc", "e", "D:\\setup.exe");
  ScanOptions options = Areas({"HKCU"});
  options.skip_cd_net = true;
  // D: is a CD-ROM drive, so skipping it drops the Disc\e value that names D:\setup.exe: two
  // records instead of three.
  EXPECT_EQ(Run(options).records.size(), 2u);
  options.skip_cd_net = false;
  EXPECT_EQ(Run(options).records.size(), 3u);
}

// A scan only reads: with or without the CD-ROM/network option, with the
// choice stored or not, every key and value is as it was.
TEST_F(ConsoleScanTest, AScanWithoutRepairLeavesTheRegistryAsItWas) {
  const struct {
    const char* name;
    // Left unset, the stored choice decides; set, it overrides that choice either way.
    std::optional<bool> skip_cd_net;
  } cases[] = {{"stored choice", std::nullopt}, {"--skip-cd-net", true}, {"--no-skip-cd-net", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A snapshot of every key and value, compared whole after the run.
    const std::set<std::string> before = fakes::DumpRegistry(registry);
    ScanOptions options = Areas({"HKCU", "HKLM"});
    options.skip_cd_net = c.skip_cd_net;
    const ConsoleScanResult result = Run(options);
    EXPECT_EQ(result.records.size(), 3u);
    EXPECT_EQ(fakes::DumpRegistry(registry), before);
  }
}

// Without any text (the language library unusable) a scan still scans: it
// finds what it finds with the texts, and never calls an unfinished scan complete.
TEST_F(ConsoleScanTest, WithoutTextsTheScanStillFindsTheProblems) {
  // An empty text source, with no text for any id.
  fakes::MapTextSource no_texts;
  const ConsoleScanResult result =
      console::RunConsoleScan(registry, files, no_texts, Areas({"HKCU", "HKLM"}), host);
  ASSERT_EQ(result.failure, "");
  EXPECT_EQ(Locations(result),
            (std::vector<std::string>{"HKEY_CURRENT_USER\\software\\Other|c",
                                      "HKEY_CURRENT_USER\\software\\Vendor|a",
                                      "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor|d"}));
  EXPECT_TRUE(result.summary.complete);
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitProblems);
}

TEST_F(ConsoleScanTest, StopDuringTheScanKeepsWhatWasFound) {
  // Stops once the first problem is in: the engine ends at its next test.
  host.progress = [this](const std::string& area, std::uint64_t) {
    // Called as the scan reports progress in an area. The first HKCU report raises the stop, so no
    // HKLM record may appear.
    if (area == "HKCU") stop = true;
  };
  ScanOptions options = Areas({"HKCU", "HKLM"});
  // With --repair on, a stopped scan must still delete nothing.
  options.repair = true;
  const ConsoleScanResult result = Run(options);
  EXPECT_FALSE(result.summary.complete);
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitInterrupted);
  for (const ProblemRecord& r : result.records) EXPECT_EQ(r.area, "HKCU");
  EXPECT_TRUE(registry.HasValue(kCurrentUser, "Software\\Vendor", "a")) << "no repair after a stop";
  EXPECT_TRUE(files.ListFolder(kUndoDir).empty());
}

TEST_F(ConsoleScanTest, RepairDeletesExactlyTheRowsAndWritesTheUndoFile) {
  ScanOptions options = Areas({"HKCU"});
  options.repair = true;
  options.undo_dir = kUndoDir;
  const ConsoleScanResult result = Run(options);
  ASSERT_EQ(result.failure, "");
  ASSERT_EQ(result.records.size(), 2u);
  for (const ProblemRecord& r : result.records) EXPECT_EQ(r.repaired, true);
  EXPECT_FALSE(registry.HasValue(kCurrentUser, "Software\\Vendor", "a"));
  EXPECT_FALSE(registry.HasValue(kCurrentUser, "Software\\Other", "c"));
  EXPECT_TRUE(registry.HasValue(kCurrentUser, "Software\\Vendor", "b"));
  EXPECT_TRUE(registry.HasValue(kLocalMachine, "SOFTWARE\\Vendor", "d"));
  ASSERT_TRUE(result.summary.undo_file.has_value());
  // The name is the undo folder, then "Repair undo ", then the moment host.now returns, with a
  // .reg ending.
  EXPECT_EQ(*result.summary.undo_file, "C:\\Undo\\Repair undo 12-12-2026 23-01-02.reg");
  std::string undo;
  ASSERT_TRUE(files.ReadFile(*result.summary.undo_file, &undo));
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitProblems);

  // The Backups folder beside the program without --undo-dir; nothing left to do.
  options.undo_dir.reset();
  // Without --undo-dir the undo file lands in the Backups folder beside the program; only the
  // start of its name is checked.
  options.areas = {{"HKLM"}};
  const ConsoleScanResult second = Run(options);
  ASSERT_TRUE(second.summary.undo_file.has_value());
  EXPECT_EQ(second.summary.undo_file->rfind("C:\\Prog\\Backups\\Repair undo ", 0), 0u);
}

// Elevated, the undo file and the folder made for it are the administrators'.
TEST_F(ConsoleScanTest, AnElevatedRepairGivesTheUndoFileToTheAdministrators) {
  platform::MemoryFileAccess access;
  access.files = &files;
  // With a file-access object in the host, the run hands the folder it makes and the undo file to
  // the administrators. The fake records each path it was given.
  host.administrators_files = &access;
  ScanOptions options = Areas({"HKCU"});
  options.repair = true;
  const ConsoleScanResult result = Run(options);
  ASSERT_TRUE(result.summary.undo_file.has_value());
  // The Backups folder did not exist, so it is created for the administrators only, and the undo
  // file is restricted on its own.
  EXPECT_EQ(access.created_administrators_only, std::vector<std::string>{"C:\\Prog\\Backups"});
  EXPECT_EQ(access.made_administrators_only, std::vector<std::string>{*result.summary.undo_file});
}

// An elevated console repair does not answer for the user whether an open
// Backups folder should change hands: it tells, and leaves the folder as it is.
TEST_F(ConsoleScanTest, AnOpenBackupsFolderIsToldNotTightened) {
  texts.Set("RBC_12", "open folder %1");
  files.AddFolder("C:\\Prog\\Backups");
  platform::MemoryFileAccess access;
  access.files = &files;
  access.Set("C:\\Prog\\Backups",
             platform::MemoryFileAccess::Owned(platform::kAdministratorsSid,
                                               {{"S-1-5-32-545", true, 0x1200A9, false}}));
  host.administrators_files = &access;
  ScanOptions options = Areas({"HKCU"});
  options.repair = true;
  const ConsoleScanResult result = Run(options);
  ASSERT_TRUE(result.summary.undo_file.has_value());
  // The RBC_12 text, with %1 replaced by the folder path, is the only notice. The folder is
  // neither created again nor restricted, while the undo file still is, and the repair goes on.
  EXPECT_EQ(result.notices, std::vector<std::string>{"open folder C:\\Prog\\Backups"});
  EXPECT_EQ(access.made_administrators_only, std::vector<std::string>{*result.summary.undo_file});
  EXPECT_FALSE(registry.HasValue(kCurrentUser, "Software\\Vendor", "a"));
}

TEST_F(ConsoleScanTest, AnUndoFileThatCannotBeWrittenDeletesNothing) {
  // Every file write fails, so the undo file cannot be written and the run stops before its first
  // delete.
  files.FailWrites(true);
  ScanOptions options = Areas({"HKCU"});
  options.repair = true;
  options.undo_dir = kUndoDir;
  const ConsoleScanResult result = Run(options);
  EXPECT_EQ(result.failure, "cannot write the undo file in C:\\Undo; nothing was deleted");
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitFailure);
  EXPECT_TRUE(registry.HasValue(kCurrentUser, "Software\\Vendor", "a"));
  EXPECT_TRUE(registry.HasValue(kCurrentUser, "Software\\Other", "c"));
  // Records keep repaired empty, because no delete was tried.
  for (const ProblemRecord& r : result.records) EXPECT_FALSE(r.repaired.has_value());
}

// A value whose data changed after the scan read it is not deleted: its
// record says it was not repaired, and the run tells why in the texts'
// language, as tidemark does.
TEST_F(ConsoleScanTest, AValueChangedSinceTheScanStaysAndIsReported) {
  texts.Set(repair::kChangedTextId, "%1 changed since the scan");
  const std::string changed = std::string("C:\\Missing\\other.exe") + '\0';
  // Passes calls through to the registry, except that on the first enumeration of value a under
  // Software\Vendor it rewrites that value first and then answers kOk.
  fakes::FaultyRegistry faulty(registry);
  // The repair's first read of the value finds it changed.
  faulty.Add({fakes::RegistryCall::kEnumRawValue, "Software\\Vendor", "a", 1,
              fakes::ChangeText(kCurrentUser, "Software\\Vendor", "a", changed), platform::kOk});
  ScanOptions options = Areas({"HKCU"});
  options.repair = true;
  options.undo_dir = kUndoDir;
  const ConsoleScanResult result = console::RunConsoleScan(faulty, files, texts, options, host);

  EXPECT_TRUE(faulty.AllFired());
  EXPECT_EQ(Locations(result), (std::vector<std::string>{"HKEY_CURRENT_USER\\software\\Other|c",
                                                         "HKEY_CURRENT_USER\\software\\Vendor|a"}));
  ASSERT_EQ(result.records.size(), 2u);
  // Other\c, unchanged, is deleted; Vendor\a, changed, is kept and marked false.
  EXPECT_EQ(result.records[0].repaired, true);
  EXPECT_EQ(result.records[1].repaired, false);
  // %1 is filled with the number of changed values, which is one here.
  EXPECT_EQ(result.notices, std::vector<std::string>{"1 changed since the scan"});
  std::uint32_t type = 0;
  std::string data;
  platform::OwnedKey key;
  ASSERT_EQ(registry.Open(kCurrentUser, "Software\\Vendor", platform::kKeyRead, &key), 0);
  EXPECT_EQ(registry.QueryValue(key.get(), "a", &type, &data), 0);
  // Closed here, before TearDown counts the open handles.
  key.Close();
  EXPECT_EQ(data, changed) << "the new data stays";
}

}  // namespace

namespace {

// Ctrl+C while the repair deletes: the current value goes, the rest stays,
// and the undo file holds exactly what was deleted.
TEST_F(ConsoleScanTest, StopDuringTheRepairEndsAfterTheCurrentRow) {
  // The undo file is named (so written) just before the first delete: the
  // stop arrives there.
  host.now = [this] {
    // Returns the fixture's moment, so the undo file gets the same name as in the other tests.
    stop = true;
    return backup::Moment{{12, 12, 2026}, 23, 1, 2};
  };
  ScanOptions options = Areas({"HKCU"});
  options.repair = true;
  options.undo_dir = kUndoDir;
  const ConsoleScanResult result = Run(options);
  EXPECT_FALSE(result.summary.complete);
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitInterrupted);
  ASSERT_EQ(result.records.size(), 2u);
  int repaired = 0;
  // An empty repaired counts as not repaired.
  for (const ProblemRecord& r : result.records) repaired += r.repaired.value_or(false);
  EXPECT_EQ(repaired, 1);
  const bool other_gone = !registry.HasValue(kCurrentUser, "Software\\Other", "c");
  const bool vendor_gone = !registry.HasValue(kCurrentUser, "Software\\Vendor", "a");
  // Which of the two rows is deleted first is left open; the test accepts either, as long as
  // exactly one is gone.
  EXPECT_NE(other_gone, vendor_gone) << "exactly one value deleted";
  ASSERT_TRUE(result.summary.undo_file.has_value());
  std::string undo;
  ASSERT_TRUE(files.ReadFile(*result.summary.undo_file, &undo));
  // The undo file is UTF-16 little-endian text. A value's line starts with its quoted name and
  // "=", and that line must be present exactly when the value was deleted.
  const std::u16string text = common::Utf16FromLeBytes(undo);
  EXPECT_EQ(text.find(u"\"c\"=") != std::u16string::npos, other_gone);
  EXPECT_EQ(text.find(u"\"a\"=") != std::u16string::npos, vendor_gone);
}

}  // namespace
