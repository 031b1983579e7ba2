#include "platform/file_access.h"

#include <utility>

namespace platform {

namespace {

// The rights that read a file's data or list a folder.
constexpr std::uint32_t kReadRights = 0x0001      // FILE_READ_DATA, FILE_LIST_DIRECTORY
                                      | 0x10000000  // GENERIC_ALL
                                      | 0x80000000; // GENERIC_READ
// The rights that change a file or what a folder holds, or who may.
constexpr std::uint32_t kWriteRights = 0x0002      // FILE_WRITE_DATA, FILE_ADD_FILE
                                       | 0x0004      // FILE_APPEND_DATA, FILE_ADD_SUBDIRECTORY
                                       | 0x0040      // FILE_DELETE_CHILD
                                       | 0x00010000  // DELETE
                                       | 0x00040000  // WRITE_DAC
                                       | 0x00080000  // WRITE_OWNER
                                       | 0x02000000  // MAXIMUM_ALLOWED
                                       | 0x10000000  // GENERIC_ALL
                                       | 0x40000000; // GENERIC_WRITE

}  // namespace

std::optional<AccessEntry> EntryOfAce(std::uint8_t ace_type, std::uint8_t ace_flags,
                                      std::uint32_t mask, std::string sid) {
  bool allow = false;
  switch (ace_type) {
    case kAceAllowed:
    case kAceAllowedCallback:
      allow = true;
      break;
    case kAceDenied:
    case kAceDeniedCallback:
      break;
    default:
      return std::nullopt;
  }
  return AccessEntry{std::move(sid), allow, mask, (ace_flags & kAceInheritOnly) != 0};
}

bool IsTrustedSid(const std::string& sid) {
  return sid == kSystemSid || sid == kAdministratorsSid || sid == kTrustedInstallerSid;
}

FolderAccess JudgeAccess(const SecurityFacts& facts, const std::string& also_trusted) {
  const auto trusted = [&also_trusted](const std::string& sid) {
    return IsTrustedSid(sid) || (!also_trusted.empty() && sid == also_trusted);
  };
  FolderAccess access;
  if (!facts.access_control || !facts.dacl) {
    access.others_may_read = access.others_may_write = true;
    return access;
  }
  access.owner_trusted = trusted(facts.owner_sid);
  access.others_may_write = !access.owner_trusted;
  for (const AccessEntry& entry : *facts.dacl) {
    // CREATOR OWNER only stands for the owner of what is made inside.
    if (!entry.allow || entry.inherit_only || trusted(entry.sid) ||
        entry.sid == kCreatorOwnerSid) {
      continue;
    }
    access.others_may_read |= (entry.mask & kReadRights) != 0;
    access.others_may_write |= (entry.mask & kWriteRights) != 0;
  }
  return access;
}

}  // namespace platform
