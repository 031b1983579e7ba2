// Replacing a file so that it is never seen half written: a temporary file
// beside it is created, written and flushed, then moved over it in one
// step. The steps are an interface so that each one can be made to fail:
// whichever fails, the temporary file is removed and the file stays as it was.
#pragma once

#include <string>

namespace platform {

// The steps in the order they run.
enum class ReplaceStep { kCreate, kWrite, kFlush, kMove };

class FileReplaceSteps {
 public:
  virtual ~FileReplaceSteps() = default;

  // Creates `temporary` empty (replacing any file of that name) and keeps it open.
  virtual bool Create(const std::string& temporary) = 0;
  virtual bool Write(const std::string& bytes) = 0;
  // Puts what was written on the disk.
  virtual bool Flush() = 0;
  // Closes the open file; harmless when none is open.
  virtual void Close() = 0;
  // Puts `temporary` in the place of `path` in one step.
  virtual bool Move(const std::string& temporary, const std::string& path) = 0;
  virtual void Remove(const std::string& temporary) = 0;
};

// The temporary file beside `path` that a replace writes first.
std::string TemporaryFileOf(const std::string& path);

// Runs the steps for `path`; false, with the temporary file removed, when
// one of them fails.
bool ReplaceFileInSteps(FileReplaceSteps& steps, const std::string& path,
                        const std::string& bytes);

}  // namespace platform
