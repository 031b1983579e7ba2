#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "fakes/reg_file_reader.h"
#include "fakes/registry_dump.h"
#include "fakes/scripted_repair_window.h"
#include "platform/memory_file_access.h"
#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "repair/repair.h"
#include "scan/value_digest.h"

namespace {

using platform::kCurrentUser;

TEST(RepairLocation, DeleteRegValueStatuses) {
  platform::MemoryRegistry registry;
  registry.SetString(kCurrentUser, "Software\\SuiteTest\\Del", "v", "x");
  EXPECT_EQ(repair::DeleteRegValue(registry, kCurrentUser, "Software\\SuiteTest\\Del", "v"), 0);
  EXPECT_NE(repair::DeleteRegValue(registry, kCurrentUser, "Software\\SuiteTest\\Del", "v"), 0);
  EXPECT_NE(repair::DeleteRegValue(registry, kCurrentUser, "Software\\SuiteTest\\None", "v"), 0);
  EXPECT_NE(repair::DeleteRegValue(registry, 0, "Software\\SuiteTest\\Del", "v"), 0);
  EXPECT_TRUE(registry.HasKey(kCurrentUser, "Software\\SuiteTest\\Del"));
  EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

constexpr char kBase[] = "Software\\SuiteTest\\Repair";
constexpr char kSid[] = "S-1-5-21-1004";
// The data of every seeded value, as programs write strings: with a terminator.
const std::string kStored("C:\\gone.exe\0", 12);

fakes::ListedProblem Row(const std::string& key, const std::string& value, bool selected = false) {
  return {{kCurrentUser, std::string(kBase) + "\\" + key, value, "C:\\gone.exe", platform::kRegSz,
           0, scan::ValueDigest(platform::kRegSz, kStored)},
          selected};
}

class RepairTest : public testing::Test {
 protected:
  void SetUp() override {
    registry.SetCurrentUserSid(kSid);
    for (const char* value : {"one", "two", ""}) {
      registry.SetString(kCurrentUser, std::string(kBase) + "\\A", value, kStored);
    }
    for (const char* value : {"x", "y"}) {
      registry.SetString(kCurrentUser, std::string(kBase) + "\\B", value, kStored);
    }
    registry.AddKey(kCurrentUser, std::string(kBase) + "\\A\\Inner");
    // A value that exists but may not be deleted.
    registry.SetString(kCurrentUser, std::string(kBase) + "\\Locked", "z", kStored);
    registry.SetAccess(kCurrentUser, std::string(kBase) + "\\Locked",
                       platform::MemoryRegistry::Access::kReadOnly);
    before = fakes::DumpTree(registry, kCurrentUser, kBase);
  }
  void TearDown() override { EXPECT_EQ(registry.OpenHandleCount(), 0u); }

  // The tree as it was, without the given values ("A::one").
  std::set<std::string> Without(const std::vector<std::string>& deleted) const {
    std::set<std::string> expected = before;
    for (const std::string& value : deleted) {
      const std::string prefix = std::string(kBase) + "\\" + value + "=";
      std::erase_if(expected, [&](const std::string& line) { return line.starts_with(prefix); });
    }
    return expected;
  }

  // The undo files in the backup folder, each read back value by value.
  std::vector<std::vector<repair::SavedValue>> UndoFiles() {
    std::vector<std::vector<repair::SavedValue>> found;
    for (const platform::FileEntry& entry : files.ListFolder(kBackups)) {
      std::string bytes;
      EXPECT_TRUE(files.ReadFile(std::string(kBackups) + "\\" + entry.name, &bytes));
      found.push_back(fakes::ReadRegFile(bytes));
    }
    return found;
  }

  // A value of the fixture as the undo file must hold it: in the user's
  // hive by its SID.
  static repair::SavedValue Saved(const std::string& key, const std::string& name) {
    return {platform::kUsers, std::string(kSid) + "\\" + kBase + "\\" + key, name, platform::kRegSz,
            common::Utf16LeBytes(std::u16string(u"C:\\gone.exe\0", 12))};
  }

  static constexpr char kBackups[] = "C:\\Program Files\\Suite\\Backups";

  platform::MemoryRegistry registry;
  platform::MemoryFileSystem files;
  fakes::EchoTextSource texts;
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);
  fakes::ScriptedRepairWindow window;
  repair::Repairer repairer{registry, files, texts, window.problems, window, window, kept, kBackups};
  std::set<std::string> before;
};

struct RemoveCase {
  const char* name;
  std::vector<fakes::ListedProblem> rows;
  bool selected_only;
  int answer;
  std::vector<std::string> deleted;
  std::vector<int> kept;  // positions in `rows` of the rows left, in order
};

TEST_F(RepairTest, RemoveDeletesExactlyTheChosenValues) {
  const RemoveCase cases[] = {
      {"selected run",
       {Row("A", "one"), Row("A", "two", true), Row("A", "", true), Row("B", "x", true),
        Row("B", "y")},
       true, platform::kIdYes, {"A::two", "A::", "B::x"}, {0, 4}},
      // A value that is gone is as repaired as one deleted now: the second
      // row naming the same value, a value or a whole key deleted since.
      {"same value twice", {Row("A", "one", true), Row("A", "one", true)}, true, platform::kIdYes,
       {"A::one"}, {}},
      {"already gone", {Row("A", "gone", true), Row("B", "x", true)}, true, platform::kIdYes,
       {"B::x"}, {}},
      {"key gone", {Row("None", "x", true), Row("A\\Inner\\Deeper", "x", true)}, true,
       platform::kIdYes, {}, {}},
      // Only a value that still exists and could not be deleted stays.
      {"denied stays", {Row("Locked", "z", true), Row("A", "two", true)}, true, platform::kIdYes,
       {"A::two"}, {0}},
      {"no root", {{{0, "Software", "one", "", platform::kRegSz, 0}, true}}, true,
       platform::kIdYes, {}, {0}},
      {"nothing selected", {Row("A", "one"), Row("B", "x")}, true, platform::kIdYes, {}, {0, 1}},
      {"answer no", {Row("A", "one", true)}, true, platform::kIdNo, {}, {0}},
      {"all", {Row("A", "one"), Row("A", "two", true), Row("B", "y")}, false, platform::kIdYes,
       {"A::one", "A::two", "B::y"}, {}},
      {"all, failures stay",
       {Row("A", "one"), Row("A", "gone"), Row("Locked", "z"), Row("A", "one"), Row("B", "x")},
       false, platform::kIdYes, {"A::one", "B::x"}, {2}},
      {"all, default value", {Row("A", "")}, false, platform::kIdYes, {"A::"}, {}},
      // Rows of one key apart in the list (a sort): repaired key by key,
      // the rows left keep their order.
      {"keys interleaved",
       {Row("B", "x", true), Row("A", "one"), Row("A", "two", true), Row("B", "y", true),
        Row("A", "")},
       true, platform::kIdYes, {"A::two", "B::x", "B::y"}, {1, 4}},
      {"all, answer no", {Row("A", "one"), Row("B", "x")}, false, platform::kIdNo, {}, {0, 1}},
      {"empty list", {}, false, platform::kIdYes, {}, {}},
  };
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    files = {};
    window = {};
    window.SetRows(c.rows);
    window.answer = c.answer;
    repairer.Remove(c.selected_only);

    EXPECT_EQ(fakes::DumpTree(registry, kCurrentUser, kBase), Without(c.deleted));
    std::vector<fakes::ListedProblem> left;
    for (int position : c.kept) left.push_back(c.rows[position]);
    const std::vector<fakes::ListedProblem> shown = window.Rows();
    ASSERT_EQ(shown.size(), left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(shown[i].entry, left[i].entry);
      EXPECT_EQ(shown[i].selected, left[i].selected);
    }
    const bool asked = !c.rows.empty();
    EXPECT_EQ(window.messages.size(), asked ? 1u : 0u);
    // One yield for every chosen row.
    const auto chosen = std::count_if(c.rows.begin(), c.rows.end(), [&](const auto& row) {
      return !c.selected_only || row.selected;
    });
    EXPECT_EQ(window.yields, c.answer == platform::kIdYes ? static_cast<int>(chosen) : 0);
  }
}

