// Faults injected into the registry and the files during a scan, between
// the scan and the repair, and during the repair. Every case checks that
// nothing crashed (the sanitizers watch), that the whole registry differs
// from before only by the fault itself and the values the repair may
// delete, that the undo file holds exactly what was deleted, and what the
// user sees: the messages and the rows left in the list.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fakes/faulty_file_system.h"
#include "fakes/faulty_registry.h"
#include "fakes/reg_file_reader.h"
#include "fakes/registry_dump.h"
#include "fakes/row_sink.h"
#include "fakes/scripted_repair_window.h"
#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "common/registry_settings.h"
#include "repair/exclusion_list.h"
#include "repair/preferences.h"
#include "repair/repair.h"
#include "scan/scan_engine.h"

namespace {

using fakes::RegistryCall;
using fakes::RegistryFault;
using platform::kCurrentUser;
using platform::ReplaceStep;
using Change = std::function<void(platform::Registry&)>;

constexpr char kKey[] = "Software\\FaultTest";
constexpr char kSub[] = "Software\\FaultTest\\Sub";
constexpr char kDeep[] = "Software\\FaultTest\\Sub\\Deep";
constexpr char kOutside[] = "Software\\Other";
constexpr char kProgramFolder[] = "C:\\Program Files\\Suite";
constexpr char kBackups[] = "C:\\Program Files\\Suite\\Backups";
constexpr char kExcludeFile[] = "C:\\Program Files\\Suite\\Exclude.lst";
constexpr char kChangedText[] = "changed: %1";

// The broken values, each named once in the whole tree, by the key they are in.
const std::map<std::string, std::string> kBrokenValues = {
    {"a", kKey}, {"b", kKey}, {"c", kSub}, {"d", kSub}, {"e", kDeep}};

std::string Broken(const std::string& name) {
  return "C:\\missing\\" + name + ".exe" + std::string(1, '\0');
}

// HKEY_CURRENT_USER is a user's hive, as on Windows: the undo file names it
// by the SID.
void Seed(platform::MemoryRegistry& registry) {
  registry.SetCurrentUserSid("S-1-5-21-1004");
  for (const auto& [name, key] : kBrokenValues) {
    registry.SetString(kCurrentUser, key, name, Broken(name));
  }
  registry.SetString(kCurrentUser, kKey, "fine", "C:\\WINDOWS");
  registry.SetString(kCurrentUser, kOutside, "a", Broken("a"));  // not scanned, never deleted
}

const std::vector<std::string> kAll = {"a", "b", "c", "d", "e"};

// A case's name as a test name: letters and digits, "_" for the rest.
std::string Identifier(const std::string& name) {
  std::string identifier;
  for (const char ch : name) identifier += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return identifier;
}

std::vector<std::string> Names(const std::vector<scan::ProblemEntry>& rows) {
  std::vector<std::string> names;
  for (const scan::ProblemEntry& row : rows) names.push_back(row.value_name);
  return names;
}

// A scan of kKey over `scanning`, then "Repair all" over `repairing`: the
// platform, both windows and what they showed.
class FaultFixture : public testing::Test {
 protected:
  void SetUp() override {
    Seed(registry);
    Seed(expected);
    texts.overrides = {{repair::kChangedTextId, kChangedText}};
    files.AddFolder(kProgramFolder);
  }
  void TearDown() override { EXPECT_EQ(registry.OpenHandleCount(), 0u); }

  // Scans kKey as a scan in progress does, and lists its rows for the repair.
  void Scan() {
    const scan::ScanSettings settings;
    scan::ScanEngine engine(scanning, files, settings, scan_window);
    engine.BeginRun();
    engine.WalkKey(kCurrentUser, kKey);
    for (const scan::ProblemEntry& row : scan_window.problems) repair_window.problems.Append(row);
    repair_window.selected.resize(repair_window.problems.size());
  }

