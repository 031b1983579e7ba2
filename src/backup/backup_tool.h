// The backup tool's three operations: back up the whole registry through the
// registry editor, restore a backup, delete one. The editor runs as its own
// process; nothing here waits for it.
#pragma once

#include <memory>
#include <string>

#include "backup/backup_access.h"
#include "backup/backup_list.h"
#include "backup/backup_names.h"
#include "backup/export_tracker.h"
#include "common/text_source.h"
#include "platform/file_access.h"
#include "platform/file_system.h"
#include "platform/locale_format.h"
#include "platform/message_boxes.h"
#include "platform/process_runner.h"

namespace backup {

// Text IDs of the failures the user must know about.
inline constexpr char kFolderFailedId[] = "RBC_8";   // Backups folder cannot be created
inline constexpr char kEditorFailedId[] = "RBC_9";   // registry editor cannot be started
inline constexpr char kExportFailedId[] = "RBC_10";  // the export ended with an error
inline constexpr char kUntrustedImportId[] = "RBC_13";  // import a file others could write?
inline constexpr char kNoAccessControlId[] = "RBC_14";  // the owner of a file on FAT, exFAT

class BackupTool {
 public:
  // `elevated`: the program runs with the administrators' rights, so what
  // it writes is kept to them. `user_sid`: the running user's, who is no
  // one else when the folder's list is read.
  BackupTool(platform::FileSystem& files, platform::FileAccess& access,
             platform::ProcessRunner& runner, platform::MessageBoxes& boxes,
             common::TextSource& texts, platform::LocaleFormat& locale,
             std::string program_folder, bool elevated, std::string user_sid);

  // Owner window of the tool's message boxes, and their title.
  void SetOwner(void* owner, std::string title);

  // Starts the export of the whole registry into today's free backup name
  // and follows it. False, after telling the user, when the backup folder
  // cannot be created or the registry editor cannot be started. An elevated
  // tool makes the folder administrators-only; a folder that was there and
  // lets others in is reported once ("RBC_12") and tightened on Yes.
  bool StartBackup(const Date& today);
  // Asks "RBC_4", then starts the import of the backup `name`. A file not
  // owned by Administrators or SYSTEM, or that others may write, or on a
  // drive without access control, asks "RBC_13" instead, with No as the
  // default. False when the user declines, `name` is empty, or the editor
  // cannot start (told).
  bool Restore(const std::string& name);
  // Asks "RBC_3", then deletes the backup `name`. True when the user
  // confirmed (the row goes, even if the file could not be deleted).
  bool Delete(const std::string& name);
  // The list as it is now, following the last export. The completion or
  // failure message is the caller's to show (AnnounceCompletion,
  // AnnounceFailure), after the rows.
  BackupListing Refresh();
  // The list without following anything (the first fill).
  BackupListing List();
  // Shows the completion message "RBC_7".
  void AnnounceCompletion();
  // Tells the user that the export ended with an error: "RBC_10".
  void AnnounceFailure();

  const std::string& backup_folder() const { return backup_folder_; }
  const ExportTracker& tracker() const { return tracker_; }

 private:
  std::string EditorPath();
  // Starts the registry editor with `arguments`, hidden; null, after
  // telling the user, when it cannot start.
  std::unique_ptr<platform::RunningProcess> StartEditor(const std::string& arguments,
                                                        platform::StartWindow window);
  // Asks the question `id` with OK and Cancel; true for OK.
  bool Confirm(const char* id);
  // Asks the question `text` with Yes and No, No the default; true for Yes.
  bool ConfirmRisk(const std::string& text);
  // Offers once to keep an existing backup folder to the administrators.
  void OfferToTightenFolder();
  // The restore's question for the file at `path`; true to import it.
  bool ConfirmImport(const std::string& path);
  void Tell(const char* id);

  platform::FileSystem& files_;
  platform::FileAccess& access_;
  platform::ProcessRunner& runner_;
  platform::MessageBoxes& boxes_;
  common::TextSource& texts_;
  platform::LocaleFormat& locale_;
  std::string backup_folder_;
  bool elevated_;
  std::string user_sid_;
  bool folder_reported_ = false;
  void* owner_ = nullptr;
  std::string title_;
  ExportTracker tracker_;
};

}  // namespace backup