TEST_F(RepairTest, RemoveAsksWithTheKeptQuestion) {
  window.SetRows({Row("A", "one", true)});
  repairer.Remove(true);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0],
            (fakes::ShownMessage{"HIVECARE_REGCLEANER_STRING_24", "HIVECARE_REGCLEANER_STRING_166",
                                 platform::kMbYesNo | platform::kMbIconQuestion}));
  EXPECT_EQ(window.owners, (std::vector<void*>{window.MessageOwner()})) << "over the window";
}

// The rows name their values by root, path and name as the scan read them:
// a key path holding what a location's text would split at (a backslash
// run, blanks, a root's name) finds its value all the same.
TEST_F(RepairTest, RowsFindTheirValuesByTheirTypedPlace) {
  const std::string odd = std::string(kBase) + "\\HKEY_USERS\\ x ";
  registry.SetString(kCurrentUser, odd, "v", kStored);
  window.SetRows({{{kCurrentUser, odd, "v", "C:\\gone.exe", platform::kRegSz, 0,
                    scan::ValueDigest(platform::kRegSz, kStored)},
                   true}});
  repairer.Remove(true);
  EXPECT_TRUE(window.problems.empty());
  EXPECT_FALSE(registry.HasValue(kCurrentUser, odd, "v"));
}

