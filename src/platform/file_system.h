// What the system needs of the file system. Paths are UTF-8 Windows paths.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Drive types as the system numbers them.
enum DriveType : int {
  kDriveUnknown = 0,
  kDriveRemovable = 1,
  kDriveFixed = 2,
  kDriveNetwork = 3,
  kDriveCdRom = 4,
  kDriveRamDisk = 5,
};

struct Drive {
  char letter = 'C';  // upper case
  int type = kDriveUnknown;
  // False when the drive is there but does not answer: a card reader or a
  // CD-ROM drive without a medium, a volume that does not mount, a network
  // drive whose server cannot be reached.
  bool ready = true;
};

// The answer to "is this a folder?".
enum class FolderState {
  kExists,
  kNotFound,     // names nothing, or cannot be a path at all
  kUnknown,      // could not be examined (access denied, device not ready, a name the
                 // system calls too long or invalid, ...)
};

// The answer to "what does this path name?": both of the questions above
// from one look at the path.
enum class PathKind {
  kNothing,  // names nothing, or cannot be a path at all
  kFile,
  kFolder,
  kUnknown,  // could not be examined (as FolderState::kUnknown)
};

// The answer to "make this file, new".
enum class NewFile {
  kCreated,  // made empty, by this call
  kTaken,    // something has that name already (a file, a folder or a link)
  kFailed,   // could not be made (the folder is missing or is a link, access denied, ...)
};

struct FileEntry {
  std::string name;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // seconds since 1970-01-01 UTC
  bool is_folder = false;
};

// Takes the next piece of a file being written; false when it could not be
// written.
using ByteSink = std::function<bool(const std::string& piece)>;
// Gives a file's bytes to a sink piece by piece, so that a large file never
// stands whole in memory; false when a piece could not be made or written.
using ByteSource = std::function<bool(const ByteSink& sink)>;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True when `path` names an existing file (not a folder). Relative paths
  // are taken from the current directory.
  virtual bool FileExists(const std::string& path) = 0;
  virtual FolderState QueryFolder(const std::string& path) = 0;
  // FileExists and QueryFolder in one question: kFile exactly when
  // FileExists is true; kFolder, kUnknown or else kNothing as QueryFolder.
  virtual PathKind QueryPath(const std::string& path) = 0;
  // The drives this process has, in letter order, with their type and
  // whether they answer. Asking may wake a device: callers keep the list
  // for as long as it serves (a scan).
  virtual std::vector<Drive> Drives() = 0;
  // The Windows folder, e.g. C:\windows (no trailing backslash but for a root).
  virtual std::string WindowsFolder() = 0;
  // Path of a special folder by its CSIDL number, created when missing;
  // empty when there is none.
  virtual std::string SpecialFolderPath(int csidl) = 0;

  // Entries of a folder (no "." or ".."); empty when it cannot be listed.
  virtual std::vector<FileEntry> ListFolder(const std::string& path) = 0;
  // Whole file as bytes; false when it cannot be read.
  virtual bool ReadFile(const std::string& path, std::string* bytes) = 0;
  // Writes `bytes` to a new temporary file beside `path`, then puts it in
  // place of `path`; `path` is untouched when this fails. It follows no
  // link: it fails when the folder of `path` is a link (a symbolic link, a
  // junction or a mount point; see reparse_tag.h) or `path` itself is one.
  virtual bool ReplaceFileWith(const std::string& path, const std::string& bytes) = 0;
  // ReplaceFileWith the bytes `source` gives, written as they come: the
  // same temporary file, flush and move, and `path` untouched when the
  // source or a write fails on the way.
  virtual bool ReplaceFileFrom(const std::string& path, const ByteSource& source) = 0;
  // A text file in the system's ANSI code page, as UTF-8; false when it
  // cannot be read.
  virtual bool ReadTextFile(const std::string& path, std::string* utf8) = 0;
  // ReplaceFileWith with `utf8` converted to the ANSI code page.
  virtual bool ReplaceTextFile(const std::string& path, const std::string& utf8) = 0;
  virtual bool CreateFolder(const std::string& path) = 0;
  // Creates `path` empty only when nothing has that name, following no link
  // (as ReplaceFileWith): a name taken this way is this caller's alone.
  virtual NewFile CreateNewFile(const std::string& path) = 0;
  // Deletes the file `path`; false, leaving it, when its folder or the file
  // is a link: the file checked is the file deleted.
  virtual bool RemoveFile(const std::string& path) = 0;
};

}  // namespace platform
