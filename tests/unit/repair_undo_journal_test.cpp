#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/strings.h"
#include "fakes/faulty_registry.h"
#include "fakes/reg_file_reader.h"
#include "fakes/repair_exactness.h"
#include "fakes/registry_dump.h"
#include "platform/memory_file_access.h"
#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "repair/repair.h"
#include "repair/undo_journal.h"
#include "scan/value_digest.h"

namespace {

using platform::kCurrentUser;
using repair::ValueState;

constexpr char kKey[] = "Software\\SuiteTest\\Journal";
constexpr char kOtherKey[] = "Software\\SuiteTest\\Journal\\Inner";
constexpr char kSid[] = "S-1-5-21-1004";

// As programs write strings: with a terminator (else the undo file could
// not give the data back exactly, and nothing would be saved).
std::string Stored(const std::string& text) { return text + std::string(1, '\0'); }
// The digest a scan row carries for a value seeded with Stored(text).
std::uint64_t Listed(const std::string& text) {
  return scan::ValueDigest(platform::kRegSz, Stored(text));
}

class UndoJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetCurrentUserSid(kSid);
    registry.SetString(kCurrentUser, kKey, "Tool", Stored("C:\\gone.exe"));
    registry.SetString(kCurrentUser, kKey, "Other", Stored("C:\\other.exe"));
    registry.SetString(kCurrentUser, kOtherKey, "Tool", Stored("C:\\inner.exe"));
  }

  platform::MemoryRegistry registry;
  platform::MemoryFileSystem files;
};

// A place is the same whatever the letter case of its key path and name,
// and another key's value of the same name is another place.
TEST_F(UndoJournalTest, PlacesCompareAsTheRegistryComparesThem) {
  repair::UndoJournal journal(registry, files);
  journal.Save(kCurrentUser, kKey, "Tool", Listed("C:\\gone.exe"));
  journal.Save(kCurrentUser, "SOFTWARE\\suitetest\\JOURNAL", "tOOL",
               Listed("C:\\gone.exe"));  // kept once
  journal.Save(kCurrentUser, kOtherKey, "Tool", Listed("C:\\inner.exe"));
  EXPECT_EQ(journal.Check(kCurrentUser, "software\\SuiteTest\\journal", "TOOL"), ValueState::kAsSaved);
  EXPECT_EQ(journal.Check(kCurrentUser, kOtherKey, "tool"), ValueState::kAsSaved);
  // Never saved: it must stay, though it exists.
  EXPECT_EQ(journal.Check(kCurrentUser, kKey, "Other"), ValueState::kOther);
  // Another root is another place.
  EXPECT_EQ(journal.Check(platform::kLocalMachine, kKey, "Tool"), ValueState::kGone);
}

TEST_F(UndoJournalTest, DeletesOnlyWhatStillHoldsTheSavedData) {
  repair::UndoJournal journal(registry, files);
  journal.Save(kCurrentUser, kKey, "Tool", Listed("C:\\gone.exe"));
  journal.Save(kCurrentUser, kKey, "Other", Listed("C:\\other.exe"));
  journal.Save(kCurrentUser, kOtherKey, "Tool", Listed("C:\\inner.exe"));
  registry.SetString(kCurrentUser, kKey, "Other", Stored("C:\\changed.exe"));
  repair::DeleteRegValue(registry, kCurrentUser, kOtherKey, "Tool");

  EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kKey, "TOOL"), ValueState::kAsSaved);
  EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kKey, "Tool"), ValueState::kGone);
  EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kKey, "Other"), ValueState::kOther);
  EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kOtherKey, "Tool"), ValueState::kGone);
  EXPECT_FALSE(registry.HasValue(kCurrentUser, kKey, "Tool"));
  EXPECT_TRUE(registry.HasValue(kCurrentUser, kKey, "Other"));
}

