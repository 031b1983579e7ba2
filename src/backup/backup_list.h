// The backup list: one row per ".reg" file of the backup folder, in the
// order the folder lists them.
#pragma once

#include <string>
#include <vector>

#include "backup/export_tracker.h"
#include "common/text_source.h"
#include "platform/file_system.h"
#include "platform/locale_format.h"

namespace backup {

// Text ID of the size column of a backup whose export failed.
inline constexpr char kExportFailedRowId[] = "RBC_11";

struct BackupRow {
  std::string name;  // the backup name (file name without ".reg")
  std::string date;  // short date of the last change
  std::string size;  // size text, the in-progress text "RBC_6", or the failure text "RBC_11"
};

struct BackupListing {
  std::vector<BackupRow> rows;
  bool export_completed = false;  // the followed export ended at this refresh
  bool export_failed = false;     // the followed export failed at this refresh
};

// Lists `folder` (empty when it is missing). With `tracker`, the followed
// backup's row is measured: in progress shows "RBC_6", completion shows the
// size and sets export_completed, failure sets export_failed (also when the
// file is missing); the row of every backup whose export failed shows
// "RBC_11" instead of its size.
BackupListing ListBackups(platform::FileSystem& files, platform::LocaleFormat& locale,
                          common::TextSource& texts, const std::string& folder,
                          ExportTracker* tracker);

}  // namespace backup
