/*
 * Tests BackupTool against in-memory files and access lists, a process runner that records each
 * start, message boxes that return scripted answers, a fixed text table and a fixed locale.
 * StartBackup reserves a name by making an empty file, then runs the registry editor hidden with
 * /e, and the tool's tracker follows that export until Refresh sees the runner end. List and
 * Refresh both build the rows, but only Refresh reports an export in progress, finished or failed.
 * Restore and Delete ask first, and the security cases vary each path's owner and access list to
 * decide which question is shown.
 */
#include "backup/backup_tool.h"

#include <functional>

#include <gtest/gtest.h>

#include "fakes/fake_process_runner.h"
#include "fakes/fixed_locale_format.h"
#include "fakes/map_text_source.h"
#include "fakes/scripted_message_boxes.h"
#include "platform/memory_file_access.h"
#include "platform/memory_file_system.h"

namespace {

// Message box styles and answers, by their Windows numbers.
constexpr unsigned kQuestion = 0x21;     // MB_OKCANCEL | MB_ICONQUESTION
constexpr unsigned kExclamation = 0x30;  // MB_OK | MB_ICONEXCLAMATION
constexpr unsigned kInformation = 0x40;  // MB_OK | MB_ICONINFORMATION
constexpr unsigned kRisk = 0x134;        // MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2
// Restore's usual question is OK/Cancel, so its scripted answers use 1 for OK and this value for
// Cancel; the risk question takes Yes and No directly.
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// The space in this folder's name is why every expected command line quotes its paths.
constexpr char kProgramFolder[] = "D:\\My Tools";
// A folder owned by this identity counts as the tool's own and is never reported as open.
constexpr char kRunningUserSid[] = "S-1-5-21-1-2-3-500";
// The program folder plus "\\Backups", the same path backup::BackupFolder builds from it.
constexpr char kBackups[] = "D:\\My Tools\\Backups";
// No file is added at this path, yet starts succeed: the tool only names the editor, and the
// runner records the call.
constexpr char kEditor[] = "C:\\WINDOWS\\regedit.exe";
// BackupName of kDate: day 9 and month 12 with no leading zeros.
constexpr char kToday[] = "Windows Registry Backup 9-12-2010";
// Day, month and year, in that order.
const backup::Date kDate{9, 12, 2010};

class BackupToolTest : public testing::Test {
 protected:
  BackupToolTest() {
    // Only the program folder exists at first; every test that needs Backups either adds it or
    // leaves the tool to make it.
    files_.AddFolder(kProgramFolder);
    // Lets the access fake look up paths in the same file system the tool writes to.
    access_.files = &files_;
    // Gives every box its owner and title, which Boxes() checks on each one shown.
    tool_.SetOwner(&window_, "Registry Backup");
  }

  // "My" gives "D:\\My Tools\\Backups\\My.reg".
  std::string Backup(const std::string& name) const {
    return std::string(kBackups) + "\\" + name + ".reg";
  }
  // The boxes shown so far, as "text/style", each over the tool's window.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes_.shown) {
      EXPECT_EQ(box.owner, &window_);
      EXPECT_EQ(box.title, "Registry Backup");
      // A question box comes out as "Delete it?/33", since kQuestion is 0x21.
      texts.push_back(box.text + "/" + std::to_string(box.style));
    }
    return texts;
  }

  // Only this field's address matters: it is the owner each box must name.
  int window_ = 0;
  platform::MemoryFileSystem files_;
  platform::MemoryFileAccess access_;
  fakes::FakeProcessRunner runner_;
  fakes::ScriptedMessageBoxes boxes_;
  fakes::MapTextSource texts_{{{"RBC_3", "Delete it?"},
                               {"RBC_4", "Restore it?"},
                               {"RBC_5", "MB"},
                               {"RBC_6", "Exporting..."},
                               {"RBC_7", "Backup complete."},
                               {"RBC_8", "No Backups folder."},
                               {"RBC_9", "No registry editor."},
                               {"RBC_10", "Backup failed."},
                               {"RBC_11", "Failed"},
                               {"RBC_12", "Open folder %1: tighten it?"},
                               {"RBC_13", "Import %1 of %2?"},
                               {"RBC_14", "no access control"}}};
  // With this locale, 1048576 bytes show as "1 MB" and 524288 as "0.5 MB".
  fakes::FixedLocaleFormat locale_;
  // The true argument makes the tool elevated; AnUnelevatedToolLeavesTheFolderAsMade passes false
  // instead.
  backup::BackupTool tool_{files_,  access_,        runner_, boxes_,         texts_,
                           locale_, kProgramFolder, true,    kRunningUserSid};
};