// The deletes go through the very key the values were read from: no key
// saved from is opened again (here a second opening would be refused).
TEST_F(UndoJournalTest, DeletesThroughTheKeyTheValuesWereSavedFrom) {
  fakes::FaultyRegistry faulty(registry);
  for (const char* key : {kKey, kOtherKey}) {
    faulty.Add({fakes::RegistryCall::kOpen, key, std::nullopt, 2, nullptr,
                platform::kAccessDenied});
  }
  repair::UndoJournal journal(faulty, files);
  journal.Save(kCurrentUser, kKey, "Tool", Listed("C:\\gone.exe"));
  journal.Save(kCurrentUser, kKey, "Other", Listed("C:\\other.exe"));
  journal.Save(kCurrentUser, kOtherKey, "Tool", Listed("C:\\inner.exe"));
  for (const auto& [key, name] : {std::pair{kKey, "Tool"}, std::pair{kKey, "Other"},
                                  std::pair{kOtherKey, "Tool"}}) {
    EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, key, name), ValueState::kAsSaved) << name;
    EXPECT_FALSE(registry.HasValue(kCurrentUser, key, name)) << name;
  }
  EXPECT_FALSE(faulty.AllFired()) << "a key was opened again";
}

constexpr char kBackups[] = "C:\\Program Files\\Suite\\Backups";  // beside the program
const backup::Moment kMoment{{13, 12, 2026}, 7, 0, 0};

// Two repairs (two windows, or one after another) in the same second: each
// has its own file, holding its own values.
TEST_F(UndoJournalTest, TwoRepairsInTheSameSecondNeverShareAFile) {
  repair::UndoJournal first(registry, files);
  repair::UndoJournal second(registry, files);
  first.Save(kCurrentUser, kKey, "Tool", Listed("C:\\gone.exe"));
  second.Save(kCurrentUser, kKey, "Other", Listed("C:\\other.exe"));
  ASSERT_TRUE(first.Write(kBackups, kMoment));
  ASSERT_TRUE(second.Write(kBackups, kMoment));
  first.DeleteIfAsSaved(kCurrentUser, kKey, "Tool");
  second.DeleteIfAsSaved(kCurrentUser, kKey, "Other");

  const std::string first_file = first.Finish();
  const std::string second_file = second.Finish();
  EXPECT_EQ(first_file, std::string(kBackups) + "\\Repair undo 13-12-2026 07-00-00.reg");
  EXPECT_EQ(second_file, std::string(kBackups) + "\\Repair undo 13-12-2026 07-00-00 (2).reg");
  for (const auto& [file, name] : {std::pair{first_file, "Tool"}, std::pair{second_file, "Other"}}) {
    std::string bytes;
    ASSERT_TRUE(files.ReadFile(file, &bytes));
    const std::vector<repair::SavedValue> values = fakes::ReadRegFile(bytes);
    ASSERT_EQ(values.size(), 1u) << file;
    EXPECT_EQ(values[0].name, name);
  }
}

// A junction in the place of the folder, or a link under the undo file's
// name, is never written through.
TEST_F(UndoJournalTest, TheUndoFileFollowsNoLink) {
  files.AddJunction(kBackups);
  repair::UndoJournal journal(registry, files);
  journal.Save(kCurrentUser, kKey, "Tool", Listed("C:\\gone.exe"));
  EXPECT_FALSE(journal.Write(kBackups, kMoment));
  EXPECT_TRUE(files.ListFolder(kBackups).empty());

  platform::MemoryFileSystem linked;
  const std::string planted = std::string(kBackups) + "\\Repair undo 13-12-2026 07-00-00.reg";
  linked.AddLink(planted);
  repair::UndoJournal beside(registry, linked);
  beside.Save(kCurrentUser, kKey, "Tool", Listed("C:\\gone.exe"));
  ASSERT_TRUE(beside.Write(kBackups, kMoment));
  beside.DeleteIfAsSaved(kCurrentUser, kKey, "Tool");
  EXPECT_EQ(beside.Finish(), std::string(kBackups) + "\\Repair undo 13-12-2026 07-00-00 (2).reg");
  std::string bytes;
  ASSERT_TRUE(linked.ReadFile(planted, &bytes));
  EXPECT_EQ(bytes, "");
}

