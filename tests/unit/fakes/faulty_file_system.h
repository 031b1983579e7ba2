// A memory file system that fails on command. It replaces files in the
// steps the Win32 file system takes (temporary file, write, flush, move into
// place), and fails a chosen step for the files whose path holds a chosen
// text; everything else is the MemoryFileSystem's.
#pragma once

#include <optional>
#include <string>

#include "common/strings.h"
#include "platform/file_replace.h"
#include "platform/memory_file_system.h"

namespace fakes {

class FaultyFileSystem : public platform::MemoryFileSystem {
 public:
  // The `nth` replace of a path holding `path_part` (any letter case), and
  // every one after it, fails at `step`.
  void FailReplace(std::string path_part, platform::ReplaceStep step, int nth = 1) {
    fault_ = Fault{std::move(path_part), step, nth};
  }
  // Replaces that met the fault.
  int failures() const { return failures_; }

  // ReplaceTextFile comes here too: the memory files keep text as it is.
  bool ReplaceFile(const std::string& path, const std::string& bytes) override {
    const bool chosen = fault_ &&
                        common::Contains(common::UpperAscii(path),
                                         common::UpperAscii(fault_->path_part)) &&
                        ++fault_->matched >= fault_->nth;
    Steps steps(*this, chosen ? std::optional(fault_->step) : std::nullopt);
    const bool replaced = platform::ReplaceFileInSteps(steps, path, bytes);
    if (chosen && !replaced) ++failures_;
    return replaced;
  }

 private:
  struct Fault {
    std::string path_part;
    platform::ReplaceStep step;
    int nth;
    int matched = 0;
  };

  // The steps over the memory files. A failing write has written half.
  class Steps : public platform::FileReplaceSteps {
   public:
    Steps(platform::MemoryFileSystem& files, std::optional<platform::ReplaceStep> failing)
        : files_(files), failing_(failing) {}
    bool Create(const std::string& temporary) override {
      if (failing_ == platform::ReplaceStep::kCreate) return false;
      temporary_ = temporary;
      return Put(temporary_, {});
    }
    bool Write(const std::string& bytes) override {
      if (failing_ == platform::ReplaceStep::kWrite) {
        Put(temporary_, bytes.substr(0, bytes.size() / 2));
        return false;
      }
      return Put(temporary_, bytes);
    }
    bool Flush() override { return failing_ != platform::ReplaceStep::kFlush; }
    void Close() override {}
    bool Move(const std::string& temporary, const std::string& path) override {
      std::string bytes;
      if (failing_ == platform::ReplaceStep::kMove || !files_.ReadFile(temporary, &bytes) ||
          !Put(path, bytes)) {
        return false;
      }
      return files_.DeleteFile(temporary);
    }
    void Remove(const std::string& temporary) override { files_.DeleteFile(temporary); }

   private:
    // The memory file system's own whole-file write.
    bool Put(const std::string& path, const std::string& bytes) {
      return files_.MemoryFileSystem::ReplaceFile(path, bytes);
    }

    platform::MemoryFileSystem& files_;
    std::optional<platform::ReplaceStep> failing_;
    std::string temporary_;
  };

  std::optional<Fault> fault_;
  int failures_ = 0;
};

}  // namespace fakes