using Strings = std::vector<std::string>;

TEST_F(BackupToolTest, FirstBackupMakesTheFolderAndExportsHidden) {
  EXPECT_EQ(tool_.backup_folder(), kBackups);
  // Backups does not exist yet, so StartBackup has to make it before it can reserve a name there.
  EXPECT_TRUE(tool_.StartBackup(kDate));

  EXPECT_EQ(files_.QueryFolder(kBackups), platform::FolderState::kExists);
  ASSERT_EQ(runner_.starts.size(), 1u);
  EXPECT_EQ(runner_.starts[0].application, kEditor);
  EXPECT_EQ(runner_.starts[0].command_line,
            "\"C:\\WINDOWS\\regedit.exe\" /e "
            "\"D:\\My Tools\\Backups\\Windows Registry Backup 9-12-2010.reg\"");
  // An export needs no window, so the editor is started hidden.
  EXPECT_EQ(runner_.starts[0].window, platform::StartWindow::kHidden);
  EXPECT_TRUE(tool_.tracker().Tracks(kToday));
  // The folder was made by the tool, so no question about its openness is asked.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BackupToolTest, SecondBackupOfTheDayGetsTheNextFreeName) {
  ASSERT_TRUE(tool_.StartBackup(kDate));
  files_.AddFile(Backup(kToday), "REGEDIT4");  // what the first export wrote
  // The first name is now taken by a file, so this start has to move on to " (2)".
  ASSERT_TRUE(tool_.StartBackup(kDate));

  ASSERT_EQ(runner_.starts.size(), 2u);
  EXPECT_EQ(runner_.starts[1].command_line,
            "\"C:\\WINDOWS\\regedit.exe\" /e "
            "\"D:\\My Tools\\Backups\\Windows Registry Backup 9-12-2010 (2).reg\"");
  EXPECT_TRUE(tool_.tracker().Tracks(std::string(kToday) + " (2)"));
  // The tracker follows only the latest export, not both.
  EXPECT_FALSE(tool_.tracker().Tracks(kToday));
}

// Each export's name is reserved by an empty file before the editor starts:
// another window starting its backup before the first export has written
// anything gets its own name, and so does a name someone put a link under.
TEST_F(BackupToolTest, TwoWindowsNeverShareABackupFile) {
  // This second tool shares every fake with tool_, standing for a second window on the same
  // folder.
  backup::BackupTool other{files_,  access_,        runner_, boxes_,         texts_,
                           locale_, kProgramFolder, true,    kRunningUserSid};
  files_.AddFolder(kBackups);
  // tool_ takes the plain name, and the link blocks " (2)", so the other tool has to land on "
  // (3)".
  files_.AddLink(Backup(std::string(kToday) + " (2)"));
  ASSERT_TRUE(tool_.StartBackup(kDate));
  ASSERT_TRUE(other.StartBackup(kDate));

  ASSERT_EQ(runner_.starts.size(), 2u);
  EXPECT_TRUE(tool_.tracker().Tracks(kToday));
  EXPECT_TRUE(other.tracker().Tracks(std::string(kToday) + " (3)"));
  // "" is tool_'s name and " (3)" the other tool's; both reservations are empty files until the
  // editor writes them.
  for (const char* reserved : {"", " (3)"}) {
    std::string bytes = "unread";
    EXPECT_TRUE(files_.ReadFile(Backup(kToday + std::string(reserved)), &bytes));
    EXPECT_EQ(bytes, "") << "the editor's export replaces it";
  }
}

TEST_F(BackupToolTest, ABackupsFolderThatIsAJunctionGetsNoExport) {
  // A junction at Backups counts as no usable folder, so nothing may be made through it.
  files_.AddJunction(kBackups);
  EXPECT_FALSE(tool_.StartBackup(kDate));
  EXPECT_TRUE(runner_.starts.empty());
  // Not even an empty reservation is left behind the junction.
  EXPECT_TRUE(files_.ListFolder(kBackups).empty());
  EXPECT_EQ(Boxes(), (Strings{"No Backups folder./" + std::to_string(kExclamation)}));
}

