// Starts helper programs (the registry editor) in the background and lets
// the caller ask later whether they have ended, and how.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The exit code of a process that is still running (Windows' STILL_ACTIVE).
inline constexpr std::uint32_t kStillActive = 259;

class RunningProcess {
 public:
  virtual ~RunningProcess() = default;
  // True once the process has exited.
  virtual bool HasEnded() = 0;
  // The code the process exited with; kStillActive while it runs, and when
  // the code cannot be read. Only a process that HasEnded() has its final
  // code: one may also end with 259 itself.
  virtual std::uint32_t ExitCode() = 0;
};

// How the started program's first window appears. Windows gives the
// starter's show state to the first window a program shows, whatever that
// window is: a program whose only window is a question must be started
// shown, or the question stays hidden and the program waits for ever.
enum class StartWindow { kHidden, kShown };

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts the program file `application` (full path, UTF-8) with
  // `command_line` (the whole line, the quoted program path first), its
  // first window as `window` says, without waiting for it. Null when it
  // cannot start.
  virtual std::unique_ptr<RunningProcess> Start(const std::string& application,
                                                const std::string& command_line,
                                                StartWindow window) = 0;
};

}  // namespace platform