// When the file cannot be made to hold only what was deleted (here a link
// was put in its place during the repair), it is left as written and the
// journal says so.
TEST_F(UndoJournalTest, AFileThatCannotBeRewrittenHoldsUndeletedValuesToo) {
  for (const bool delete_one : {false, true}) {
    SCOPED_TRACE(delete_one ? "one of two deleted" : "nothing deleted");
    platform::MemoryFileSystem own;
    repair::UndoJournal journal(registry, own);
    journal.Save(kCurrentUser, kKey, "Tool", Listed("C:\\gone.exe"));
    journal.Save(kCurrentUser, kKey, "Other", Listed("C:\\other.exe"));
    ASSERT_TRUE(journal.Write(kBackups, kMoment));
    if (delete_one) journal.DeleteIfAsSaved(kCurrentUser, kKey, "Tool");
    const std::string written = std::string(kBackups) + "\\Repair undo 13-12-2026 07-00-00.reg";
    own.AddLink(written);

    EXPECT_EQ(journal.Finish(), written);
    EXPECT_TRUE(journal.holds_undeleted());
    EXPECT_TRUE(own.FileExists(written));
    registry.SetString(kCurrentUser, kKey, "Tool", Stored("C:\\gone.exe"));
  }
}

// An elevated program's undo file is the administrators': the folder it
// makes for it, and the file at each write (a replaced file takes what its
// folder passes on). A folder that was there keeps its own list.
TEST_F(UndoJournalTest, AnElevatedProgramGivesTheUndoFileToTheAdministrators) {
  struct Case {
    const char* label;
    bool folder_there;
    bool given;
  };
  const Case cases[] = {
      {"new folder", false, true},
      {"folder there", true, true},
      {"not elevated", false, false},
  };
  const std::string folder = "C:\\Tools\\Backups";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    registry.SetString(kCurrentUser, kKey, "Tool", Stored("C:\\gone.exe"));  // a case deletes it
    platform::MemoryFileSystem disk;
    disk.AddFolder(c.folder_there ? folder : "C:\\Tools");
    platform::MemoryFileAccess access;
    access.files = &disk;
    repair::UndoJournal journal(registry, disk);
    if (c.given) journal.GiveFilesToAdministrators(&access);
    journal.Save(kCurrentUser, kKey, "Tool", Listed("C:\\gone.exe"));
    journal.Save(kCurrentUser, kKey, "Other", Listed("C:\\other.exe"));
    ASSERT_TRUE(journal.Write(folder, backup::Moment{{13, 12, 2026}, 7, 0, 0}));
    ASSERT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kKey, "Tool"), ValueState::kAsSaved);
    const std::string file = journal.Finish();  // rewritten: "Other" was not deleted
    ASSERT_FALSE(file.empty());

    const bool folder_made = c.given && !c.folder_there;
    EXPECT_EQ(access.created_administrators_only,
              folder_made ? std::vector<std::string>{folder} : std::vector<std::string>{});
    const std::vector<std::string> given_file{file, file};
    EXPECT_EQ(access.made_administrators_only, c.given ? given_file : std::vector<std::string>{});
    EXPECT_EQ(disk.QueryFolder(folder), platform::FolderState::kExists);
  }
}

