/*
 * Builds the backup rows from the folder's entries, skipping folders and names that are not backup
 * files. With a tracker, the followed backup's row is measured and its size text may be replaced,
 * and the lambda `note` records in the listing's two flags how that export stands at this refresh.
 * Every row whose export failed gets the failure text.
 */
#include "backup/backup_list.h"

#include "backup/backup_names.h"
#include "backup/size_text.h"

namespace backup {

BackupListing ListBackups(platform::FileSystem& files, platform::LocaleFormat& locale,
                          common::TextSource& texts, const std::string& folder,
                          ExportTracker* tracker) {
  // Looked up once: the timer rebuilds the list every few seconds.
  const std::string separator = locale.DecimalSeparator();
  const std::string unit = texts.GetText("RBC_5");
  const bool following = tracker != nullptr && tracker->tracking();
  const std::string in_progress = following ? texts.GetText("RBC_6") : std::string();
  const std::string failed = tracker != nullptr ? texts.GetText(kExportFailedRowId) : std::string();

  BackupListing listing;
  bool followed_listed = false;
  // Both flags are rewritten on each call, so the last step measured decides them; the step is
  // returned so the caller can test it in place.
  const auto note = [&listing](ExportTracker::Step step) {
    listing.export_completed = step == ExportTracker::Step::kComplete;
    listing.export_failed = step == ExportTracker::Step::kFailed;
    return step;
  };
  for (const platform::FileEntry& entry : files.ListFolder(folder)) {
    if (entry.is_folder || !IsBackupFileName(entry.name)) continue;
    BackupRow row{BackupNameOf(entry.name), locale.ShortDate(entry.modified),
                  SizeText(entry.size, separator, unit)};
    if (following && tracker->Tracks(row.name)) {
      followed_listed = true;
      if (note(tracker->Measure(SizeInHundredthsOfMb(entry.size))) ==
          ExportTracker::Step::kInProgress) {
        row.size = in_progress;
      }
    }
    // Checked after measuring, so the failure text replaces even the in-progress text.
    if (tracker != nullptr && tracker->Failed(row.name)) row.size = failed;
    listing.rows.push_back(std::move(row));
  }
  // The followed backup has no file in the folder, so the tracker is asked about a missing file
  // instead, and its step still sets the flags.
  if (following && !followed_listed) note(tracker->MeasureMissing());
  return listing;
}

}  // namespace backup