  repair::RepairOutcome RepairAll() {
    repair::Repairer repairer(repairing, files, texts, repair_window.problems, repair_window,
                              repair_window, kept, kBackups);
    const repair::RepairOutcome outcome = repairer.Remove(false);
    undo_file = repairer.undo_file();
    return outcome;
  }

  std::vector<std::string> RowsLeft() const {
    std::vector<std::string> names;
    for (int row = 0; row < repair_window.problems.size(); ++row) {
      names.emplace_back(repair_window.problems[row].value_name());
    }
    return names;
  }
  // The messages after the repair's question.
  std::vector<std::string> Told() const {
    std::vector<std::string> texts_shown;
    for (const fakes::ShownMessage& message : repair_window.messages) {
      if (message.text != kept.delete_question) texts_shown.push_back(message.text);
    }
    return texts_shown;
  }
  // The names of the values the undo file holds.
  std::set<std::string> UndoFileValues() {
    std::set<std::string> names;
    std::string bytes;
    if (undo_file.empty() || !files.ReadFile(undo_file, &bytes)) return names;
    for (const repair::SavedValue& value : fakes::ReadRegFile(bytes)) names.insert(value.name);
    return names;
  }
  std::vector<std::string> BackupFolder() {
    std::vector<std::string> names;
    for (const platform::FileEntry& entry : files.ListFolder(kBackups)) names.push_back(entry.name);
    return names;
  }
  // The expected registry with the values the repair deleted gone too.
  void Delete(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      fakes::VanishValue(kCurrentUser, kBrokenValues.at(name), name)(expected);
    }
  }

  platform::MemoryRegistry registry;
  platform::MemoryRegistry expected;  // the registry as it must end
  fakes::FaultyRegistry scanning{registry};
  fakes::FaultyRegistry repairing{registry};
  fakes::FaultyFileSystem files;
  fakes::EchoTextSource texts;
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);
  fakes::RowSink scan_window;
  fakes::ScriptedRepairWindow repair_window;
  std::string undo_file;
};

// --- Keys and values that vanish, change or deny access ---------------------

struct RegistryCase {
  const char* name;
  std::vector<RegistryFault> scan_faults;
  Change between;  // done after the scan, before the repair
  std::vector<RegistryFault> repair_faults;
  std::vector<std::string> listed;   // the rows the scan lists
  std::vector<std::string> deleted;  // the values the repair deletes
  std::vector<std::string> left;     // the rows left after the repair
  std::vector<std::string> told;     // the messages after the question
};

RegistryFault Fault(RegistryCall call, std::string key, Change change, int nth = 1) {
  return {call, std::move(key), std::nullopt, nth, std::move(change), platform::kOk};
}
RegistryFault ValueFault(RegistryCall call, std::string key, std::string value, Change change) {
  return {call, std::move(key), std::move(value), 1, std::move(change), platform::kOk};
}
RegistryFault Denied(RegistryCall call, std::string key, int nth = 1) {
  return {call, std::move(key), std::nullopt, nth, nullptr, platform::kAccessDenied};
}
RegistryFault DeniedValue(RegistryCall call, std::string key, std::string value) {
  return {call, std::move(key), std::move(value), 1, nullptr, platform::kAccessDenied};
}
Change Vanish(const std::string& name) {
  return fakes::VanishValue(kCurrentUser, kBrokenValues.at(name), name);
}
Change VanishKey(const std::string& key) { return fakes::VanishKey(kCurrentUser, key); }
// The same data under another string type.
Change Retype(const std::string& name) {
  return [name](platform::Registry& registry) {
    platform::OwnedKey key;
    if (registry.Open(kCurrentUser, kBrokenValues.at(name), platform::kKeyAllAccess, &key)) return;
    registry.SetValue(key.get(), name, platform::kRegExpandSz, Broken(name));
  };
}
Change Rewrite(const std::string& name) {
  return fakes::ChangeText(kCurrentUser, kBrokenValues.at(name), name,
                           "C:\\missing\\new " + name + ".exe" + std::string(1, '\0'));
}

