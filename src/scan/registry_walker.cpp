// The general scanner: every value below a key, depth first, judged by the
// file reference check; and what the other scanners share with it: the
// classes guard, the drive-reference test, the sub-key loop, the exclusion match.
// A registry link is not followed (see WalkedKey): the key it leads to is
// walked where it lives, so each key is walked once.
#include <string>
#include <string_view>

#include "common/strings.h"
#include "scan/scan_engine.h"
#include "scan/system_records.h"

namespace scan {

// Class registrations belong to the COM and file association scanners,
// wherever a hive shows them: the machine's and the users' classes, their
// 32-bit view on 64-bit Windows, and each user's classes hive loaded beside
// the user's own (HKEY_USERS\<SID>_Classes).
bool ScanEngine::IsClassRegistrationKey(std::uint32_t root, const std::string& path) {
  const std::string upper = common::UpperAscii(path);
  if (common::Contains(upper, "SOFTWARE\\CLASSES") ||
      common::Contains(upper, "WOW6432NODE\\CLASSES") || upper == "INTERFACE" ||
      upper == "TYPELIB" || upper == "CLSID") {
    return true;
  }
  return root == platform::kUsers && common::Before(upper, "\\").ends_with("_CLASSES");
}

// With the area "HKCU" in the same scan, the current user's software is
// walked there: the HKEY_USERS walk leaves the same key alone.
bool ScanEngine::IsCurrentUserSoftware(std::uint32_t root, const std::string& path) const {
  return root == platform::kUsers && !current_user_software_.empty() &&
         path.size() == current_user_software_.size() &&
         common::UpperAscii(path) == current_user_software_;
}

bool ScanEngine::IsBrokenDriveReference(const std::string& path, const ValueText& value) {
  const std::size_t drive = value.text.find(":\\");
  if (drive == std::string::npos) return false;
  // Drives beyond P: are not judged; a text that begins with ":\" has no
  // letter to test and goes on to the file check.
  if (drive > 0) {
    const char letter = common::UpperAscii(value.text.substr(drive - 1, 1))[0];
    if (letter < 'A' || letter > 'P') return false;
  }
  if (check_.CheckValid(value.text)) return false;
  // The rule text is only built when there are rules to hold it against.
  return settings_.exclusions.empty() ||
         !InExcludeList(path + "::" + value.name + " :: " + value.text);
}

void ScanEngine::ScanSubKeysUnlessExcluded(
    std::uint32_t root, const std::string& path, WalkedKey& key,
    void (ScanEngine::*scanner)(std::uint32_t, const std::string&)) {
  const std::uint32_t subkeys = key.counts().subkeys;
  if (subkeys == 0 || !key.LivesHere()) return;
  std::string parent = path;  // gains its "\" at the first named sub-key
  for (std::uint32_t index = 0; index < subkeys; ++index) {
    const std::string name = reader_.EnumSubKeyName(key.get(), index);
    if (!name.empty()) {
      if (!parent.empty()) parent = addslash(parent);
      if (!InExcludeList(parent + name)) (this->*scanner)(root, parent + name);
    }
    KeepResponsive();
    if (ScanStopped()) return;
  }
}

bool ScanEngine::InExcludeList(const std::string& strkey) {
  const auto& rules = settings_.exclusions;
  if (rules.empty()) return false;
  return exclusion_match_.Covers(rules, strkey);
}

void ScanEngine::WalkKey(std::uint32_t root, const std::string& path) {
  if (ScanStopped()) return;
  // Windows' own records are never judged (system_records.h says why, key by key).
  if (IsClassRegistrationKey(root, path) || IsSystemRecordKey(path, walk_start_depth_) ||
      IsCurrentUserSoftware(root, path)) {
    return;
  }

  WalkedKey key(reader_, root, path);
  for (std::uint32_t index = 0; index < key.counts().values; ++index) {
    const ValueText value = reader_.EnumValueText(key.get(), index);
    if (IsBrokenDriveReference(path, value)) {
      if (!key.LivesHere()) return;
      AddtoList(root, path, value.name, value.text, value.type, 0,
                value.read_digest);
    }
    KeepResponsive();
    if (ScanStopped()) return;
  }
  ScanSubKeysUnlessExcluded(root, path, key, &ScanEngine::WalkKey);
}

}  // namespace scan