TEST_F(BackupToolTest, FolderThatCannotBeMadeIsToldAndNothingStarts) {
  // The tool cannot make Backups inside an unreadable program folder, so it stops before reserving
  // any name.
  files_.AddUnreadable(kProgramFolder);
  EXPECT_FALSE(tool_.StartBackup(kDate));
  EXPECT_TRUE(runner_.starts.empty());
  EXPECT_FALSE(tool_.tracker().tracking());
  EXPECT_EQ(Boxes(), (Strings{"No Backups folder./" + std::to_string(kExclamation)}));
}

TEST_F(BackupToolTest, EditorThatCannotStartIsToldAndTheLastExportStaysFollowed) {
  ASSERT_TRUE(tool_.StartBackup(kDate));
  // Marks the first name as taken, so the failed start has to reserve " (2)".
  files_.AddFile(Backup(kToday));
  runner_.fail = true;
  EXPECT_FALSE(tool_.StartBackup(kDate));
  EXPECT_EQ(runner_.starts.size(), 2u);
  // The reservation made for the failed start is removed again.
  EXPECT_FALSE(files_.FileExists(Backup(std::string(kToday) + " (2)"))) << "no name stays reserved";
  // A failed start leaves the tracker on the previous export.
  EXPECT_TRUE(tool_.tracker().Tracks(kToday));
  EXPECT_EQ(Boxes(), (Strings{"No registry editor./" + std::to_string(kExclamation)}));
}

TEST_F(BackupToolTest, RestoreImportsTheChosenFileShownAfterOk) {
  files_.AddFile(Backup("My.Registry"));
  EXPECT_TRUE(tool_.Restore("My.Registry"));
  // One question comes before the import starts.
  EXPECT_EQ(Boxes(), (Strings{"Restore it?/" + std::to_string(kQuestion)}));
  ASSERT_EQ(runner_.starts.size(), 1u);
  EXPECT_EQ(runner_.starts[0].application, kEditor);
  // With no /e switch, the editor imports the file instead of exporting to it.
  EXPECT_EQ(runner_.starts[0].command_line,
            "\"C:\\WINDOWS\\regedit.exe\" \"D:\\My Tools\\Backups\\My.Registry.reg\"");
  // The editor's question is its first window: shown, or it waits unseen.
  EXPECT_EQ(runner_.starts[0].window, platform::StartWindow::kShown);

  // A second restore with a failing runner shows the editor box after its question.
  runner_.fail = true;
  EXPECT_FALSE(tool_.Restore("My.Registry"));
  EXPECT_EQ(Boxes().back(), "No registry editor./" + std::to_string(kExclamation));
}

TEST_F(BackupToolTest, DeleteRemovesOnlyTheChosenFileAfterOk) {
  files_.AddFile(Backup("My.Registry"));
  // "My" is a neighbour that shares a prefix with the chosen name and must survive the delete.
  files_.AddFile(Backup("My"));
  EXPECT_TRUE(tool_.Delete("My.Registry"));
  EXPECT_EQ(Boxes(), (Strings{"Delete it?/" + std::to_string(kQuestion)}));
  EXPECT_FALSE(files_.FileExists(Backup("My.Registry")));
  EXPECT_TRUE(files_.FileExists(Backup("My")));
  // A file already gone is no error: the row goes all the same.
  EXPECT_TRUE(tool_.Delete("My.Registry"));
  // Delete never runs the editor.
  EXPECT_TRUE(runner_.starts.empty());
}