// Only a value that still holds what the scan read is saved, so only such
// a value can be deleted.
TEST_F(UndoJournalTest, SavesOnlyWhatStillHoldsWhatTheScanRead) {
  using Result = repair::UndoJournal::SaveResult;
  registry.SetString(kCurrentUser, kKey, "Unterminated", "C:\\gone.exe");
  registry.SetString(kCurrentUser, "Software\\SuiteTest\\Locked", "Tool", Stored("C:\\gone.exe"));
  registry.SetAccess(kCurrentUser, "Software\\SuiteTest\\Locked",
                     platform::MemoryRegistry::Access::kNone);
  const struct {
    const char* key;
    const char* name;
    std::uint64_t read_digest;
    Result result;
  } cases[] = {
      {kKey, "Tool", Listed("C:\\gone.exe"), Result::kSaved},
      {kKey, "TOOL", Listed("C:\\gone.exe"), Result::kSaved},  // named twice, kept once
      {kKey, "Other", Listed("C:\\gone.exe"), Result::kChanged},
      {kOtherKey, "Tool", scan::kNothingRead, Result::kChanged},  // the scan read none
      {kKey, "Missing", Listed("C:\\gone.exe"), Result::kGone},
      {"Software\\SuiteTest\\Missing", "Tool", Listed("C:\\gone.exe"), Result::kGone},
      {"Software\\SuiteTest\\Locked", "Tool", Listed("C:\\gone.exe"), Result::kUnsaved},
      {kKey, "Unterminated", scan::ValueDigest(platform::kRegSz, "C:\\gone.exe"),
       Result::kUnsaved},  // a .reg file would add the terminator
  };
  repair::UndoJournal journal(registry, files);
  for (const auto& c : cases) {
    EXPECT_EQ(journal.Save(kCurrentUser, c.key, c.name, c.read_digest), c.result)
        << c.key << "::" << c.name;
  }
  EXPECT_EQ(journal.Check(kCurrentUser, kKey, "Tool"), ValueState::kAsSaved);
  for (const auto& c : cases) {
    if (c.result != Result::kSaved) {
      EXPECT_NE(journal.Check(kCurrentUser, c.key, c.name), ValueState::kAsSaved) << c.name;
    }
  }
}

// Rows of one key come in the list's order, which need not be the key's:
// whatever the order and the letter case the rows name them in, each value
// goes into the file under its stored name with its bytes as stored.
TEST_F(UndoJournalTest, SavesStoredNamesAndBytesWhateverTheOrderOfTheRows) {
  constexpr char kMany[] = "Software\\SuiteTest\\Many";
  const repair::SavedValue seeded[] = {
      {kCurrentUser, kMany, "Alpha", platform::kRegSz, Stored("C:\\a.exe")},
      {kCurrentUser, kMany, "Beta", platform::kRegBinary, std::string("\0\x01\xFF", 3)},
      {kCurrentUser, kMany, "Gamma", platform::kRegMultiSz, std::string("C:\\g.exe\0\0", 10)},
      {kCurrentUser, kMany, "Delta", platform::kRegExpandSz, Stored("%SystemRoot%\\d.exe")},
  };
  const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}};
  for (const std::vector<int>& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    for (const repair::SavedValue& value : seeded) {
      registry.SetRaw(kCurrentUser, kMany, value.name, value.type, value.data);
    }
    // What the registry holds, string data as its UTF-16 bytes.
    std::vector<repair::SavedValue> expected;
    platform::OwnedKey key;
    ASSERT_EQ(registry.Open(kCurrentUser, kMany, platform::kKeyRead, &key), platform::kOk);
    for (const int at : order) {
      repair::SavedValue raw = seeded[at];
      ASSERT_EQ(registry.QueryRawValue(key.get(), raw.name, &raw.type, &raw.data), platform::kOk);
      expected.push_back(raw);
    }
    key.Close();
    repair::UndoJournal journal(registry, files);
    for (const repair::SavedValue& value : expected) {
      EXPECT_EQ(journal.Save(kCurrentUser, kMany, common::UpperAscii(value.name),
                             scan::RawValueDigest(value.type, value.data)),
                repair::UndoJournal::SaveResult::kSaved);
    }
    ASSERT_TRUE(journal.Write(kBackups, kMoment));
    for (const int at : order) {
      EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kMany, common::UpperAscii(seeded[at].name)),
                ValueState::kAsSaved);
    }
    const std::string file = journal.Finish();
    std::string bytes;
    ASSERT_TRUE(files.ReadFile(file, &bytes));
    files.RemoveFile(file);
    std::vector<repair::SavedValue> saved = fakes::ReadRegFile(bytes);
    for (repair::SavedValue& value : saved) {
      EXPECT_EQ(value.root, platform::kUsers);
      EXPECT_EQ(value.key_path, std::string(kSid) + "\\" + kMany);
      value.root = kCurrentUser;
      value.key_path = kMany;
    }
    EXPECT_EQ(saved, expected);
  }
}

