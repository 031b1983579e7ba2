// Who, besides the administrators, may read or change a file or folder: the
// elevated programs keep what they write to the administrators, and trust
// what they import or load only when no one else could have changed it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Well-known SIDs, as their strings.
inline constexpr char kSystemSid[] = "S-1-5-18";
inline constexpr char kAdministratorsSid[] = "S-1-5-32-544";
inline constexpr char kTrustedInstallerSid[] =
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
inline constexpr char kCreatorOwnerSid[] = "S-1-3-0";

// One entry of an access control list, as far as the decisions need it.
struct AccessEntry {
  std::string sid;
  bool allow = true;          // an allow entry; deny entries take nothing away here
  std::uint32_t mask = 0;     // the access rights (FILE_*, GENERIC_*, standard rights)
  bool inherit_only = false;  // applies only to what is made inside, not to this object

  bool operator==(const AccessEntry&) const = default;
};

// The security of one file or folder as stored.
struct SecurityFacts {
  // False on a file system without access control (FAT, exFAT): anyone
  // who can reach the drive may change anything on it.
  bool access_control = true;
  std::string owner_sid;
  std::string owner_name;  // the account's name, or the SID when it has none
  // Empty when the list is absent (a NULL DACL: everyone may do anything).
  std::optional<std::vector<AccessEntry>> dacl;
};

// What the facts mean.
struct FolderAccess {
  bool others_may_read = false;   // someone besides SYSTEM, Administrators, TrustedInstaller
  bool others_may_write = false;  // ... may write, delete, or change the list or the owner
  bool owner_trusted = false;     // owned by SYSTEM, Administrators or TrustedInstaller

  bool AdministratorsOnly() const { return !others_may_read && !others_may_write && owner_trusted; }
  bool operator==(const FolderAccess&) const = default;
};

// The kinds of access control entries a file's list may hold, by their
// Windows numbers (ACE_HEADER's AceType).
enum AceType : std::uint8_t {
  kAceAllowed = 0x0,          // ACCESS_ALLOWED_ACE_TYPE
  kAceDenied = 0x1,           // ACCESS_DENIED_ACE_TYPE
  kAceAllowedCallback = 0x9,  // ACCESS_ALLOWED_CALLBACK_ACE_TYPE: a conditional allow
  kAceDeniedCallback = 0xA,   // ACCESS_DENIED_CALLBACK_ACE_TYPE: a conditional deny
};
inline constexpr std::uint8_t kAceInheritOnly = 0x8;  // INHERIT_ONLY_ACE, of the AceFlags

// The entry an access control entry of `ace_type` stands for; nothing for
// the kinds that grant nothing on a file (object, audit and alarm entries).
// A conditional ("callback") allow counts as granting what it names:
// Windows grants it whenever its condition holds, and who may meet the
// condition cannot be known here, so a folder that grants write through
// one is not private.
std::optional<AccessEntry> EntryOfAce(std::uint8_t ace_type, std::uint8_t ace_flags,
                                      std::uint32_t mask, std::string sid);

// True for SYSTEM, Administrators, TrustedInstaller.
bool IsTrustedSid(const std::string& sid);
// Reads the facts: an owner that is not trusted may always change the list,
// so it counts as someone else who may write. `also_trusted`, when given,
// is one more SID that counts as no one else.
FolderAccess JudgeAccess(const SecurityFacts& facts, const std::string& also_trusted = {});

class FileAccess {
 public:
  virtual ~FileAccess() = default;
  // The stored security of `path`; nothing when it cannot be read.
  virtual std::optional<SecurityFacts> Query(const std::string& path) = 0;
  // Gives `path` to the administrators: owner Administrators, full control
  // for SYSTEM and Administrators only, nothing inherited from above (a
  // folder passes the same on to what is made inside it). False when the
  // system refused.
  virtual bool MakeAdministratorsOnly(const std::string& path) = 0;
  // Makes the folder `path` with that list from its first moment, so no one
  // else ever had a way in. False when it could not be made (it may be
  // there already).
  virtual bool CreateAdministratorsOnlyFolder(const std::string& path) = 0;
};

}  // namespace platform
