// Starts helper programs through CreateProcessW.
#pragma once

#include <memory>
#include <string>

#include "platform/process_runner.h"

namespace platform {

// Start gives nullptr when the process cannot be started; otherwise the returned object owns its
// handle and answers HasEnded and ExitCode.
class Win32ProcessRunner : public ProcessRunner {
 public:
  std::unique_ptr<RunningProcess> Start(const std::string& application,
                                        const std::string& command_line,
                                        StartWindow window) override;
};

}  // namespace platform
