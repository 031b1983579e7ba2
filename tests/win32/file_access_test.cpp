// File security against Windows: what the elevated programs give to the
// administrators reads back with the administrators as owner and only
// SYSTEM and Administrators in a protected list, and a backup tool run
// elevated makes its Backups folder so. Wine keeps neither the owner nor
// the list it is given: it turns the list of a folder it makes into the
// Unix mode and reads a list back from that, owned by its one user, and
// changes an existing file's mode only in part. There the test sees what
// it can: a folder made for the administrators lets no one but SYSTEM,
// that user and the administrators in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../unit/fakes/fake_process_runner.h"
#include "../unit/fakes/fixed_locale_format.h"
#include "../unit/fakes/map_text_source.h"
#include "../unit/fakes/scripted_message_boxes.h"
#include "backup/backup_tool.h"
#include "platform/program_folder_check.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_process_facts.h"
#include "platform/win32/win32_file_access.h"
#include "platform/win32/win32_file_system.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder of the test's own under the temporary folder.
fs::path FreshFolder(const wchar_t* name) {
  const fs::path folder = fs::temp_directory_path() / L"file access test" / name;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  return folder;
}

std::string Utf8(const fs::path& path) { return platform::WideToUtf8(path.wstring()); }

// The list's protection and entry flags, read straight from the system.
struct RawList {
  bool is_protected = false;
  std::vector<BYTE> flags;  // each entry's AceFlags
};
RawList ReadRawList(const fs::path& path) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  RawList raw;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return raw;
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  raw.is_protected = (control & SE_DACL_PROTECTED) != 0;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (GetAce(dacl, i, &ace)) raw.flags.push_back(static_cast<ACE_HEADER*>(ace)->AceFlags);
  }
  LocalFree(descriptor);
  return raw;
}

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

void ExpectAdministratorsOnly(platform::FileAccess& access, const fs::path& path, BYTE flags) {
  const std::optional<platform::SecurityFacts> facts = access.Query(Utf8(path));
  ASSERT_TRUE(facts.has_value());
  if (UnderWine()) {
    const platform::FolderAccess judged = platform::JudgeAccess(*facts, platform::CurrentUserSid());
    EXPECT_FALSE(judged.others_may_read);
    EXPECT_FALSE(judged.others_may_write);
    return;
  }
  EXPECT_EQ(facts->owner_sid, platform::kAdministratorsSid);
  ASSERT_TRUE(facts->dacl.has_value());
  const std::vector<platform::AccessEntry> expected = {
      {platform::kSystemSid, true, FILE_ALL_ACCESS, false},
      {platform::kAdministratorsSid, true, FILE_ALL_ACCESS, false},
  };
  EXPECT_EQ(*facts->dacl, expected);
  EXPECT_TRUE(platform::JudgeAccess(*facts).AdministratorsOnly());
  const RawList raw = ReadRawList(path);
  EXPECT_TRUE(raw.is_protected);
  EXPECT_EQ(raw.flags, std::vector<BYTE>(2, flags));
}

TEST(Win32FileAccessTest, AFolderAndAFileGivenToTheAdministratorsReadBackSo) {
  const fs::path folder = FreshFolder(L"given");
  const fs::path file = folder / L"Exclude.lst";
  std::ofstream(file) << "rules";
  platform::Win32FileAccess access;
  ASSERT_TRUE(access.MakeAdministratorsOnly(Utf8(folder)));
  if (UnderWine()) GTEST_SKIP() << "Wine keeps no list given to an existing file";
  ExpectAdministratorsOnly(access, folder, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
  ASSERT_TRUE(access.MakeAdministratorsOnly(Utf8(file)));
  ExpectAdministratorsOnly(access, file, 0);
  EXPECT_FALSE(access.MakeAdministratorsOnly(Utf8(folder / L"missing")));
}

TEST(Win32FileAccessTest, AFolderMadeForTheAdministratorsReadsBackSo) {
  const fs::path folder = FreshFolder(L"made") / L"Backups";
  platform::Win32FileAccess access;
  ASSERT_TRUE(access.CreateAdministratorsOnlyFolder(Utf8(folder)));
  ExpectAdministratorsOnly(access, folder, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
  EXPECT_FALSE(access.CreateAdministratorsOnlyFolder(Utf8(folder))) << "it is there";
}

TEST(Win32FileAccessTest, AMissingPathHasNoFacts) {
  platform::Win32FileAccess access;
  EXPECT_FALSE(access.Query(Utf8(FreshFolder(L"missing") / L"nothing")).has_value());
}

// The elevated tool's first backup makes "Backups" the administrators';
// the export is the stand-in runner's, so no registry editor runs.
TEST(Win32FileAccessTest, AnElevatedBackupMakesAnAdministratorsOnlyBackupsFolder) {
  const fs::path program = FreshFolder(L"program");
  platform::Win32FileSystem files;
  platform::Win32FileAccess access;
  fakes::FakeProcessRunner runner;
  fakes::ScriptedMessageBoxes boxes;
  fakes::MapTextSource texts;
  fakes::FixedLocaleFormat locale;
  backup::BackupTool tool(files, access, runner, boxes, texts, locale, Utf8(program), true,
                          platform::CurrentUserSid());
  ASSERT_TRUE(tool.StartBackup(backup::Date{13, 12, 2026}));
  ExpectAdministratorsOnly(access, program / L"Backups", OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
  EXPECT_TRUE(boxes.shown.empty()) << "a folder made now is not reported";
}

// The start-up check over the real lists: a folder made for the
// administrators is not warned about; one everyone may change is, naming
// it. Wine makes its folders through the umask, so none lets others write.
TEST(Win32FileAccessTest, TheStartUpCheckWarnsOfAFolderEveryoneMayChange) {
  const fs::path root = FreshFolder(L"start-up");
  platform::Win32FileAccess access;
  const std::string user = platform::CurrentUserSid();
  const fs::path closed = root / L"closed";
  ASSERT_TRUE(access.CreateAdministratorsOnlyFolder(Utf8(closed)));
  EXPECT_FALSE(platform::ProgramFolderWarning(access, Utf8(closed), user).has_value());
  if (UnderWine()) GTEST_SKIP() << "Wine keeps no list that lets others write";

  const fs::path open = root / L"open";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:P(A;OICI;FA;;;WD)(A;OICI;FA;;;BA)", SDDL_REVISION_1, &descriptor, nullptr));
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const BOOL made = CreateDirectoryW(open.c_str(), &attributes);
  LocalFree(descriptor);
  ASSERT_TRUE(made);
  const std::optional<std::string> warning = platform::ProgramFolderWarning(access, Utf8(open), user);
  ASSERT_TRUE(warning.has_value());
  EXPECT_NE(warning->find(Utf8(open)), std::string::npos) << *warning;
  EXPECT_NE(warning->find("may change the folder"), std::string::npos) << *warning;
}

}  // namespace