TEST_F(RepairTest, HandlersTellTheOutcomeWhateverTheAnswer) {
  const unsigned info = platform::kMbOk | platform::kMbIconInformation;
  for (int answer : {platform::kIdYes, platform::kIdNo}) {
    SCOPED_TRACE(answer);
    window = {};
    window.answer = answer;
    window.SetRows({Row("A", "one", true), Row("B", "x")});
    repairer.OnRemoveSelected();
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[1], (fakes::ShownMessage{"HIVECARE_REGCLEANER_STRING_84",
                                                       "HIVECARE_REGCLEANER_STRING_85", info}));

    window = {};
    window.answer = answer;
    window.SetRows({Row("B", "y")});
    repairer.OnRemoveAll();
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[1], (fakes::ShownMessage{"HIVECARE_REGCLEANER_STRING_81",
                                                       "HIVECARE_REGCLEANER_STRING_85", info}));
    const std::vector<std::string> tail(window.log.end() - 3, window.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"HideMainWindow",
                                              "SetCountLabel HIVECARE_REGCLEANER_STRING_83",
                                              "ShowStartPage"}));
  }
}

TEST_F(RepairTest, HandlersDoNothingForAnEmptyList) {
  repairer.OnRemoveSelected();
  repairer.OnRemoveAll();
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(window.log.empty());
}

// The undo file: everything chosen is on disk before the first delete, and
// afterwards it holds exactly what was deleted.
TEST_F(RepairTest, SavesTheChosenValuesBeforeTheFirstDelete) {
  window.SetRows({Row("A", "one", true), Row("Locked", "z", true), Row("A", "gone", true),
                     Row("B", "y"), Row("A", "", true), Row("A", "one", true)});
  std::vector<std::vector<repair::SavedValue>> at_first_delete;
  window.on_yield = [&] {  // after the first row's delete
    if (at_first_delete.empty()) at_first_delete = UndoFiles();
  };
  repairer.Remove(true);

  // Saved before: the three values that exist, once each, by key.
  const std::vector<repair::SavedValue> chosen = {Saved("A", "one"), Saved("A", ""),
                                                  Saved("Locked", "z")};
  EXPECT_EQ(at_first_delete, (std::vector<std::vector<repair::SavedValue>>{chosen}));
  // Kept after: only the two that were deleted ("Locked" may not be written).
  const std::vector<repair::SavedValue> deleted = {Saved("A", "one"), Saved("A", "")};
  EXPECT_EQ(UndoFiles(), (std::vector<std::vector<repair::SavedValue>>{deleted}));
  EXPECT_TRUE(files.FileExists(std::string(kBackups) + "\\Repair undo 12-12-2026 14-03-27.reg"));
  EXPECT_EQ(repairer.undo_file(), std::string(kBackups) + "\\Repair undo 12-12-2026 14-03-27.reg");
}