TEST_F(BackupToolTest, NoSelectionOrCancelChangesNothing) {
  using Operation = std::function<bool(backup::BackupTool&, const std::string&)>;
  const std::pair<const char*, Operation> operations[] = {
      {"restore", [](backup::BackupTool& tool, const std::string& name) { return tool.Restore(name); }},
      {"delete", [](backup::BackupTool& tool, const std::string& name) { return tool.Delete(name); }},
  };
  files_.AddFile(Backup("Kept"));
  for (const auto& [label, operation] : operations) {
    SCOPED_TRACE(label);
    boxes_.shown.clear();
    // An empty name shows no box and does nothing.
    EXPECT_FALSE(operation(tool_, ""));
    EXPECT_TRUE(boxes_.shown.empty());

    // Cancel on the single question leaves the file and starts nothing.
    boxes_.answers = {kIdCancel};
    EXPECT_FALSE(operation(tool_, "Kept"));
    EXPECT_EQ(boxes_.shown.size(), 1u);
    EXPECT_TRUE(files_.FileExists(Backup("Kept")));
    // runner_ is shared by both loop passes, so neither operation may start anything.
    EXPECT_TRUE(runner_.starts.empty());
  }
}

TEST_F(BackupToolTest, RefreshFollowsTheExportThatListDoesNot) {
  files_.AddFile(Backup("Older"), std::string(1024 * 1024, 'x'), 5);
  ASSERT_TRUE(tool_.StartBackup(kDate));
  files_.AddFile(Backup(kToday), std::string(512 * 1024, 'x'), 6);

  const auto sizes = [](const backup::BackupListing& listing) {
    std::vector<std::string> texts;
    for (const auto& row : listing.rows) texts.push_back(row.name + ": " + row.size);
    return texts;
  };
  const std::string in_progress = std::string(kToday) + ": Exporting...";
  const std::string finished = std::string(kToday) + ": 0.5 MB";

  // List ignores the tracker, so the row shows the file's current size even while the export is
  // still running.
  EXPECT_EQ(sizes(tool_.List()), (Strings{"Older: 1 MB", finished}));
  // Refresh shows the tracked name as in progress while the runner has not ended.
  EXPECT_EQ(sizes(tool_.Refresh()), (Strings{"Older: 1 MB", in_progress}));
  EXPECT_EQ(sizes(tool_.Refresh()), (Strings{"Older: 1 MB", in_progress}));  // editor busy
  *runner_.ended = true;
  const backup::BackupListing done = tool_.Refresh();
  // The refresh that first sees the end reports completion, shows the file's real size and stops
  // tracking.
  EXPECT_TRUE(done.export_completed);
  EXPECT_EQ(sizes(done), (Strings{"Older: 1 MB", finished}));
  EXPECT_FALSE(tool_.tracker().tracking());
  EXPECT_TRUE(Boxes().empty());  // the window announces, after its rows

  // The completion box appears only when the window asks for it.
  tool_.AnnounceCompletion();
  EXPECT_EQ(Boxes(), (Strings{"Backup complete./" + std::to_string(kInformation)}));
}

// The editor ends with an error: one refresh reports the failure, none a
// completion, and the row keeps showing it; a later backup of the same day
// is followed to its completion as usual.
TEST_F(BackupToolTest, AnExportEndingWithAnErrorFailsOnceAndNeverCompletes) {
  ASSERT_TRUE(tool_.StartBackup(kDate));
  files_.AddFile(Backup(kToday), std::string(512 * 1024, 'x'), 6);
  const auto size_of = [](const backup::BackupListing& listing, const std::string& name) {
    for (const auto& row : listing.rows) {
      if (row.name == name) return row.size;
    }
    return std::string("(no row)");
  };

  EXPECT_EQ(size_of(tool_.Refresh(), kToday), "Exporting...");
  EXPECT_EQ(size_of(tool_.Refresh(), kToday), "Exporting...") << "still running";
  *runner_.exit_code = 1;
  *runner_.ended = true;
  // Four refreshes after a failed end must report the failure exactly once.
  int failures = 0;
  for (int refresh = 0; refresh < 4; ++refresh) {
    SCOPED_TRACE(refresh);
    const backup::BackupListing listing = tool_.Refresh();
    EXPECT_FALSE(listing.export_completed);
    // Each listing adds 0 or 1 here.
    failures += listing.export_failed;
    // The failed row keeps showing "Failed" on every refresh, not just the first.
    EXPECT_EQ(size_of(listing, kToday), "Failed");
  }
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(tool_.tracker().tracking());
  EXPECT_TRUE(Boxes().empty());  // the window tells, after its rows
  tool_.AnnounceFailure();
  EXPECT_EQ(Boxes(), (Strings{"Backup failed./" + std::to_string(kExclamation)}));

  *runner_.exit_code = 0;
  *runner_.ended = false;
  // The runner was reset to exit 0 and not ended, so this second backup of the day runs normally
  // and takes " (2)".
  ASSERT_TRUE(tool_.StartBackup(kDate));
  const std::string second = std::string(kToday) + " (2)";
  files_.AddFile(Backup(second), std::string(512 * 1024, 'x'), 7);
  EXPECT_EQ(size_of(tool_.Refresh(), second), "Exporting...");
  *runner_.ended = true;
  const backup::BackupListing done = tool_.Refresh();
  EXPECT_TRUE(done.export_completed);
  EXPECT_EQ(size_of(done, second), "0.5 MB");
  // The earlier failed row still shows "Failed" beside the completed one.
  EXPECT_EQ(size_of(done, kToday), "Failed");
}


