#include <gtest/gtest.h>

#include <string>

#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "repair/repair.h"
#include "repair/undo_journal.h"

namespace {

using platform::kCurrentUser;
using repair::ValueState;

constexpr char kKey[] = "Software\\SuiteTest\\Journal";
constexpr char kOtherKey[] = "Software\\SuiteTest\\Journal\\Inner";

// As programs write strings: with a terminator (else the undo file could
// not give the data back exactly, and nothing would be saved).
std::string Stored(const std::string& text) { return text + std::string(1, '\0'); }

class UndoJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  journal.Save(kCurrentUser, kKey, "Tool");
  journal.Save(kCurrentUser, "SOFTWARE\\suitetest\\JOURNAL", "tOOL");  // kept once
  journal.Save(kCurrentUser, kOtherKey, "Tool");
  EXPECT_EQ(journal.Check(kCurrentUser, "software\\SuiteTest\\journal", "TOOL"), ValueState::kAsSaved);
  EXPECT_EQ(journal.Check(kCurrentUser, kOtherKey, "tool"), ValueState::kAsSaved);
  // Never saved: it must stay, though it exists.
  EXPECT_EQ(journal.Check(kCurrentUser, kKey, "Other"), ValueState::kOther);
  // Another root is another place.
  EXPECT_EQ(journal.Check(platform::kLocalMachine, kKey, "Tool"), ValueState::kGone);
}

TEST_F(UndoJournalTest, DeletesOnlyWhatStillHoldsTheSavedData) {
  repair::UndoJournal journal(registry, files);
  journal.Save(kCurrentUser, kKey, "Tool");
  journal.Save(kCurrentUser, kKey, "Other");
  journal.Save(kCurrentUser, kOtherKey, "Tool");
  registry.SetString(kCurrentUser, kKey, "Other", Stored("C:\\changed.exe"));
  repair::DeleteRegValue(registry, kCurrentUser, kOtherKey, "Tool");

  EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kKey, "TOOL"), ValueState::kAsSaved);
  EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kKey, "Tool"), ValueState::kGone);
  EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kKey, "Other"), ValueState::kOther);
  EXPECT_EQ(journal.DeleteIfAsSaved(kCurrentUser, kOtherKey, "Tool"), ValueState::kGone);
  EXPECT_FALSE(registry.HasValue(kCurrentUser, kKey, "Tool"));
  EXPECT_TRUE(registry.HasValue(kCurrentUser, kKey, "Other"));
}

}  // namespace
