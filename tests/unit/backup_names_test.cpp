#include "backup/backup_names.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"

namespace {

TEST(BackupNames, DayMonthYearWithoutLeadingZeros) {
  struct Case {
    backup::Date date;
    const char* name;
  };
  const Case cases[] = {
      {{1, 2, 2011}, "Windows Registry Backup 1-2-2011"},
      {{9, 12, 2010}, "Windows Registry Backup 9-12-2010"},
      {{31, 10, 1999}, "Windows Registry Backup 31-10-1999"},
  };
  for (const Case& c : cases) EXPECT_EQ(backup::BackupName(c.date), c.name);
}

// A repair's undo file: the date as a backup's, the time to the second.
TEST(BackupNames, UndoFilesSayWhatAndWhen) {
  EXPECT_EQ(backup::UndoName({{12, 12, 2026}, 14, 3, 27}), "Repair undo 12-12-2026 14-03-27");
  EXPECT_EQ(backup::UndoName({{1, 2, 2011}, 0, 0, 0}), "Repair undo 1-2-2011 00-00-00");
  EXPECT_EQ(backup::UndoName({{31, 10, 1999}, 23, 59, 59}), "Repair undo 31-10-1999 23-59-59");
  EXPECT_TRUE(backup::IsUndoFileName("Repair undo 1-2-2011 00-00-00 (2).reg"));
  EXPECT_FALSE(backup::IsUndoFileName("Windows Registry Backup 1-2-2011.reg"));
  EXPECT_FALSE(backup::IsUndoFileName("Repair undo 1-2-2011 00-00-00.txt"));
}

TEST(BackupNames, FolderAndFileBesideTheProgram) {
  const std::string folder = backup::BackupFolder("D:\\My Tools");
  EXPECT_EQ(folder, "D:\\My Tools\\Backups");
  EXPECT_EQ(backup::BackupFile(folder, "My.Registry"), "D:\\My Tools\\Backups\\My.Registry.reg");
}

// Each name is reserved by making its file: a second reservation in the same
// second (another window, another repair) gets the next name, never a file
// someone else has or is writing.
TEST(BackupNames, ReservedNamesAreNeverShared) {
  const std::string folder = "C:\\Tool\\Backups";
  const std::string name = "Windows Registry Backup 1-2-2011";
  platform::MemoryFileSystem files;
  files.AddFolder(folder);
  EXPECT_EQ(backup::ReserveBackupName(files, folder, name), name);
  EXPECT_TRUE(files.FileExists(backup::BackupFile(folder, name)));
  EXPECT_EQ(backup::ReserveBackupName(files, folder, name), name + " (2)");

  files.AddFile(folder + "\\" + name + " (3).REG");  // names ignore case
  files.AddLink(folder + "\\" + name + " (4).reg");  // a link is a taken name, not followed
  files.AddFile(folder + "\\" + name + " (6).reg");
  EXPECT_EQ(backup::ReserveBackupName(files, folder, name), name + " (5)");
  std::string bytes;
  ASSERT_TRUE(files.ReadFile(backup::BackupFile(folder, name + " (5)"), &bytes));
  EXPECT_EQ(bytes, "");
}

TEST(BackupNames, NoNameIsReservedWhereNoFileCanBeMade) {
  const std::string name = "Repair undo 1-2-2011 10-20-30";
  platform::MemoryFileSystem files;
  files.AddJunction("C:\\Tool\\Backups");
  files.AddUnreadable("C:\\Locked");
  for (const char* folder : {"C:\\Tool\\Backups", "C:\\Missing", "C:\\Locked"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(backup::ReserveBackupName(files, folder, name), std::nullopt);
    EXPECT_TRUE(files.ListFolder(folder).empty());
  }
}

TEST(BackupNames, FileNamesEndingInReg) {
  struct Case {
    const char* file_name;
    bool is_backup;
    const char* backup_name;
  };
  const Case cases[] = {
      {"Windows Registry Backup 1-2-2011.reg", true, "Windows Registry Backup 1-2-2011"},
      {"My.Registry.reg", true, "My.Registry"},  // only the last ".reg" goes
      {"a.reg.reg", true, "a.reg"},
      {"OLD.REG", true, "OLD"},
      {"Mixed.rEg", true, "Mixed"},
      {".reg", false, ".reg"},  // nothing before the extension
      {"notes.txt", false, "notes.txt"},
      {"x.regx", false, "x.regx"},
      {"reg", false, "reg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_name);
    EXPECT_EQ(backup::IsBackupFileName(c.file_name), c.is_backup);
    EXPECT_EQ(backup::BackupNameOf(c.file_name), c.backup_name);
  }
}

}  // namespace
