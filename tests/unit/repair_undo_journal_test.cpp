#include <gtest/gtest.h>

#include <string>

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

}  // namespace