TEST_F(RepairTest, NoUndoFileWhenNothingWasDeleted) {
  for (bool answer_yes : {true, false}) {
    window = {};
    window.answer = answer_yes ? platform::kIdYes : platform::kIdNo;
    window.SetRows({Row("A", "gone", true), Row("Locked", "z", true)});
    repairer.Remove(true);
    EXPECT_TRUE(files.ListFolder(kBackups).empty()) << answer_yes;
    EXPECT_EQ(repairer.undo_file(), "");
  }
}

TEST_F(RepairTest, ASecondRepairInTheSameSecondGetsAFileOfItsOwn) {
  window.SetRows({Row("A", "one", true)});
  repairer.Remove(true);
  window.SetRows({Row("B", "x", true)});
  repairer.Remove(true);
  EXPECT_EQ(repairer.undo_file(),
            std::string(kBackups) + "\\Repair undo 12-12-2026 14-03-27 (2).reg");
  EXPECT_EQ(UndoFiles().size(), 2u);
}

// An elevated repair reports a Backups folder that others may read or
// change once, before its first undo file goes there, and keeps the folder
// to the administrators only on yes; the repair goes on either way.
TEST_F(RepairTest, AnOpenBackupsFolderIsReportedOnceAndTightenedOnlyOnYes) {
  const platform::AccessEntry users_read{"S-1-5-32-545", true, 0x1200A9, false};
  const platform::AccessEntry administrators_full{platform::kAdministratorsSid, true, 0x1F01FF,
                                                  false};
  struct Case {
    const char* label;
    bool elevated;
    bool folder_there;
    platform::SecurityFacts facts;
    int answer;
    bool asked;
    bool tightened;
  };
  const Case cases[] = {
      {"open, yes", true, true,
       platform::MemoryFileAccess::Owned(platform::kAdministratorsSid,
                                         {administrators_full, users_read}),
       platform::kIdYes, true, true},
      {"open, no", true, true,
       platform::MemoryFileAccess::Owned(platform::kAdministratorsSid,
                                         {administrators_full, users_read}),
       platform::kIdNo, true, false},
      {"administrators only", true, true, platform::MemoryFileAccess::AdministratorsOnly(),
       platform::kIdYes, false, false},
      {"not elevated", false, true,
       platform::MemoryFileAccess::Owned(platform::kAdministratorsSid, {users_read}),
       platform::kIdYes, false, false},
      // However the system would answer for a folder not there yet.
      {"made by the repair", true, false,
       platform::MemoryFileAccess::Owned(platform::kAdministratorsSid, {users_read}),
       platform::kIdYes, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::MemoryFileSystem disk;
    platform::MemoryFileAccess access;
    access.files = &disk;
    if (c.folder_there) disk.AddFolder(kBackups);
    access.Set(kBackups, c.facts);
    fakes::ScriptedRepairWindow view;
    repair::Repairer repair{registry, disk, texts, view.problems, view, view, kept, kBackups};
    if (c.elevated) repair.GiveFilesToAdministrators(&access);
    view.SetRows({Row("A", "one", true)});
    view.answers = {platform::kIdYes, c.answer};  // the delete, then the folder
    repair.Remove(true);
    view.SetRows({Row("B", "x", true)});
    repair.Remove(true);

    std::vector<std::string> folder_questions;
    for (const fakes::ShownMessage& shown : view.messages) {
      if (shown.text == "RBC_12") folder_questions.push_back(shown.title);
    }
    EXPECT_EQ(folder_questions.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(std::count(access.made_administrators_only.begin(),
                         access.made_administrators_only.end(), std::string(kBackups)),
              c.tightened ? 1 : 0);
    EXPECT_FALSE(registry.HasValue(kCurrentUser, std::string(kBase) + "\\A", "one"));
    EXPECT_FALSE(registry.HasValue(kCurrentUser, std::string(kBase) + "\\B", "x"));
    EXPECT_FALSE(repair.undo_file().empty());
    // Put back what this case deleted for the next.
    registry.SetString(kCurrentUser, std::string(kBase) + "\\A", "one", kStored);
    registry.SetString(kCurrentUser, std::string(kBase) + "\\B", "x", kStored);
  }
}

// A value changed after it was saved is not the value the file holds: it stays.
TEST_F(RepairTest, AValueChangedAfterItWasSavedStays) {
  window.SetRows({Row("A", "one", true), Row("A", "two", true)});
  window.on_yield = [&] {  // after the first row's delete
    registry.SetString(kCurrentUser, std::string(kBase) + "\\A", "two", "C:\\new.exe");
  };
  repairer.Remove(true);
  EXPECT_TRUE(registry.HasValue(kCurrentUser, std::string(kBase) + "\\A", "two"));
  ASSERT_EQ(window.problems.size(), 1u);
  EXPECT_EQ(window.problems[0].value_name(), "two");
  EXPECT_EQ(UndoFiles(), (std::vector<std::vector<repair::SavedValue>>{{Saved("A", "one")}}));
}

TEST_F(RepairTest, NothingIsDeletedWithoutTheUndoFile) {
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    files.FailWrites(true);
    window = {};
    window.SetRows({Row("A", "one", true), Row("B", "x", true)});
    if (all) repairer.OnRemoveAll(); else repairer.OnRemoveSelected();

    EXPECT_EQ(fakes::DumpTree(registry, kCurrentUser, kBase), before);
    EXPECT_EQ(window.problems.size(), 2u) << "the rows stay";
    ASSERT_EQ(window.messages.size(), 2u) << "the question, then why nothing was done";
    EXPECT_EQ(window.messages[1].text, std::string("HIVECARE_REGCLEANER_STRING_312"));
    EXPECT_EQ(window.messages[1].style, unsigned{platform::kMbOk | platform::kMbIconExclamation});
    EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "HideMainWindow"), 0)
        << "the list stays in view";
    EXPECT_TRUE(files.ListFolder(kBackups).empty());
  }
}

