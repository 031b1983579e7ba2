// Names and paths of the backups: one "Windows Registry Backup D-M-YYYY.reg"
// per day in the folder "Backups" beside the program.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace backup {

struct Date {
  int day = 1;    // 1..31
  int month = 1;  // 1..12
  int year = 2000;
};

// A moment in local time, to the second.
struct Moment {
  Date date;
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
};

// program_folder + "\Backups".
std::string BackupFolder(const std::string& program_folder);
// "Windows Registry Backup " + day-month-year, without leading zeros.
std::string BackupName(const Date& date);
// The undo file of a repair that begins at `moment`: "Repair undo " +
// day-month-year as a backup's + " " + hours-minutes-seconds, two digits each.
std::string UndoName(const Moment& moment);
// True for the file name of a repair's undo file ("Repair undo ....reg").
bool IsUndoFileName(const std::string& file_name);
// folder + "\" + name + ".reg".
std::string BackupFile(const std::string& folder, const std::string& name);
// Reserves a backup's file by creating it empty and new: `name` when
// nothing in `folder` has its file name yet, otherwise the first free one of
// "name (2)", "name (3)", .... A backup never overwrites another, and two
// programs, or two repairs, in the same second never share a file. Nothing
// when no file can be made there.
std::optional<std::string> ReserveBackupName(platform::FileSystem& files,
                                             const std::string& folder, const std::string& name);
// True for a file name that ends in ".reg" (any case) and is more than that.
bool IsBackupFileName(const std::string& file_name);
// The backup name of a file: its name without the ".reg" at its end.
std::string BackupNameOf(const std::string& file_name);

}  // namespace backup
