// What the backups' folder and files let others do. Exports and undo files
// hold every loaded user's settings and keys only administrators may read,
// so an elevated program keeps them to the administrators; and a .reg file
// is imported with administrator rights, so a file someone else could have
// written is never imported without asking.
#pragma once

#include <string>

#include "platform/file_access.h"
#include "platform/file_system.h"

namespace backup {

// The question that reports a Backups folder others may use (%1: the folder).
inline constexpr char kOpenFolderId[] = "RBC_12";

// Makes `folder` when it is missing; an elevated program gives a folder it
// made to the administrators. False when there is no folder afterwards.
bool MakeBackupFolder(platform::FileSystem& files, platform::FileAccess& access, bool elevated,
                      const std::string& folder);

// Gives a file an elevated program wrote to the administrators, whatever
// the folder it stands in passes on. False when that was refused.
bool KeepForAdministrators(platform::FileAccess& access, bool elevated, const std::string& path);

// True when `folder` exists and someone besides the administrators and
// the running user (`user_sid`) may read or change it (or it cannot be told).
bool OpenToOthers(platform::FileAccess& access, const std::string& folder,
                  const std::string& user_sid);

// Whether a file may be imported without asking, and whose it is.
struct ImportTrust {
  bool trusted = false;     // owner Administrators or SYSTEM, no one else may write
  bool access_control = true;  // false: the drive keeps no access control
  std::string owner;        // the owner's name; empty when it cannot be told
};
ImportTrust CheckImport(platform::FileAccess& access, const std::string& path);

}  // namespace backup