// Everyone may read: Users with read and execute, as under Program Files.
const platform::AccessEntry kUsersRead{"S-1-5-32-545", true, 0x1200A9, false};
// Everyone may change: Authenticated Users with modify, as under C:\.
const platform::AccessEntry kAuthenticatedModify{"S-1-5-11", true, 0x1301BF, false};
const platform::AccessEntry kSystemFull{platform::kSystemSid, true, 0x1F01FF, false};
const platform::AccessEntry kAdministratorsFull{platform::kAdministratorsSid, true, 0x1F01FF, false};
// A user other than the running one, so anything it owns counts as someone else's.
constexpr char kUserSid[] = "S-1-5-21-1-2-3-1001";

TEST_F(BackupToolTest, AnElevatedToolGivesTheFolderItMakesToTheAdministrators) {
  ASSERT_TRUE(tool_.StartBackup(kDate));
  // The elevated tool makes the folder it creates administrators-only from the start.
  EXPECT_EQ(access_.created_administrators_only, (Strings{kBackups}));
  EXPECT_EQ(files_.QueryFolder(kBackups), platform::FolderState::kExists);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BackupToolTest, AnUnelevatedToolLeavesTheFolderAsMade) {
  backup::BackupTool tool{files_,  access_,        runner_, boxes_,         texts_,
                          locale_, kProgramFolder, false,   kRunningUserSid};
  files_.AddFolder(kBackups);
  // Another user's folder that others may read; an unelevated tool still asks nothing and changes
  // nothing.
  access_.Set(kBackups, platform::MemoryFileAccess::Owned(kUserSid, {kUsersRead}));
  ASSERT_TRUE(tool.StartBackup(kDate));
  EXPECT_TRUE(access_.made_administrators_only.empty());
  EXPECT_TRUE(access_.created_administrators_only.empty());
  EXPECT_TRUE(boxes_.shown.empty());
}

