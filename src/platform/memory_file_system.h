// An in-memory file system with drives (their type, present or not, ready
// or not), folders and files. Paths compare case-insensitively; "\" and "/"
// both separate; a relative path is taken from the current directory (by
// default the program folder C:\Program Files\Suite). Trailing dots and
// spaces of the last name are dropped, as Windows does.
//
// The existence questions answer as Windows does: a text holding a NUL, a
// second colon or no path at all names nothing, as does a path on a drive it
// does not have; a name the system refuses (holding a quote, "<", ">", "|",
// "*", "?" or a control character, a name of more than 255 UTF-16 units, a
// path longer than the longest path) cannot be examined, and neither can a
// path on a drive that is not ready. Text files are in the ANSI code page
// Windows-1252 (memory_code_page.h).
//
// A name can be a link someone planted: a symbolic link to a file, or a
// junction in the place of a folder. Writes and deletes refuse them as the
// Win32 file system does: nothing is written or deleted through a link, nor
// in a folder that is a junction.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/file_replace.h"
#include "platform/file_system.h"

namespace platform {

class MemoryFileSystem : public FileSystem {
 public:
  static constexpr std::size_t kLongestPath = 32767;

  MemoryFileSystem();  // drive C: fixed, Windows folder C:\WINDOWS (exists)

  // A drive that is not ready is listed but cannot be examined (a card
  // reader or a CD-ROM drive without its medium).
  void AddDrive(char letter, int type, bool ready = true);
  // Both make the folders above, and the drive (fixed) when it is missing.
  void AddFolder(const std::string& path);
  void AddFile(const std::string& path, std::string bytes = {}, std::int64_t modified = 0);
  void SetWindowsFolder(const std::string& path);
  void SetSpecialFolder(int csidl, const std::string& path);
  void SetCurrentFolder(const std::string& path);
  // A path at and below which queries cannot be answered
  // (FolderState::kUnknown, no file exists, nothing can be read or written).
  void AddUnreadable(const std::string& path);
  // The longest path, in UTF-16 units, that can be examined (kLongestPath,
  // the limit of Windows' long form, unless set): a longer one is a name
  // the system calls too long.
  void SetLongestPath(std::size_t units);
  // A symbolic link at `path` to a file elsewhere: it is listed and exists
  // as a file, holding nothing here.
  void AddLink(const std::string& path);
  // A junction at `path` (made a folder when it is none) to a folder elsewhere.
  void AddJunction(const std::string& path);
  // The numbers temporary names are made of (SystemRandom unless set).
  void SetRandom(RandomSource random);
  // Makes ReplaceFileWith and ReplaceFileFrom fail, to test that a failed
  // save keeps the old file.
  void FailWrites(bool fail);
  // Number of FileExists, QueryFolder and QueryPath calls so far.
  int QueryCount() const;

  bool FileExists(const std::string& path) override;
  FolderState QueryFolder(const std::string& path) override;
  PathKind QueryPath(const std::string& path) override;
  std::vector<Drive> Drives() override;
  std::string WindowsFolder() override;
  std::string SpecialFolderPath(int csidl) override;
  std::vector<FileEntry> ListFolder(const std::string& path) override;
  bool ReadFile(const std::string& path, std::string* bytes) override;
  bool ReplaceFileWith(const std::string& path, const std::string& bytes) override;
  bool ReplaceFileFrom(const std::string& path, const ByteSource& source) override;
  bool ReadTextFile(const std::string& path, std::string* utf8) override;
  bool ReplaceTextFile(const std::string& path, const std::string& utf8) override;
  bool CreateFolder(const std::string& path) override;
  NewFile CreateNewFile(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;

 protected:
  // The steps ReplaceFileWith and ReplaceFileFrom take; tests wrap them to make one fail.
  virtual std::unique_ptr<FileReplaceSteps> ReplaceSteps();

 private:
  class Steps;
  struct File {
    std::string path;  // as added, for listings
    std::string bytes;
    std::int64_t modified = 0;
  };
  // Absolute, "\" separated, ".." resolved, in the case given; "" when the
  // text cannot be a path.
  std::string Absolute(const std::string& path) const;
  // Absolute and upper case: the key of folders_ and files_.
  std::string Key(const std::string& path) const;
  bool Unreadable(const std::string& key) const;
  // What `path` names; FileExists, QueryFolder and QueryPath answer from it.
  PathKind Kind(const std::string& path) const;
  // True when `absolute` may be written or deleted: its folder is there and
  // is no junction, and it is no link itself.
  bool Writable(const std::string& absolute) const;
  // Makes the folder and the folders above it; false below an unknown drive.
  bool MakeFolders(const std::string& absolute);

  // A text the system refuses as a name: it cannot be examined.
  bool NamedInvalid(const std::string& path, const std::string& key) const;

  std::map<char, Drive> drives_;
  std::map<std::string, std::string> folders_;  // key -> path as added
  std::map<std::string, File> files_;
  std::set<std::string> unreadable_;
  std::set<std::string> links_;  // keys of links and junctions
  RandomSource random_ = SystemRandom;
  std::map<int, std::string> special_;
  std::string windows_folder_;
  std::string current_directory_;
  std::size_t longest_path_ = kLongestPath;
  bool fail_writes_ = false;
  int queries_ = 0;
};

}  // namespace platform
