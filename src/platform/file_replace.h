// Replacing a file so that it is never seen half written, and so that no
// link planted by someone else turns the write into one of another file: the
// folder is opened and held (it must be a folder and no link), a temporary
// file with an unpredictable name is created new beside the file, written
// and flushed, then moved over the file in one step, which must not be a
// link either. The steps are an interface so that each one can be made to
// fail: whichever fails, a temporary file this replace made is removed and
// the file stays as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_system.h"

namespace platform {

// The steps in the order they run.
enum class ReplaceStep { kFolder, kCreate, kWrite, kFlush, kMove };

class FileReplaceSteps {
 public:
  virtual ~FileReplaceSteps() = default;

  // Opens `folder` and keeps it open until CloseFolder, so that it stays the
  // folder that was checked; false when it is not a folder or is a link (a
  // symbolic link, a junction or a mount point; see reparse_tag.h).
  virtual bool OpenFolder(const std::string& folder) = 0;
  // Creates `temporary` new and keeps it open; false when anything has that
  // name already (a link included: it is never followed).
  virtual bool Create(const std::string& temporary) = 0;
  // Appends `bytes` to the created file.
  virtual bool Write(const std::string& bytes) = 0;
  // Puts what was written on the disk.
  virtual bool Flush() = 0;
  // Closes the open file; harmless when none is open.
  virtual void Close() = 0;
  // Puts `temporary` in the place of `path` in one step; false, with `path`
  // untouched, when `path` is a link or a folder.
  virtual bool Move(const std::string& temporary, const std::string& path) = 0;
  // Deletes the temporary file this replace created, unless it is a link.
  virtual void Remove(const std::string& temporary) = 0;
  // Closes the folder; harmless when none is open.
  virtual void CloseFolder() = 0;
};

// A source of unpredictable numbers for temporary names.
using RandomSource = std::function<std::uint64_t()>;
// Numbers from std::random_device (the system's cryptographic generator on
// Windows).
std::uint64_t SystemRandom();

// The folder a file is in: "C:\a" for "C:\a\b", "C:\" for "C:\b", "." for a
// bare name.
std::string FolderOf(const std::string& path);
// The temporary file beside `path` that a replace writes first:
// "<path>.<16 hex digits of number>.tmp".
std::string TemporaryFileOf(const std::string& path, std::uint64_t number);

// Runs the steps for `path` with a temporary name from `random`; false, with
// a temporary file it made removed and `path` untouched, when one of them
// fails.
bool ReplaceFileInSteps(FileReplaceSteps& steps, const std::string& path,
                        const std::string& bytes, const RandomSource& random = SystemRandom);
// The same with the bytes `source` gives, each piece written as it comes.
bool ReplaceFileInSteps(FileReplaceSteps& steps, const std::string& path,
                        const ByteSource& source, const RandomSource& random = SystemRandom);

}  // namespace platform