// The undo file names each key where it really is, so that it restores
// into the hive its values came from whoever imports it: the user's own
// below HKEY_USERS, a class key where the merged view found it. The
// journal itself goes on finding values by the places the rows name.
class UndoFilePlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetCurrentUserSid(kSid);
    registry.SetString(kCurrentUser, "Software\\Vendor", "Tool", Stored("C:\\gone.exe"));
    registry.SetString(platform::kLocalMachine, "SOFTWARE\\Classes\\Machine.Class", "",
                       Stored("C:\\gone.exe"));
    registry.SetString(platform::kLocalMachine, "SOFTWARE\\Classes\\Both.Class", "",
                       Stored("C:\\machine.exe"));
    registry.SetString(platform::kUsers, std::string(kSid) + "_Classes\\Both.Class", "",
                       Stored("C:\\user.exe"));
    registry.SetString(platform::kLocalMachine, "Software\\Vendor", "Tool", Stored("C:\\gone.exe"));
  }

  // A value a row names, and the text it holds.
  struct Row {
    std::uint32_t root;
    const char* path;
    const char* name;
    const char* data;
  };
  struct Named {
    std::uint32_t root;
    std::string path;
    bool operator==(const Named&) const = default;
  };

  // Saves, writes, deletes and finishes `rows`, and gives where the file
  // puts each value back.
  std::vector<Named> Repair(platform::Registry& through, const std::vector<Row>& rows) {
    repair::UndoJournal journal(through, files);
    for (const Row& row : rows) {
      EXPECT_EQ(journal.Save(row.root, row.path, row.name, Listed(row.data)),
                repair::UndoJournal::SaveResult::kSaved)
          << row.path;
    }
    EXPECT_TRUE(journal.Write("C:\\Backups", backup::Moment{{13, 12, 2026}, 7, 0, 0}));
    for (const Row& row : rows) {
      EXPECT_EQ(journal.DeleteIfAsSaved(row.root, row.path, row.name), ValueState::kAsSaved)
          << row.path;
    }
    std::string bytes;
    EXPECT_TRUE(files.ReadFile(journal.Finish(), &bytes));
    std::vector<Named> named;
    file_values = fakes::ReadRegFile(bytes);
    for (const repair::SavedValue& value : file_values) {
      named.push_back({value.root, value.key_path});
    }
    return named;
  }

  platform::MemoryRegistry registry;
  platform::MemoryFileSystem files;
  std::vector<repair::SavedValue> file_values;
};

TEST_F(UndoFilePlacesTest, TheFileNamesTheKeysWhereTheyReallyAre) {
  const std::set<std::string> before = fakes::DumpRegistry(registry);
  const std::vector<Named> named = Repair(
      registry, {{kCurrentUser, "SOFTWARE\\vendor", "tool", "C:\\gone.exe"},
                 {platform::kClassesRoot, "machine.class", "", "C:\\gone.exe"},
                 {platform::kClassesRoot, "BOTH.class", "", "C:\\user.exe"},
                 {platform::kLocalMachine, "software\\VENDOR", "Tool", "C:\\gone.exe"}});
  EXPECT_EQ(named, (std::vector<Named>{
                       {platform::kUsers, std::string(kSid) + "\\Software\\Vendor"},
                       {platform::kLocalMachine, "SOFTWARE\\Classes\\Machine.Class"},
                       {platform::kUsers, std::string(kSid) + "_Classes\\Both.Class"},
                       {platform::kLocalMachine, "software\\VENDOR"},  // as the row names it
                   }));
  // The machine's class of the same name was neither deleted nor saved.
  EXPECT_TRUE(registry.HasValue(platform::kLocalMachine, "SOFTWARE\\Classes\\Both.Class", ""));
  // Imported, the file gives back exactly what was there.
  fakes::RestoreValues(registry, file_values);
  EXPECT_EQ(fakes::DumpRegistry(registry), before);
}

