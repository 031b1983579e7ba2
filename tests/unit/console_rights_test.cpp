// tidescan with the rights it was started with: how it opens keys, what it
// counts of the keys it could not read, and what it tells the user.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "console/console_scan.h"
#include "console/record_writer.h"
#include "fakes/faulty_registry.h"
#include "fakes/json_reader.h"
#include "fakes/map_text_source.h"
#include "fakes/scan_fixture.h"
#include "fakes/user_rights_registry.h"
#include "platform/memory_file_system.h"

namespace {

using console::ConsoleScanResult;
using console::ProblemRecord;
using console::ScanOptions;
using console::UnreadKeys;
using platform::kCurrentUser;
using platform::kLocalMachine;
using platform::ProcessFacts;

const std::string kMissing = std::string("C:\\Missing\\app.exe") + '\0';
constexpr const char* kSid = "S-1-5-21-1004336348-1177238915-682003330-1001";
constexpr const char* kNtFonts = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

constexpr ProcessFacts kUser{false, false};
constexpr ProcessFacts kAdministrator{true, false};
constexpr ProcessFacts kSystem{true, true};

class ConsoleRightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetCurrentUserSid(kSid);
    files.AddFolder("C:\\Prog");
    registry.SetString(kCurrentUser, "Software\\Vendor", "a", kMissing);
    registry.SetString(kLocalMachine, "SOFTWARE\\Vendor", "d", kMissing);
    host.program_folder = "C:\\Prog";
    host.stop = &stop;
    host.now = [] { return backup::Moment{{12, 12, 2026}, 23, 1, 2}; };
  }
  void TearDown() override { EXPECT_EQ(registry.OpenHandleCount(), 0u); }

  ConsoleScanResult Run(const ProcessFacts& process, std::vector<std::string> areas,
                        platform::Registry* through = nullptr) {
    host.process = process;
    ScanOptions options;
    options.areas = std::move(areas);
    options.no_exclude = true;
    options.repair = repair;
    options.undo_dir = "C:\\Undo";
    return console::RunConsoleScan(through ? *through : registry, files, texts, options, host);
  }

  fakes::UserRightsRegistry registry;
  platform::MemoryFileSystem files;
  fakes::MapTextSource texts = fakes::EnglishTexts();
  std::atomic<bool> stop{false};
  console::ConsoleHost host;
  bool repair = false;
};

std::vector<std::string> Locations(const ConsoleScanResult& result) {
  std::vector<std::string> locations;
  for (const ProblemRecord& r : result.records) locations.push_back(r.location);
  return locations;
}