// A folder that was there keeps its list unless the user agrees, and is
// reported once however many backups follow.
TEST_F(BackupToolTest, AnOpenFolderIsReportedOnceAndTightenedOnlyOnYes) {
  struct Case {
    const char* label;
    platform::SecurityFacts facts;
    int answer;
    bool asked;
    bool tightened;
  };
  const Case cases[] = {
      {"others read, no", platform::MemoryFileAccess::Owned(platform::kAdministratorsSid,
                                                            {kAdministratorsFull, kUsersRead}),
       kIdNo, true, false},
      {"others write, yes", platform::MemoryFileAccess::Owned(platform::kAdministratorsSid,
                                                              {kAuthenticatedModify}),
       kIdYes, true, true},
      {"a user's folder, yes", platform::MemoryFileAccess::Owned(kUserSid, {kSystemFull}), kIdYes,
       true, true},
      {"administrators only", platform::MemoryFileAccess::AdministratorsOnly(), kIdYes, false, false},
      {"the running user's own", platform::MemoryFileAccess::Owned(kRunningUserSid,
                                                                  {kSystemFull, kAdministratorsFull}),
       kIdYes, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::MemoryFileSystem files;
    files.AddFolder(kBackups);
    platform::MemoryFileAccess access;
    access.files = &files;
    access.Set(kBackups, c.facts);
    fakes::ScriptedMessageBoxes boxes;
    boxes.answers = {c.answer};
    backup::BackupTool tool{files,   access,         runner_, boxes,          texts_,
                            locale_, kProgramFolder, true,    kRunningUserSid};
    ASSERT_TRUE(tool.StartBackup(kDate));
    // A second backup checks that the folder is reported only once.
    ASSERT_TRUE(tool.StartBackup(kDate));
    ASSERT_EQ(boxes.shown.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(boxes.shown[0].text, std::string("Open folder ") + kBackups + ": tighten it?");
      EXPECT_EQ(boxes.shown[0].style, kRisk);
    }
    // The folder only on Yes; each export, reserved before the editor
    // writes it, is the administrators' in every case.
    Strings expected = c.tightened ? Strings{kBackups} : Strings{};
    // Each export file is made administrators-only, whether or not the folder was tightened.
    for (const char* suffix : {"", " (2)"}) expected.push_back(Backup(kToday + std::string(suffix)));
    EXPECT_EQ(access.made_administrators_only, expected);
  }
}

// Only a file the administrators own and no one else may change is
// imported after the usual question; any other asks about its risk, and
// No, or the default, imports nothing.
TEST_F(BackupToolTest, RestoreAsksBeforeImportingAFileOthersCouldHaveWritten) {
  const std::string file = Backup("Planted");
  // A copy of the administrators-only facts with access control switched off.
  platform::SecurityFacts fat = platform::MemoryFileAccess::AdministratorsOnly();
  fat.access_control = false;
  struct Case {
    const char* label;
    platform::SecurityFacts facts;
    std::string question;  // empty: the usual one
  };
  const Case cases[] = {
      {"administrators' own", platform::MemoryFileAccess::AdministratorsOnly(), ""},
      {"the system's own", platform::MemoryFileAccess::Owned(platform::kSystemSid, {kSystemFull}), ""},
      {"others may read", platform::MemoryFileAccess::Owned(platform::kAdministratorsSid,
                                                           {kAdministratorsFull, kUsersRead}),
       ""},
      {"a user's", platform::MemoryFileAccess::Owned(kUserSid, {kSystemFull}),
       "Import " + file + " of " + kUserSid + "?"},
      {"others may write", platform::MemoryFileAccess::Owned(platform::kAdministratorsSid,
                                                            {kAuthenticatedModify}),
       "Import " + file + " of " + platform::kAdministratorsSid + "?"},
      {"TrustedInstaller's",
       platform::MemoryFileAccess::Owned(platform::kTrustedInstallerSid, {kSystemFull}),
       "Import " + file + " of " + platform::kTrustedInstallerSid + "?"},
      {"no access control", fat, "Import " + file + " of no access control?"},
  };
  files_.AddFile(file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    access_.Set(file, c.facts);
    for (int answer : {kIdNo, kIdYes}) {
      boxes_.shown.clear();
      runner_.starts.clear();
      const bool usual = c.question.empty();
      // For the usual question, Yes is scripted as OK (1) and No as Cancel; the risk question gets
      // the answer as it is.
      boxes_.answers = {usual ? (answer == kIdYes ? 1 : kIdCancel) : answer};
      // Only Yes, or OK, leads to an import.
      EXPECT_EQ(tool_.Restore("Planted"), answer == kIdYes);
      ASSERT_EQ(boxes_.shown.size(), 1u);
      EXPECT_EQ(boxes_.shown[0].text, usual ? "Restore it?" : c.question);
      EXPECT_EQ(boxes_.shown[0].style, usual ? kQuestion : kRisk);
      EXPECT_EQ(runner_.starts.size(), answer == kIdYes ? 1u : 0u);
    }
  }
}

TEST_F(BackupToolTest, AFileWhoseOwnerCannotBeReadIsNeverImportedUnasked) {
  files_.AddFile(Backup("Unknown"));
  // Default SecurityFacts: no owner and no access list.
  access_.Set(Backup("Unknown"), [] {
    platform::SecurityFacts facts;  // no owner, no list: everyone may do anything
    return facts;
  }());
  boxes_.answers = {kIdNo};
  EXPECT_FALSE(tool_.Restore("Unknown"));
  // The unreadable owner fills %2 as "?", and the template's own "?" follows it; the style is
  // kRisk (0x134, or 308).
  EXPECT_EQ(Boxes(), (Strings{"Import " + Backup("Unknown") + " of ?" + "?/" + std::to_string(kRisk)}));
  EXPECT_TRUE(runner_.starts.empty());
}

}  // namespace