const RegistryCase kRegistryCases[] = {
    {"nothing fails", {}, nullptr, {}, kAll, kAll, {}, {}},
    // During the scan.
    {"a value vanishes between the count and its enumeration",
     {Fault(RegistryCall::kEnumValue, kKey, Vanish("a"))}, nullptr, {},
     {"b", "c", "d", "e"}, {"b", "c", "d", "e"}, {}, {}},
    {"a value's data changes between the count and its enumeration",
     {Fault(RegistryCall::kEnumValue, kKey, Rewrite("a"))}, nullptr, {},
     kAll, kAll, {}, {}},
    {"the key being walked vanishes at its first value",
     {Fault(RegistryCall::kEnumValue, kSub, VanishKey(kSub))}, nullptr, {},
     {"a", "b"}, {"a", "b"}, {}, {}},
    {"a sub-key vanishes between its enumeration and its opening",
     {Fault(RegistryCall::kOpen, kDeep, VanishKey(kDeep))}, nullptr, {},
     {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {}, {}},
    {"a key vanishes between its opening and its count",
     {Fault(RegistryCall::kQueryCounts, kSub, VanishKey(kSub))}, nullptr, {},
     {"a", "b"}, {"a", "b"}, {}, {}},
    {"the sub-keys vanish after they were counted",
     {Fault(RegistryCall::kEnumKey, kKey, VanishKey(kSub))}, nullptr, {},
     {"a", "b"}, {"a", "b"}, {}, {}},
    {"access denied opening a sub-key in the scan",
     {Denied(RegistryCall::kOpen, kSub)}, nullptr, {},
     {"a", "b"}, {"a", "b"}, {}, {}},
    {"access denied counting a key's values",
     {Denied(RegistryCall::kQueryCounts, kSub)}, nullptr, {},
     {"a", "b"}, {"a", "b"}, {}, {}},
    {"access denied reading a value in the scan",
     {Denied(RegistryCall::kEnumValue, kKey)}, nullptr, {},
     {"b", "c", "d", "e"}, {"b", "c", "d", "e"}, {}, {}},
    // Between the scan and the repair.
    {"a value vanishes between scan and repair", {}, Vanish("a"), {},
     kAll, {"b", "c", "d", "e"}, {}, {}},
    {"a key vanishes between scan and repair", {}, VanishKey(kSub), {},
     kAll, {"a", "b"}, {}, {}},
    {"a value changes between scan and repair", {}, Rewrite("a"), {},
     kAll, {"b", "c", "d", "e"}, {"a"}, {"changed: 1"}},
    {"a value's type changes between scan and repair", {}, Retype("c"), {},
     kAll, {"a", "b", "d", "e"}, {"c"}, {"changed: 1"}},
    {"two values change between scan and repair", {},
     [](platform::Registry& registry) { Rewrite("a")(registry); Rewrite("e")(registry); }, {},
     kAll, {"b", "c", "d"}, {"a", "e"}, {"changed: 2"}},
    // During the repair.
    {"access denied opening a key to save a value", {}, nullptr,
     {Denied(RegistryCall::kOpen, kKey)},
     kAll, {"b", "c", "d", "e"}, {"a"}, {}},
    {"access denied reading a value to save it", {}, nullptr,
     {DeniedValue(RegistryCall::kEnumRawValue, kKey, "a"),
      DeniedValue(RegistryCall::kQueryRawValue, kKey, "a")},
     kAll, {"b", "c", "d", "e"}, {"a"}, {}},
    {"the key's list of values is refused while saving", {}, nullptr,
     {Denied(RegistryCall::kEnumRawValue, kKey)},
     kAll, kAll, {}, {}},  // each is then read by its name
    {"a value changes between its save and its delete", {}, nullptr,
     {{RegistryCall::kQueryRawValue, kKey, "a", 1, Rewrite("a"), platform::kOk}},
     kAll, {"b", "c", "d", "e"}, {"a"}, {}},
    {"access denied reading a value again before its delete", {}, nullptr,
     {{RegistryCall::kQueryRawValue, kKey, "b", 1, nullptr, platform::kAccessDenied}},
     kAll, {"a", "c", "d", "e"}, {"b"}, {}},
    // The deletes use the key the values were saved through; a key deleted
    // since is opened again by its path.
    {"access denied opening again a key deleted since the save", {}, nullptr,
     {{RegistryCall::kQueryRawValue, kSub, "c", 1, nullptr, platform::kKeyDeleted},
      Denied(RegistryCall::kOpen, kSub, 2)},
     kAll, {"a", "b", "d", "e"}, {"c"}, {}},
    {"access denied deleting a value", {}, nullptr,
     {DeniedValue(RegistryCall::kDeleteValue, kKey, "a")},
     kAll, {"b", "c", "d", "e"}, {"a"}, {}},
    {"a value vanishes just before its delete", {}, nullptr,
     {ValueFault(RegistryCall::kDeleteValue, kKey, "a", Vanish("a"))},
     kAll, {"b", "c", "d", "e"}, {}, {}},
    {"the key vanishes while its values are deleted", {}, nullptr,
     {ValueFault(RegistryCall::kDeleteValue, kSub, "c", VanishKey(kSub))},
     kAll, {"a", "b"}, {}, {}},
};

void PrintTo(const RegistryCase& c, std::ostream* out) { *out << c.name; }

class RegistryFaultTest : public FaultFixture,
                          public testing::WithParamInterface<RegistryCase> {};

TEST_P(RegistryFaultTest, DeletesOnlyWhatWasListedAndStillHoldsItsData) {
  const RegistryCase& c = GetParam();
  for (const RegistryFault& fault : c.scan_faults) scanning.Add(fault);
  for (const RegistryFault& fault : c.repair_faults) repairing.Add(fault);

  Scan();
  EXPECT_EQ(Names(scan_window.problems), c.listed);
  if (c.between) c.between(registry);
  EXPECT_EQ(RepairAll(), repair::RepairOutcome::kDone);

  EXPECT_TRUE(scanning.AllFired() && repairing.AllFired()) << "the fault met its call";
  for (const RegistryFault& fault : c.scan_faults) if (fault.change) fault.change(expected);
  if (c.between) c.between(expected);
  for (const RegistryFault& fault : c.repair_faults) if (fault.change) fault.change(expected);
  Delete(c.deleted);
  EXPECT_EQ(fakes::DumpRegistry(registry), fakes::DumpRegistry(expected));
  EXPECT_EQ(UndoFileValues(), std::set<std::string>(c.deleted.begin(), c.deleted.end()))
      << "the undo file holds exactly what was deleted";
  EXPECT_EQ(RowsLeft(), c.left);
  EXPECT_EQ(Told(), c.told);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryFaultTest, testing::ValuesIn(kRegistryCases),
                         [](const testing::TestParamInfo<RegistryCase>& info) {
                           return Identifier(info.param.name);
                         });

// --- Files that cannot be written, at each step -----------------------------

constexpr ReplaceStep kSteps[] = {ReplaceStep::kFolder, ReplaceStep::kCreate, ReplaceStep::kWrite,
                                  ReplaceStep::kFlush, ReplaceStep::kMove};

std::string StepName(ReplaceStep step) {
  switch (step) {
    case ReplaceStep::kFolder: return "folder";
    case ReplaceStep::kCreate: return "create";
    case ReplaceStep::kWrite: return "write";
    case ReplaceStep::kFlush: return "flush";
    case ReplaceStep::kMove: return "move";
  }
  return {};
}

class FileFaultTest : public FaultFixture, public testing::WithParamInterface<ReplaceStep> {};

// No value is deleted before the whole undo file is on the disk; none of
// it is left behind, and the user is told why nothing happened.
TEST_P(FileFaultTest, AnUndoFileThatCannotBeWrittenDeletesNothing) {
  files.FailReplace("Repair undo", GetParam());
  Scan();

  EXPECT_EQ(RepairAll(), repair::RepairOutcome::kUndoFailed);
  EXPECT_EQ(files.failures(), 1);
  EXPECT_EQ(fakes::DumpRegistry(registry), fakes::DumpRegistry(expected));
  EXPECT_EQ(BackupFolder(), std::vector<std::string>{}) << "no undo file, whole or in part";
  EXPECT_EQ(RowsLeft(), kAll);
  EXPECT_EQ(Told(), std::vector<std::string>{"HIVECARE_REGCLEANER_STRING_312"});
}

// The undo file goes to the disk a piece at a time. A write that fails
// after the first pieces of a large file leaves no file, whole or in part,
// and deletes nothing.
TEST_F(FaultFixture, AnUndoFileThatFailsHalfWayDeletesNothing) {
  constexpr int kMany = 300;  // long names: about 150 KB of file, several pieces
  for (int i = 0; i < kMany; ++i) {
    const std::string name = std::string(200, 'n') + std::to_string(i);
    registry.SetString(kCurrentUser, kSub, name, Broken(name));
    expected.SetString(kCurrentUser, kSub, name, Broken(name));
  }
  files.FailReplace("Repair undo", ReplaceStep::kWrite, 1, 100 * 1024);
  Scan();
  ASSERT_EQ(repair_window.problems.size(), kMany + 5);

  EXPECT_EQ(RepairAll(), repair::RepairOutcome::kUndoFailed);
  EXPECT_EQ(files.failures(), 1);
  EXPECT_GT(files.written_before_failure(), 0u) << "the file failed after its first piece";
  EXPECT_EQ(fakes::DumpRegistry(registry), fakes::DumpRegistry(expected));
  EXPECT_EQ(BackupFolder(), std::vector<std::string>{}) << "no undo file, whole or in part";
  EXPECT_EQ(RowsLeft().size(), static_cast<std::size_t>(kMany + 5));
  EXPECT_EQ(Told(), std::vector<std::string>{"HIVECARE_REGCLEANER_STRING_312"});
}

// A value that cannot be deleted makes the repair rewrite its undo file to
// hold only what was deleted. When that rewrite fails, the first file
// stands: it still holds every deleted value, nothing else is left, and the
// user is told that it holds values that were not deleted too.
TEST_P(FileFaultTest, AFailedRewriteOfTheUndoFileKeepsEveryDeletedValue) {
  repairing.Add(DeniedValue(RegistryCall::kDeleteValue, kKey, "a"));
  files.FailReplace("Repair undo", GetParam(), 2);
  Scan();

  EXPECT_EQ(RepairAll(), repair::RepairOutcome::kDone);
  EXPECT_EQ(files.failures(), 1);
  Delete({"b", "c", "d", "e"});
  EXPECT_EQ(fakes::DumpRegistry(registry), fakes::DumpRegistry(expected));
  EXPECT_EQ(UndoFileValues(), (std::set<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(BackupFolder().size(), 1u) << "no temporary file left";
  EXPECT_EQ(RowsLeft(), std::vector<std::string>{"a"});
  EXPECT_EQ(Told(), std::vector<std::string>{"HIVECARE_REGCLEANER_STRING_315"});
}

// The exclusion list on the disk stays as it was, whole (or stays away when
// there was none), and the user is told.
TEST_P(FileFaultTest, AnExclusionListThatCannotBeWrittenKeepsTheOldFile) {
  for (const std::optional<std::string> old_list :
       {std::optional<std::string>("C:\\old;;;;True\r\n"), std::optional<std::string>()}) {
    SCOPED_TRACE(old_list ? "an earlier file" : "no file before");
    files.RemoveFile(kExcludeFile);
    if (old_list) files.AddFile(kExcludeFile, *old_list);
    repair_window.messages.clear();
    repair_window.rules = {{"C:\\new", "", true}};
    files.FailReplace("Exclude.lst", GetParam());
    repair::ExclusionEditor editor(files, texts, repair_window.problems, repair_window,
                                   repair_window, kept, kExcludeFile);

    editor.OnRuleChecked();
    EXPECT_EQ(files.failures(), old_list ? 1 : 2);
    std::string bytes;
    EXPECT_EQ(files.ReadFile(kExcludeFile, &bytes), old_list.has_value());
    if (old_list) EXPECT_EQ(bytes, *old_list);
    for (const platform::FileEntry& entry : files.ListFolder(platform::FolderOf(kExcludeFile))) {
      EXPECT_FALSE(entry.name.ends_with(".tmp")) << entry.name;
    }
    EXPECT_EQ(Told(), std::vector<std::string>{"HIVECARE_REGCLEANER_STRING_310"});
  }
}

// --- Settings the registry refuses --------------------------------------------

struct SettingsCase {
  const char* name;
  RegistryFault fault;
  const char* refused;  // the value that is not stored
};

const SettingsCase kSettingsCases[] = {
    {"the key cannot be opened to store the box",
     Denied(RegistryCall::kCreate, common::kSettingsKey), "chkSkipCDLan"},
    {"the box's value cannot be set",
     DeniedValue(RegistryCall::kSetValue, common::kSettingsKey, "chkSkipCDLan"), "chkSkipCDLan"},
    {"the key cannot be opened to store the areas",
     Denied(RegistryCall::kCreate, common::kSettingsKey, 2), "Locations"},
    {"the area names cannot be set",
     DeniedValue(RegistryCall::kSetValue, common::kSettingsKey, "Locations"), "Locations"},
    {"the area descriptions cannot be set",
     DeniedValue(RegistryCall::kSetValue, common::kSettingsKey, "LocDesc"), "LocDesc"},
    {"the area states cannot be set",
     DeniedValue(RegistryCall::kSetValue, common::kSettingsKey, "LocState"), "LocState"},
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class SettingsFaultTest : public FaultFixture,
                          public testing::WithParamInterface<SettingsCase> {};

// The stored choices stay as they were but for those the registry took;
// the user is told, once per change, that the new ones were not stored.
TEST_P(SettingsFaultTest, ARefusedSettingKeepsTheStoredOneAndSaysSo) {
  const std::map<std::string, std::string> seeded = {{"chkSkipCDLan", "1"},
                                                     {"LocState", "1;1;1;1;1;1;1;1"}};
  for (const auto& [name, text] : seeded) {
    registry.SetString(kCurrentUser, common::kSettingsKey, name, text);
    expected.SetString(kCurrentUser, common::kSettingsKey, name, text);
  }
  std::vector<scan::ScanArea> areas = scan::DefaultScanAreas(texts);
  for (scan::ScanArea& area : areas) area.checked = false;
  const RegistryFault& fault = GetParam().fault;
  repairing.Add(fault);

  repair::StoreSkipCdLan(repairing, texts, repair_window, nullptr, false);
  repair::StoreScanAreas(repairing, texts, repair_window, nullptr, areas);

  EXPECT_TRUE(repairing.AllFired());
  // Every other value is stored; the refused one is as it was.
  repair::SaveSkipCdLan(expected, false);
  scan::SaveFileTypes(expected, areas);
  const std::string refused = GetParam().refused;
  if (const auto old = seeded.find(refused); old != seeded.end()) {
    expected.SetString(kCurrentUser, common::kSettingsKey, refused, old->second);
  } else {
    fakes::VanishValue(kCurrentUser, common::kSettingsKey, refused)(expected);
  }
  EXPECT_EQ(fakes::DumpRegistry(registry), fakes::DumpRegistry(expected));
  EXPECT_EQ(Told(), std::vector<std::string>{"HIVECARE_REGCLEANER_STRING_314"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFaultTest, testing::ValuesIn(kSettingsCases),
                         [](const testing::TestParamInfo<SettingsCase>& info) {
                           return Identifier(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Steps, FileFaultTest, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<ReplaceStep>& info) {
                           return StepName(info.param);
                         });

}  // namespace
