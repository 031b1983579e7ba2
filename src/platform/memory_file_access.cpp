/*
 * Keeps a security record per path for tests, keyed by the path upper-cased but otherwise as
 * written, so "C:/x" and "C:\x" are separate entries. A path never Set reads as
 * administrators-only, never as unknown. Both changing calls fail when refuse_changes is set; on
 * success they log the path and store administrators-only facts.
 */
#include "platform/memory_file_access.h"

#include <utility>

#include "common/strings.h"

namespace platform {

namespace {

constexpr std::uint32_t kFullControl = 0x001F01FF;  // FILE_ALL_ACCESS

std::string Key(const std::string& path) { return common::UpperAscii(path); }

}  // namespace

SecurityFacts MemoryFileAccess::AdministratorsOnly() {
  return Owned(kAdministratorsSid,
               {{kSystemSid, true, kFullControl, false}, {kAdministratorsSid, true, kFullControl, false}});
}

SecurityFacts MemoryFileAccess::Owned(const std::string& owner_sid, std::vector<AccessEntry> dacl) {
  SecurityFacts facts;
  facts.owner_sid = owner_sid;
  // The owner's name is the SID text itself.
  facts.owner_name = owner_sid;
  facts.dacl = std::move(dacl);
  return facts;
}

void MemoryFileAccess::Set(const std::string& path, SecurityFacts given) {
  facts[Key(path)] = std::move(given);
}

std::optional<SecurityFacts> MemoryFileAccess::Query(const std::string& path) {
  const auto found = facts.find(Key(path));
  if (found == facts.end()) return AdministratorsOnly();
  return found->second;
}

bool MemoryFileAccess::MakeAdministratorsOnly(const std::string& path) {
  if (refuse_changes) return false;
  made_administrators_only.push_back(path);
  Set(path, AdministratorsOnly());
  return true;
}

bool MemoryFileAccess::CreateAdministratorsOnlyFolder(const std::string& path) {
  // An existing folder fails the call, so only a folder made here is logged; `files` must be set.
  if (refuse_changes || !files || files->QueryFolder(path) == FolderState::kExists ||
      !files->CreateFolder(path)) {
    return false;
  }
  created_administrators_only.push_back(path);
  Set(path, AdministratorsOnly());
  return true;
}

}  // namespace platform