// A value that the merged view finds elsewhere by the time of the delete (a
// user's class key of the same name made since the save) is another value:
// it stays, and so does the machine's the file holds.
TEST_F(UndoFilePlacesTest, AClassKeyHiddenSinceTheSaveStays) {
  repair::UndoJournal journal(registry, files);
  ASSERT_EQ(journal.Save(platform::kClassesRoot, "Machine.Class", "", Listed("C:\\gone.exe")),
            repair::UndoJournal::SaveResult::kSaved);
  // Another key's value: the class key is opened anew for the delete.
  ASSERT_EQ(journal.Save(kCurrentUser, "Software\\Vendor", "Tool", Listed("C:\\gone.exe")),
            repair::UndoJournal::SaveResult::kSaved);
  registry.SetString(platform::kUsers, std::string(kSid) + "_Classes\\Machine.Class", "",
                     Stored("C:\\gone.exe"));
  EXPECT_EQ(journal.DeleteIfAsSaved(platform::kClassesRoot, "Machine.Class", ""),
            ValueState::kOther);
  EXPECT_TRUE(registry.HasValue(platform::kLocalMachine, "SOFTWARE\\Classes\\Machine.Class", ""));
  EXPECT_TRUE(
      registry.HasValue(platform::kUsers, std::string(kSid) + "_Classes\\Machine.Class", ""));
}

// When the registry cannot tell a key's place, a row of HKEY_CURRENT_USER
// goes below HKEY_USERS\<SID> as the row spells it; a key whose hive stays
// unknown keeps its value, since an undo file naming HKEY_CURRENT_USER or
// HKEY_CLASSES_ROOT would restore into the importer's own hive.
TEST_F(UndoFilePlacesTest, WithoutTheKeysPlace) {
  using Result = repair::UndoJournal::SaveResult;
  fakes::FaultyRegistry placeless(registry);
  placeless.Add({fakes::RegistryCall::kKeyPlace, "SOFTWARE\\vendor", std::nullopt, 1, {},
                 platform::kNotSupported});
  EXPECT_EQ(Repair(placeless, {{kCurrentUser, "SOFTWARE\\vendor", "Tool", "C:\\gone.exe"}}),
            (std::vector<Named>{{platform::kUsers, std::string(kSid) + "\\SOFTWARE\\vendor"}}));
  EXPECT_TRUE(placeless.AllFired());

  repair::UndoJournal journal(placeless, files);
  placeless.Add({fakes::RegistryCall::kKeyPlace, "machine.class", std::nullopt, 1, {},
                 platform::kNotSupported});
  EXPECT_EQ(journal.Save(platform::kClassesRoot, "machine.class", "", Listed("C:\\gone.exe")),
            Result::kUnsaved);
  EXPECT_EQ(journal.DeleteIfAsSaved(platform::kClassesRoot, "machine.class", ""),
            ValueState::kOther);
  EXPECT_TRUE(registry.HasValue(platform::kLocalMachine, "SOFTWARE\\Classes\\Machine.Class", ""));

  // No SID and no place: HKEY_CURRENT_USER is nobody's known hive.
  platform::MemoryRegistry no_sid;
  no_sid.SetString(kCurrentUser, kKey, "Tool", Stored("C:\\gone.exe"));
  repair::UndoJournal unknown(no_sid, files);
  EXPECT_EQ(unknown.Save(kCurrentUser, kKey, "Tool", Listed("C:\\gone.exe")), Result::kUnsaved);
  EXPECT_EQ(unknown.DeleteIfAsSaved(kCurrentUser, kKey, "Tool"), ValueState::kOther);
  EXPECT_TRUE(no_sid.HasValue(kCurrentUser, kKey, "Tool"));
}

}  // namespace
