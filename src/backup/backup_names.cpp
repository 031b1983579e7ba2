/*
 * Builds the names and paths of backups and repair undo files from a date or moment, and
 * recognises backup files by their extension. ReserveBackupName claims a name by creating its file
 * empty and new, and numbers the name again while files are taken. IsUndoFileName and BackupNameOf
 * both rest on IsBackupFileName, so they agree on what counts as a backup.
 */
#include "backup/backup_names.h"

#include "common/strings.h"

namespace backup {

namespace {

constexpr char kExtension[] = ".reg";
// sizeof counts the closing null, so this is 4.
constexpr std::size_t kExtensionLength = sizeof(kExtension) - 1;
constexpr char kUndoPrefix[] = "Repair undo ";

// Day-month-year without leading zeros.
std::string DateText(const Date& date) {
  return std::to_string(date.day) + "-" + std::to_string(date.month) + "-" +
         std::to_string(date.year);
}

std::string TwoDigits(int number) {
  // For example, 7 gives "07" and 12 gives "12".
  return (number < 10 ? "0" : "") + std::to_string(number);
}

}  // namespace

std::string BackupFolder(const std::string& program_folder) {
  return program_folder + "\\Backups";
}

std::string BackupName(const Date& date) { return "Windows Registry Backup " + DateText(date); }

// For example, hour 9, minute 7 and second 3 end the name with "09-07-03".
std::string UndoName(const Moment& moment) {
  return kUndoPrefix + DateText(moment.date) + " " + TwoDigits(moment.hour) + "-" +
         TwoDigits(moment.minute) + "-" + TwoDigits(moment.second);
}

bool IsUndoFileName(const std::string& file_name) {
  return IsBackupFileName(file_name) && file_name.starts_with(kUndoPrefix);
}

std::string BackupFile(const std::string& folder, const std::string& name) {
  return folder + "\\" + name + kExtension;
}

std::optional<std::string> ReserveBackupName(platform::FileSystem& files,
                                             const std::string& folder, const std::string& name) {
  // Past this many taken names something other than backups fills the folder.
  constexpr int kLastNumber = 10000;
  std::string candidate = name;
  // Each pass tries the candidate built in the pass before, so the tries run from the bare name
  // through "name (9999)".
  for (int number = 2; number <= kLastNumber; ++number) {
    switch (files.CreateNewFile(BackupFile(folder, candidate))) {
      case platform::NewFile::kCreated: return candidate;
      // Any outcome but an existing file stops at once, without moving on to the next number.
      case platform::NewFile::kFailed: return std::nullopt;
      case platform::NewFile::kTaken: break;
    }
    candidate = name + " (" + std::to_string(number) + ")";
  }
  return std::nullopt;
}

bool IsBackupFileName(const std::string& file_name) {
  // The folder filter "*.reg" matches the extension in any case.
  return file_name.size() > kExtensionLength &&
         common::UpperAscii(file_name.substr(file_name.size() - kExtensionLength)) == ".REG";
}

std::string BackupNameOf(const std::string& file_name) {
  // A name that is not a backup file's comes back unchanged.
  if (!IsBackupFileName(file_name)) return file_name;
  return file_name.substr(0, file_name.size() - kExtensionLength);
}

}  // namespace backup
