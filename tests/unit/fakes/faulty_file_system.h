// A memory file system that fails on command. It replaces files in the
// steps the Win32 file system takes (folder, temporary file, write, flush,
// move into place), and fails a chosen step for the files whose path holds a
// chosen text; everything else is the MemoryFileSystem's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/strings.h"
#include "platform/file_replace.h"
#include "platform/memory_file_system.h"

namespace fakes {

class FaultyFileSystem : public platform::MemoryFileSystem {
 public:
  // The `nth` replace of a path holding `path_part` (any letter case), and
  // every one after it, fails at `step`. A failing write fails at the first
  // piece that would take the file past `written` bytes (0: the first
  // piece): a file written piece by piece fails half-way.
  void FailReplace(std::string path_part, platform::ReplaceStep step, int nth = 1,
                   std::size_t written = 0) {
    fault_ = Fault{std::move(path_part), step, nth, written};
  }
  // Replaces that met the fault.
  int failures() const { return failures_; }
  // The bytes the last replace that met a write fault wrote before it failed.
  std::size_t written_before_failure() const { return written_; }

  // ReplaceFileWith and ReplaceTextFile come here too: the memory files
  // keep text as it is.
  bool ReplaceFileFrom(const std::string& path, const platform::ByteSource& source) override {
    chosen_ = fault_ &&
              common::Contains(common::UpperAscii(path), common::UpperAscii(fault_->path_part)) &&
              ++fault_->matched >= fault_->nth;
    const bool replaced = MemoryFileSystem::ReplaceFileFrom(path, source);
    if (chosen_ && !replaced) ++failures_;
    chosen_ = false;
    return replaced;
  }

 protected:
  std::unique_ptr<platform::FileReplaceSteps> ReplaceSteps() override {
    auto steps = MemoryFileSystem::ReplaceSteps();
    if (!chosen_) return steps;
    written_ = 0;
    return std::make_unique<FailingSteps>(std::move(steps), fault_->step, fault_->written,
                                          &written_);
  }

 private:
  struct Fault {
    std::string path_part;
    platform::ReplaceStep step;
    int nth;
    std::size_t written;
    int matched = 0;
  };

  // The memory steps with one failing. A failing write has written half of
  // its piece.
  class FailingSteps : public platform::FileReplaceSteps {
   public:
    FailingSteps(std::unique_ptr<platform::FileReplaceSteps> steps, platform::ReplaceStep failing,
                 std::size_t written_before, std::size_t* written)
        : steps_(std::move(steps)),
          failing_(failing),
          written_before_(written_before),
          written_(written) {}
    bool OpenFolder(const std::string& folder) override {
      return failing_ != platform::ReplaceStep::kFolder && steps_->OpenFolder(folder);
    }
    bool Create(const std::string& temporary) override {
      return failing_ != platform::ReplaceStep::kCreate && steps_->Create(temporary);
    }
    bool Write(const std::string& bytes) override {
      const bool passes = written_before_ > 0 && *written_ + bytes.size() <= written_before_;
      if (failing_ != platform::ReplaceStep::kWrite || passes) {
        *written_ += bytes.size();
        return steps_->Write(bytes);
      }
      steps_->Write(bytes.substr(0, bytes.size() / 2));
      return false;
    }
    bool Flush() override { return failing_ != platform::ReplaceStep::kFlush && steps_->Flush(); }
    void Close() override { steps_->Close(); }
    bool Move(const std::string& temporary, const std::string& path) override {
      return failing_ != platform::ReplaceStep::kMove && steps_->Move(temporary, path);
    }
    void Remove(const std::string& temporary) override { steps_->Remove(temporary); }
    void CloseFolder() override { steps_->CloseFolder(); }

   private:
    std::unique_ptr<platform::FileReplaceSteps> steps_;
    platform::ReplaceStep failing_;
    std::size_t written_before_;
    std::size_t* written_;  // the file system's count for this replace
  };

  std::optional<Fault> fault_;
  bool chosen_ = false;  // the replace running meets the fault
  int failures_ = 0;
  std::size_t written_ = 0;
};

}  // namespace fakes
