// Writes and deletes on real files with links planted where they go: a
// junction in the place of the folder, a junction or a symbolic link under
// the temporary file's name or the file's own. Each is refused and nothing
// outside the folder changes. Two repairs in the same second get two undo
// files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backup/backup_names.h"
#include "fakes/reg_file_reader.h"
#include "platform/file_replace.h"
#include "platform/memory_registry.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_file_replace_steps.h"
#include "platform/win32/win32_file_system.h"
#include "repair/undo_journal.h"
#include "scan/value_digest.h"

#include <windows.h>
#include <winioctl.h>

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kNumber = 0x00000000feedf00d;

// The mount point form of a reparse buffer (the DDK's REPARSE_DATA_BUFFER).
struct MountPointBuffer {
  DWORD tag;
  WORD data_length;
  WORD reserved;
  WORD substitute_offset;
  WORD substitute_length;
  WORD print_offset;
  WORD print_length;
  wchar_t names[512];
};

// Makes `at` a junction to the folder `target`; false when the system
// cannot.
bool MakeJunction(const fs::path& at, const fs::path& target) {
  fs::create_directory(at);
  HANDLE folder = CreateFileW(at.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const std::wstring substitute = L"\\??\\" + target.wstring();
  MountPointBuffer buffer{};
  buffer.tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(buffer.names, substitute.c_str(), substitute.size() * sizeof(wchar_t));
  buffer.substitute_length = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  buffer.print_offset = static_cast<WORD>(buffer.substitute_length + sizeof(wchar_t));
  // The four offsets and lengths, both names and their two NULs.
  buffer.data_length = static_cast<WORD>(8 + buffer.print_offset + sizeof(wchar_t));
  DWORD returned = 0;
  const BOOL made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &buffer,
                                    8 + buffer.data_length, nullptr, 0, &returned, nullptr);
  CloseHandle(folder);
  return made != FALSE;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Makes `at` a symbolic link to the file `target`; false, leaving nothing,
// when the system cannot or makes something that does not lead there.
bool MakeFileLink(const fs::path& at, const fs::path& target) {
  constexpr DWORD kAllowUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  const bool made = CreateSymbolicLinkW(at.c_str(), target.c_str(), kAllowUnprivileged) ||
                    CreateSymbolicLinkW(at.c_str(), target.c_str(), 0);
  if (made && Read(at) == Read(target)) return true;
  DeleteFileW(at.c_str());
  return false;
}

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Every file below `folder` with its bytes, not entering links.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) found[entry.path().string()] = Read(entry.path());
  }
  return found;
}

class UnlinkedFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / L"SuiteTest-unlinked";
    TearDown();
    fs::create_directories(outside_);
    fs::create_directories(folder_);
    Write(victim_, "keep");
  }
  void TearDown() override {
    // Links first, so that removing the tree never enters them.
    for (const fs::path& link : {folder_ / "Backups", folder_ / "Exclude.lst"}) {
      RemoveDirectoryW(link.c_str());
      DeleteFileW(link.c_str());
    }
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  std::string At(const fs::path& path) const { return platform::WideToUtf8(path.wstring()); }

  fs::path base_;
  fs::path outside_ = fs::temp_directory_path() / L"SuiteTest-unlinked" / L"Outside";
  fs::path folder_ = fs::temp_directory_path() / L"SuiteTest-unlinked" / L"Suite";
  fs::path victim_ = outside_ / L"victim.reg";
  platform::Win32FileSystem files_;
};

// A junction in the place of the folder (where the temporary file would
// go): no write, no new file, no delete reaches the folder it names.
TEST_F(UnlinkedFilesTest, AFolderThatIsAJunctionIsRefused) {
  const fs::path backups = folder_ / L"Backups";
  if (!MakeJunction(backups, outside_)) {
    GTEST_SKIP() << "the system made no junction (error " << GetLastError() << ")";
  }
  ASSERT_EQ(Read(backups / L"victim.reg"), "keep") << "the junction leads outside";
  const auto before = Contents(outside_);

  EXPECT_FALSE(files_.ReplaceFileWith(At(backups / L"Exclude.lst"), "new"));
  EXPECT_FALSE(files_.ReplaceFileWith(At(backups / L"victim.reg"), "new"));
  EXPECT_EQ(files_.CreateNewFile(At(backups / L"new.reg")), platform::NewFile::kFailed);
  EXPECT_FALSE(files_.RemoveFile(At(backups / L"victim.reg")));
  EXPECT_EQ(Contents(outside_), before);
}

