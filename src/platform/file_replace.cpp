#include "platform/file_replace.h"

#include <cstdio>
#include <random>

namespace platform {

std::uint64_t SystemRandom() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  // The root of a drive keeps its separator: "C:" alone is a relative path.
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash);
}

std::string TemporaryFileOf(const std::string& path, std::uint64_t number) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(number));
  return path + "." + hex + ".tmp";
}

bool ReplaceFileInSteps(FileReplaceSteps& steps, const std::string& path,
                        const std::string& bytes, const RandomSource& random) {
  return ReplaceFileInSteps(
      steps, path, [&bytes](const ByteSink& sink) { return sink(bytes); }, random);
}

bool ReplaceFileInSteps(FileReplaceSteps& steps, const std::string& path,
                        const ByteSource& source, const RandomSource& random) {
  // A name no one can guess: no one can plant a link there before it exists.
  const std::string temporary = TemporaryFileOf(path, random());
  if (!steps.OpenFolder(FolderOf(path))) return false;
  if (!steps.Create(temporary)) {
    steps.CloseFolder();
    return false;
  }
  const bool written =
      source([&steps](const std::string& piece) { return steps.Write(piece); }) && steps.Flush();
  steps.Close();
  // The old file stays whole until the move; the move is the one change to it.
  const bool moved = written && steps.Move(temporary, path);
  if (!moved) steps.Remove(temporary);
  steps.CloseFolder();
  return moved;
}

}  // namespace platform
