// Writes and deletes that follow no link: a link or junction someone planted
// where a file is written, its temporary file goes or a file is deleted is
// refused, and nothing, there or elsewhere, changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_replace.h"
#include "platform/memory_file_system.h"
#include "platform/reparse_tag.h"

namespace {

using platform::MemoryFileSystem;
using platform::NewFile;

constexpr char kFolder[] = "C:\\Suite";
constexpr char kTarget[] = "C:\\Suite\\Exclude.lst";
constexpr std::uint64_t kNumber = 0x0123456789abcdef;
constexpr char kTemporary[] = "C:\\Suite\\Exclude.lst.0123456789abcdef.tmp";

// Every file and folder below `folder` with its bytes: the whole end state.
std::vector<std::string> Contents(MemoryFileSystem& files, const std::string& folder) {
  std::vector<std::string> found;
  for (const platform::FileEntry& entry : files.ListFolder(folder)) {
    const std::string path = folder + "\\" + entry.name;
    std::string bytes;
    if (entry.is_folder) {
      found.push_back(path + "\\");
      for (std::string& inner : Contents(files, path)) found.push_back(std::move(inner));
    } else {
      files.ReadFile(path, &bytes);
      found.push_back(path + "=" + bytes);
    }
  }
  return found;
}

// Only a reparse point that stands for another name is a link; a OneDrive
// placeholder, a deduplicated or a compressed file is what it seems.
TEST(UnlinkedWrites, OnlyNameSurrogatesAreLinks) {
  const std::pair<std::uint32_t, bool> tags[] = {
      {platform::kTagSymlink, true},       {platform::kTagMountPoint, true},
      {0xA000001D, true},                  // a WSL symbolic link
      {platform::kTagCloud, false},        {0x9000601A, false},  // OneDrive kinds
      {platform::kTagDedup, false},        {platform::kTagWof, false},
      {platform::kTagAppExecLink, false},
  };
  for (const auto& [tag, link] : tags) EXPECT_EQ(platform::IsNameSurrogate(tag), link) << tag;
}

TEST(UnlinkedWrites, TemporaryNamesAreBesideTheFileAndUnpredictable) {
  EXPECT_EQ(platform::TemporaryFileOf(kTarget, kNumber), kTemporary);
  EXPECT_NE(platform::SystemRandom(), platform::SystemRandom());
}

TEST(UnlinkedWrites, TheFolderOfAPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Suite\\Exclude.lst", "C:\\Suite"},
      {"C:\\Exclude.lst", "C:\\"},
      {"C:/Suite/Backups/x.reg", "C:/Suite/Backups"},
      {"Exclude.lst", "."},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(platform::FolderOf(path), folder) << path;
}

// Each place a link can stand in a replace, and what must not change.
struct LinkCase {
  const char* name;
  std::function<void(MemoryFileSystem&)> plant;
};

class ReplaceRefusesLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(ReplaceRefusesLinks, NothingIsWrittenAndNothingChanges) {
  MemoryFileSystem files;
  files.SetRandom([] { return kNumber; });
  files.AddFile("C:\\Elsewhere\\secret.txt", "secret");
  GetParam().plant(files);
  const std::vector<std::string> before = Contents(files, "C:");

  EXPECT_FALSE(files.ReplaceFileWith(kTarget, "new"));
  EXPECT_FALSE(files.ReplaceTextFile(kTarget, "new"));
  EXPECT_EQ(Contents(files, "C:"), before);
}

const LinkCase kLinkCases[] = {
    {"FolderIsAJunction", [](MemoryFileSystem& files) { files.AddJunction(kFolder); }},
    {"FileIsALink", [](MemoryFileSystem& files) { files.AddLink(kTarget); }},
    {"TemporaryNameIsALink",
     [](MemoryFileSystem& files) {
       files.AddFile(kTarget, "old");
       files.AddLink(kTemporary);
     }},
    {"TemporaryNameIsTaken",
     [](MemoryFileSystem& files) {
       files.AddFile(kTarget, "old");
       files.AddFile(kTemporary, "someone else's");
     }},
    {"FileIsAFolder", [](MemoryFileSystem& files) { files.AddFolder(kTarget); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceRefusesLinks, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(UnlinkedWrites, AReplaceLeavesOnlyTheFile) {
  MemoryFileSystem files;
  files.AddFile(kTarget, "old");
  EXPECT_TRUE(files.ReplaceFileWith(kTarget, "new"));
  EXPECT_EQ(Contents(files, kFolder), std::vector<std::string>{std::string(kTarget) + "=new"});
}

// A file written piece by piece is the pieces end to end; a source that
// fails on the way leaves the old file as it was and no temporary file.
TEST(UnlinkedWrites, AStreamedReplaceWritesEveryPieceOrNothing) {
  const auto pieces = [](bool fail_at_end) {
    return [fail_at_end](const platform::ByteSink& sink) {
      return sink("ab") && sink(std::string("c\0d", 3)) && sink("ef") && !fail_at_end;
    };
  };
  MemoryFileSystem files;
  files.AddFile(kTarget, "old");
  EXPECT_FALSE(files.ReplaceFileFrom(kTarget, pieces(true)));
  EXPECT_EQ(Contents(files, kFolder), std::vector<std::string>{std::string(kTarget) + "=old"});
  EXPECT_TRUE(files.ReplaceFileFrom(kTarget, pieces(false)));
  EXPECT_EQ(Contents(files, kFolder),
            std::vector<std::string>{std::string(kTarget) + "=ab" + std::string("c\0d", 3) + "ef"});
}

TEST(UnlinkedWrites, DeletesRefuseLinksAndJunctions) {
  MemoryFileSystem files;
  files.AddFile("C:\\Suite\\Backups\\plain.reg", "plain");
  files.AddLink("C:\\Suite\\Backups\\link.reg");
  files.AddFile("C:\\Linked\\file.reg", "elsewhere");
  files.AddJunction("C:\\Linked");
  const std::vector<std::string> before = Contents(files, "C:");

  EXPECT_FALSE(files.RemoveFile("C:\\Suite\\Backups\\link.reg"));
  EXPECT_FALSE(files.RemoveFile("C:\\Linked\\file.reg"));
  EXPECT_EQ(Contents(files, "C:"), before);
  EXPECT_TRUE(files.RemoveFile("C:\\Suite\\Backups\\plain.reg"));
  EXPECT_FALSE(files.FileExists("C:\\Suite\\Backups\\plain.reg"));
}

TEST(UnlinkedWrites, ANewFileIsMadeOnlyWhereNothingIs) {
  MemoryFileSystem files;
  files.AddFile("C:\\Suite\\taken.reg", "kept");
  files.AddLink("C:\\Suite\\link.reg");
  files.AddFolder("C:\\Suite\\folder.reg");
  files.AddJunction("C:\\Linked");
  const std::pair<const char*, NewFile> cases[] = {
      {"C:\\Suite\\new.reg", NewFile::kCreated},
      {"C:\\Suite\\new.reg", NewFile::kTaken},  // the second time
      {"c:\\suite\\TAKEN.REG", NewFile::kTaken},
      {"C:\\Suite\\link.reg", NewFile::kTaken},
      {"C:\\Suite\\folder.reg", NewFile::kTaken},
      {"C:\\Linked\\new.reg", NewFile::kFailed},
      {"C:\\Missing\\new.reg", NewFile::kFailed},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(files.CreateNewFile(path), expected) << path;
  }
  std::string bytes;
  ASSERT_TRUE(files.ReadFile("C:\\Suite\\taken.reg", &bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_TRUE(files.ListFolder("C:\\Linked").empty());
}

}  // namespace