// A junction, a symbolic link or a file under the temporary file's name:
// the create is refused (the name is taken), the file stays, and so does
// what is at that name and what a link names.
TEST_F(UnlinkedFilesTest, ATakenTemporaryNameIsRefused) {
  const fs::path target = folder_ / L"Exclude.lst";
  const fs::path temporary = platform::Utf8ToWide(platform::TemporaryFileOf(At(target), kNumber));
  Write(target, "old");
  const std::pair<const char*, std::function<bool()>> plants[] = {
      {"a junction", [&] { return MakeJunction(temporary, outside_); }},
      {"a symbolic link", [&] { return MakeFileLink(temporary, victim_); }},
      {"a file", [&] { Write(temporary, "someone else's"); return true; }},
  };
  for (const auto& [name, plant] : plants) {
    SCOPED_TRACE(name);
    if (!plant()) {
      std::cout << "the system could not plant " << name << "\n";
      continue;
    }
    const auto before = Contents(base_);
    platform::Win32FileReplaceSteps steps;
    EXPECT_FALSE(platform::ReplaceFileInSteps(steps, At(target), "new", [] { return kNumber; }));
    EXPECT_EQ(Contents(base_), before) << "the file, what is at the name and outside";
    RemoveDirectoryW(temporary.c_str());
    DeleteFileW(temporary.c_str());
  }
}

// The file itself a symbolic link: neither replaced nor deleted through it.
TEST_F(UnlinkedFilesTest, AFileThatIsALinkIsRefused) {
  const fs::path link = folder_ / L"Exclude.lst";
  if (!MakeFileLink(link, victim_)) GTEST_SKIP() << "the system made no symbolic link";
  ASSERT_EQ(Read(link), "keep") << "the link leads outside";

  EXPECT_FALSE(files_.ReplaceFileWith(At(link), "new"));
  EXPECT_FALSE(files_.RemoveFile(At(link)));
  EXPECT_EQ(files_.CreateNewFile(At(link)), platform::NewFile::kTaken);
  EXPECT_EQ(Read(victim_), "keep");
  EXPECT_EQ(Read(link), "keep") << "the link is still there";
}

TEST_F(UnlinkedFilesTest, PlainFilesAreReplacedMadeAndDeleted) {
  const std::string file = At(folder_ / L"Exclude.lst");
  EXPECT_EQ(files_.CreateNewFile(file), platform::NewFile::kCreated);
  EXPECT_EQ(files_.CreateNewFile(file), platform::NewFile::kTaken);
  EXPECT_TRUE(files_.ReplaceFileWith(file, "new"));
  EXPECT_EQ(Read(folder_ / L"Exclude.lst"), "new");
  EXPECT_EQ(Contents(folder_).size(), 1u) << "no temporary file left";
  EXPECT_TRUE(files_.RemoveFile(file));
  EXPECT_TRUE(fs::is_empty(folder_));
}

// Two repairs starting in the same second, on real files: two undo files,
// each with its own value.
TEST_F(UnlinkedFilesTest, TwoRepairsInTheSameSecondGiveTwoFiles) {
  platform::MemoryRegistry registry;
  registry.SetCurrentUserSid("S-1-5-21-1004");
  const std::string key = "Software\\SuiteTest\\Unlinked";
  const std::string data("C:\\gone.exe\0", 12);
  const std::uint64_t listed = scan::ValueDigest(platform::kRegSz, data);
  registry.SetString(platform::kCurrentUser, key, "First", data);
  registry.SetString(platform::kCurrentUser, key, "Second", data);
  const backup::Moment moment{{13, 12, 2026}, 7, 30, 0};
  const std::string backups = At(folder_ / L"Backups");

  std::map<std::string, std::string> undo_files;
  for (const char* name : {"First", "Second"}) {
    repair::UndoJournal journal(registry, files_);
    journal.Save(platform::kCurrentUser, key, name, listed);
    ASSERT_TRUE(journal.Write(backups, moment));
    journal.DeleteIfAsSaved(platform::kCurrentUser, key, name);
    undo_files[fs::path(platform::Utf8ToWide(journal.Finish())).filename().string()] = name;
  }
  ASSERT_EQ(undo_files.size(), 2u);
  for (const auto& [file, name] : undo_files) {
    const std::vector<repair::SavedValue> values = fakes::ReadRegFile(Read(folder_ / L"Backups" / file));
    ASSERT_EQ(values.size(), 1u) << file;
    EXPECT_EQ(values[0].name, name);
  }
  EXPECT_EQ(undo_files.begin()->first, "Repair undo 13-12-2026 07-30-00 (2).reg");
  EXPECT_EQ(undo_files.rbegin()->first, "Repair undo 13-12-2026 07-30-00.reg");
}

}  // namespace
