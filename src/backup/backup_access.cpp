#include "backup/backup_access.h"

namespace backup {

bool MakeBackupFolder(platform::FileSystem& files, platform::FileAccess& access, bool elevated,
                      const std::string& folder) {
  // A folder that was there keeps its list (the user decides, see
  // OpenToOthers); one made now is given away before anything is written
  // inside.
  if (files.QueryFolder(folder) == platform::FolderState::kExists) return true;
  if (elevated ? !access.CreateAdministratorsOnlyFolder(folder) : !files.CreateFolder(folder)) {
    // Made by someone else in between, perhaps: it must be a folder.
    return files.QueryFolder(folder) == platform::FolderState::kExists;
  }
  return true;
}

bool KeepForAdministrators(platform::FileAccess& access, bool elevated, const std::string& path) {
  return !elevated || access.MakeAdministratorsOnly(path);
}

bool OpenToOthers(platform::FileAccess& access, const std::string& folder,
                  const std::string& user_sid) {
  const std::optional<platform::SecurityFacts> facts = access.Query(folder);
  if (!facts) return true;
  const platform::FolderAccess judged = platform::JudgeAccess(*facts, user_sid);
  return judged.others_may_read || judged.others_may_write;
}

ImportTrust CheckImport(platform::FileAccess& access, const std::string& path) {
  const std::optional<platform::SecurityFacts> facts = access.Query(path);
  if (!facts) return {};
  ImportTrust trust;
  trust.access_control = facts->access_control;
  trust.owner = facts->owner_name.empty() ? facts->owner_sid : facts->owner_name;
  const platform::FolderAccess judged = platform::JudgeAccess(*facts);
  // TrustedInstaller writes no backups: only the two accounts that do count.
  const bool owner_writes_backups = facts->owner_sid == platform::kAdministratorsSid ||
                                    facts->owner_sid == platform::kSystemSid;
  trust.trusted = facts->access_control && owner_writes_backups && !judged.others_may_write;
  return trust;
}

}  // namespace backup