TEST(RepairDoneText, NamesTheUndoFileOrLeavesItsParagraphOut) {
  const std::string text = "Finished.\n\nSaved in:\n%1\nRestore it to undo.";
  EXPECT_EQ(repair::RepairDoneText(text, "C:\\B\\u.reg"),
            "Finished.\n\nSaved in:\nC:\\B\\u.reg\nRestore it to undo.");
  EXPECT_EQ(repair::RepairDoneText(text, ""), "Finished.");
  EXPECT_EQ(repair::RepairDoneText("Finished.", "C:\\u.reg"), "Finished.");
}

// A close during a repair: the repair ends after its current row, tells
// nothing more, and the undo file keeps exactly what was deleted.
TEST_F(RepairTest, AStopEndsTheRepairAfterItsCurrentRow) {
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    SetUp();
    files = {};
    window = {};
    window.SetRows({Row("A", "one", true), Row("A", "two", true), Row("B", "x", true)});
    window.on_yield = [&] { window.repair_stopped = true; };  // after the first row
    if (all) repairer.OnRemoveAll(); else repairer.OnRemoveSelected();

    EXPECT_EQ(fakes::DumpTree(registry, kCurrentUser, kBase), Without({"A::one"}));
    EXPECT_EQ(window.problems.size(), 2u);
    ASSERT_EQ(window.messages.size(), 1u) << "the question, nothing after it";
    EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "HideMainWindow"), 0);
    EXPECT_EQ(UndoFiles(), (std::vector<std::vector<repair::SavedValue>>{{Saved("A", "one")}}));
  }
}

// The repair keeps a key open from one row to the next; a key deleted and
// made anew meanwhile is opened again, not taken for gone.
TEST_F(RepairTest, AKeyMadeAnewDuringTheRepairIsOpenedAgain) {
  window.SetRows({Row("B", "x", true), Row("B", "y", true)});
  window.on_yield = [&] {
    if (window.yields != 1) return;
    platform::OwnedKey key;
    registry.Open(kCurrentUser, std::string(kBase) + "\\B", 0, &key);
    registry.DeleteValue(key.get(), "y");
    key.Close();
    registry.DeleteKey(kCurrentUser, std::string(kBase) + "\\B");
    registry.SetString(kCurrentUser, std::string(kBase) + "\\B", "y", kStored);
  };
  repairer.Remove(true);
  EXPECT_FALSE(registry.HasValue(kCurrentUser, std::string(kBase) + "\\B", "y"));
  EXPECT_TRUE(window.problems.empty());
  EXPECT_EQ(UndoFiles(), (std::vector<std::vector<repair::SavedValue>>{{Saved("B", "x"),
                                                                        Saved("B", "y")}}));
}

}  // namespace