// Elevated, keys open as tidemark's elevated scan opens them; not elevated,
// for reading only, which finds what the user may read. Asking a user's
// registry for write access (what every scan did before) reads nothing of
// the machine's keys: that is no clean success.
TEST_F(ConsoleRightsTest, KeysAreOpenedForReadingUnlessElevated) {
  struct Case {
    const char* name;
    bool registry_elevated;
    ProcessFacts process;
    std::uint32_t access;
    std::vector<std::string> locations;
    UnreadKeys hklm;
    int status;
  };
  const std::vector<Case> cases = {
      {"not elevated", false, kUser, platform::kKeyRead,
       {"HKEY_CURRENT_USER\\software\\Vendor", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor"},
       {"HKLM", 0, 0, 0, false}, console::kExitProblems},
      {"elevated", true, kAdministrator, platform::kScanAccess,
       {"HKEY_CURRENT_USER\\software\\Vendor", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor"},
       {"HKLM", 0, 0, 0, false}, console::kExitProblems},
      {"write access asked without elevation", false, kAdministrator, platform::kScanAccess,
       {"HKEY_CURRENT_USER\\software\\Vendor"}, {"HKLM", 1, 0, 0, true}, console::kExitFailure},
  };
  for (const Case& c : cases) {
    registry.set_elevated(c.registry_elevated);
    const ConsoleScanResult result = Run(c.process, {"HKCU", "HKLM"});
    EXPECT_EQ(registry.AccessAsked(kLocalMachine, "SOFTWARE\\Vendor").value_or(c.access), c.access)
        << c.name;
    EXPECT_EQ(registry.AccessAsked(kLocalMachine, ""), c.access) << c.name;
    EXPECT_EQ(registry.AccessAsked(kCurrentUser, "software\\Vendor"), c.access) << c.name;
    EXPECT_EQ(Locations(result), c.locations) << c.name;
    ASSERT_EQ(result.summary.keys_not_read.size(), 2u) << c.name;
    EXPECT_EQ(result.summary.keys_not_read[0], (UnreadKeys{"HKCU"})) << c.name;
    EXPECT_EQ(result.summary.keys_not_read[1], c.hklm) << c.name;
    EXPECT_EQ(result.summary.elevated, c.process.elevated) << c.name;
    EXPECT_EQ(console::ExitStatusOf(result), c.status) << c.name;
  }
}

// Every key that could not be opened or named is counted in its area by
// its error, and the JSON summary carries the counts and the rights.
TEST_F(ConsoleRightsTest, UnreadKeysAreCountedPerAreaByError) {
  registry.SetString(kCurrentUser, "Software\\Private", "p", kMissing);
  registry.SetAccess(kCurrentUser, "Software\\Private", platform::MemoryRegistry::Access::kNone);
  registry.SetString(kLocalMachine, "SOFTWARE\\Locked", "l", kMissing);
  registry.SetAccess(kLocalMachine, "SOFTWARE\\Locked", platform::MemoryRegistry::Access::kNone);
  // Read by its name cut at the space, which names no key.
  registry.SetString(kLocalMachine, "SOFTWARE\\Trailing \\Inner", "t", kMissing);
  registry.SetString(kLocalMachine, "SOFTWARE\\Odd\\Child", "o", kMissing);
  fakes::FaultyRegistry faulty(registry);
  faulty.Add({fakes::RegistryCall::kEnumKey, "SOFTWARE\\Odd", std::nullopt, 1, {},
              platform::kMoreData});

  const ConsoleScanResult result = Run(kUser, {"HKCU", "HKLM"}, &faulty);
  EXPECT_TRUE(faulty.AllFired());
  EXPECT_EQ(Locations(result), (std::vector<std::string>{"HKEY_CURRENT_USER\\software\\Vendor",
                                                         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor"}));
  EXPECT_EQ(result.summary.keys_not_read,
            (std::vector<UnreadKeys>{{"HKCU", 1, 0, 0, false}, {"HKLM", 1, 1, 1, false}}));
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitProblems) << "the rest was read";

  const std::unique_ptr<console::RecordWriter> writer = console::MakeRecordWriter(console::Format::kJson);
  std::string out;
  writer->Begin(&out);
  writer->End(result.summary, &out);
  const fakes::Json summary = fakes::JsonReader(out).Document()["summary"];
  EXPECT_EQ(summary["keys_not_read"]["HKLM"]["access_denied"].text, "1");
  EXPECT_EQ(summary["keys_not_read"]["HKLM"]["gone"].text, "1");
  EXPECT_EQ(summary["keys_not_read"]["HKLM"]["other"].text, "1");
  EXPECT_EQ(summary["keys_not_read"]["HKCU"]["access_denied"].text, "1");
  EXPECT_FALSE(summary["elevated"].boolean);
  EXPECT_FALSE(summary["system_account"].boolean);
}

// A start key this Windows does not have (VxD, the 9x font list) is no key
// the scan failed to read; one that is there but refused is, and when
// nothing of an area could be read the run is a failure.
TEST_F(ConsoleRightsTest, AbsentStartKeysAreNotCountedRefusedOnesAre) {
  registry.SetString(kLocalMachine, kNtFonts, "Arial (TrueType)", "C:\\Fonts\\arial.ttf");
  files.AddFile("C:\\Fonts\\arial.ttf", "");
  ConsoleScanResult result = Run(kUser, {"VDD", "FONT"});
  EXPECT_EQ(result.summary.keys_not_read,
            (std::vector<UnreadKeys>{{"VDD"}, {"FONT"}}));
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitNoProblems);
  EXPECT_EQ(result.warnings.size(), 1u) << "only the note on the rights";

  registry.SetAccess(kLocalMachine, kNtFonts, platform::MemoryRegistry::Access::kNone);
  result = Run(kUser, {"VDD", "FONT"});
  EXPECT_EQ(result.summary.keys_not_read,
            (std::vector<UnreadKeys>{{"VDD"}, {"FONT", 1, 0, 0, true}}));
  EXPECT_EQ(console::ExitStatusOf(result), console::kExitFailure);
  ASSERT_FALSE(result.warnings.empty());
  EXPECT_EQ(result.warnings.back(), "nothing of FONT could be read (access denied)");
}

// The lines on standard error: a scan without elevation of the machine's
// areas may miss keys; the system account's HKCU is not a user's.
TEST_F(ConsoleRightsTest, NotesSayWhatTheRightsLeaveOut) {
  const std::string not_elevated =
      "not elevated: keys that need administrator rights may be missing from HKLM, IFA, COM "
      "(start tidescan elevated to read them all)";
  const std::string system =
      "running as the system account: HKCU is the system account's own hive; the users' hives "
      "are in HKU";
  struct Case {
    ProcessFacts process;
    std::vector<std::string> areas;
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {kUser, {"HKCU"}, {}},
      {kUser, {"HKCU", "HKLM", "IFA", "COM"}, {not_elevated}},
      {kAdministrator, {"HKCU", "HKLM"}, {}},
      {kSystem, {"HKCU", "HKU"}, {system}},
      {kSystem, {"HKU", "HKLM"}, {}},
  };
  for (const Case& c : cases) {
    registry.set_elevated(c.process.elevated);
    const ConsoleScanResult result = Run(c.process, c.areas);
    EXPECT_EQ(result.warnings, c.notes) << ::testing::PrintToString(c.areas);
    EXPECT_EQ(result.summary.system_account, c.process.system_account);
  }
}

// Not elevated, --repair deletes what the user may delete and keeps, with
// their records, the machine's values it may not.
TEST_F(ConsoleRightsTest, ARepairWithoutElevationKeepsWhatItMayNotDelete) {
  repair = true;
  const ConsoleScanResult result = Run(kUser, {"HKCU", "HKLM"});
  ASSERT_EQ(result.failure, "");
  ASSERT_EQ(result.records.size(), 2u);
  EXPECT_EQ(result.records[0].repaired, true);
  EXPECT_EQ(result.records[1].repaired, false);
  EXPECT_FALSE(registry.HasValue(kCurrentUser, "Software\\Vendor", "a"));
  EXPECT_TRUE(registry.HasValue(kLocalMachine, "SOFTWARE\\Vendor", "d"));
}

}  // namespace
