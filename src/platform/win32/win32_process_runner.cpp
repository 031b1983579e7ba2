#include "platform/win32/win32_process_runner.h"

#include <windows.h>

#include <utility>

#include "platform/win32/handle_owners.h"
#include "platform/win32/process_starter.h"

namespace platform {

static_assert(kStillActive == STILL_ACTIVE);

namespace {

// Owns the process handle, so the questions can be asked at any later time.
class Win32RunningProcess : public RunningProcess {
 public:
  explicit Win32RunningProcess(UniqueHandle process) : process_(std::move(process)) {}

  // A failed wait counts as ended: nobody should wait forever on a process
  // that can no longer be watched.
  bool HasEnded() override { return WaitForSingleObject(process_.get(), 0) != WAIT_TIMEOUT; }

  // A code that cannot be read stays STILL_ACTIVE, which no caller takes
  // for success.
  std::uint32_t ExitCode() override {
    DWORD code = STILL_ACTIVE;
    if (!GetExitCodeProcess(process_.get(), &code)) return STILL_ACTIVE;
    return code;
  }

 private:
  UniqueHandle process_;
};

}  // namespace

std::unique_ptr<RunningProcess> Win32ProcessRunner::Start(const std::string& application,
                                                          const std::string& command_line,
                                                          StartWindow window) {
  const WORD show = window == StartWindow::kShown ? SW_SHOWNORMAL : SW_HIDE;
  UniqueHandle process = StartProcess(application, command_line, show);
  if (!process) return nullptr;
  return std::make_unique<Win32RunningProcess>(std::move(process));
}

}  // namespace platform
