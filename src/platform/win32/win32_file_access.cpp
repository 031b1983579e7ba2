#include "platform/win32/win32_file_access.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <optional>
#include <utility>

#include "platform/win32/handle_owners.h"
#include "platform/win32/text_convert.h"

namespace platform {

namespace {

// Owner Administrators; SYSTEM and Administrators in full control; the
// list protected from what the parent passes on. A folder passes the same
// entries on to the files and folders made inside it.
constexpr wchar_t kFolderSddl[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
constexpr wchar_t kFileSddl[] = L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)";

std::string SidString(PSID sid) {
  LPWSTR text = nullptr;
  if (!sid || !ConvertSidToStringSidW(sid, &text)) return {};
  const LocalMemory<wchar_t> owner(text);
  return WideToUtf8(text);
}

// DOMAIN\name, or the SID string when the account cannot be named.
std::string AccountName(PSID sid) {
  wchar_t name[256] = {};
  wchar_t domain[256] = {};
  DWORD name_size = 256;
  DWORD domain_size = 256;
  SID_NAME_USE use{};
  if (!sid || !LookupAccountSidW(nullptr, sid, name, &name_size, domain, &domain_size, &use)) {
    return SidString(sid);
  }
  const std::wstring full = domain[0] ? std::wstring(domain) + L"\\" + name : std::wstring(name);
  return WideToUtf8(full);
}

// True when the volume holding `path` keeps access control lists.
bool KeepsAccessControl(const std::wstring& path) {
  wchar_t root[MAX_PATH + 1] = {};
  DWORD flags = 0;
  if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH) ||
      !GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) {
    return true;  // unknown: the list itself decides
  }
  return (flags & FILE_PERSISTENT_ACLS) != 0;
}

std::vector<AccessEntry> EntriesOf(PACL acl) {
  std::vector<AccessEntry> entries;
  for (DWORD index = 0; index < acl->AceCount; ++index) {
    void* ace = nullptr;
    if (!GetAce(acl, index, &ace)) continue;
    const auto* header = static_cast<const ACE_HEADER*>(ace);
    // Every kind has its mask right after the header. The kinds EntryOfAce
    // reads (allowed and denied, conditional or not) have the SID next (a
    // condition follows it); other kinds keep theirs elsewhere.
    if (header->AceSize < sizeof(ACCESS_ALLOWED_ACE)) continue;  // no kind read here is shorter
    const auto* body = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    std::optional<AccessEntry> entry = EntryOfAce(header->AceType, header->AceFlags, body->Mask, {});
    if (!entry) continue;
    entry->sid = SidString(const_cast<DWORD*>(&body->SidStart));
    entries.push_back(std::move(*entry));
  }
  return entries;
}

// The descriptor an SDDL text describes; null when it does not parse.
LocalMemory<void> DescriptorOf(const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor,
                                                            nullptr)) {
    return nullptr;
  }
  return LocalMemory<void>(descriptor);
}

}  // namespace

std::optional<SecurityFacts> Win32FileAccess::Query(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD status = GetNamedSecurityInfoW(
      wide.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
      &owner, nullptr, &dacl, nullptr, &descriptor);
  if (status != ERROR_SUCCESS) return std::nullopt;
  const LocalMemory<void> held(descriptor);
  SecurityFacts facts;
  facts.access_control = KeepsAccessControl(wide);
  facts.owner_sid = SidString(owner);
  facts.owner_name = AccountName(owner);
  if (dacl) facts.dacl = EntriesOf(dacl);
  return facts;
}

bool Win32FileAccess::MakeAdministratorsOnly(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const LocalMemory<void> held = DescriptorOf(folder ? kFolderSddl : kFileSddl);
  if (!held) return false;
  PSECURITY_DESCRIPTOR descriptor = held.get();
  PSID owner = nullptr;
  PACL dacl = nullptr;
  BOOL defaulted = FALSE;
  BOOL present = FALSE;
  if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) ||
      !GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted)) {
    return false;
  }
  return SetNamedSecurityInfoW(const_cast<wchar_t*>(wide.c_str()), SE_FILE_OBJECT,
                               OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                   PROTECTED_DACL_SECURITY_INFORMATION,
                               owner, nullptr, dacl, nullptr) == ERROR_SUCCESS;
}

bool Win32FileAccess::CreateAdministratorsOnlyFolder(const std::string& path) {
  const LocalMemory<void> descriptor = DescriptorOf(kFolderSddl);
  if (!descriptor) return false;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
  return CreateDirectoryW(Utf8ToWide(path).c_str(), &attributes) != FALSE;
}

}  // namespace platform
