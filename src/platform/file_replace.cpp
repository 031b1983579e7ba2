#include "platform/file_replace.h"

namespace platform {

std::string TemporaryFileOf(const std::string& path) { return path + ".tmp"; }

bool ReplaceFileInSteps(FileReplaceSteps& steps, const std::string& path,
                        const std::string& bytes) {
  const std::string temporary = TemporaryFileOf(path);
  if (!steps.Create(temporary)) return false;
  const bool written = steps.Write(bytes) && steps.Flush();
  steps.Close();
  // The old file stays whole until the move; the move is the one change to it.
  if (!written || !steps.Move(temporary, path)) {
    steps.Remove(temporary);
    return false;
  }
  return true;
}

}  // namespace platform
