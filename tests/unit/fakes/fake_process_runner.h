// A process runner that starts nothing: it records what it was asked to
// start and hands out processes whose end, and exit code, the test decides.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/process_runner.h"

namespace fakes {

class FakeRunningProcess : public platform::RunningProcess {
 public:
  explicit FakeRunningProcess(std::shared_ptr<bool> ended,
                              std::shared_ptr<std::uint32_t> exit_code =
                                  std::make_shared<std::uint32_t>(0))
      : ended_(std::move(ended)), exit_code_(std::move(exit_code)) {}
  bool HasEnded() override { return *ended_; }
  // `exit_code` once ended, STILL_ACTIVE before, as Windows answers.
  std::uint32_t ExitCode() override { return *ended_ ? *exit_code_ : platform::kStillActive; }

 private:
  std::shared_ptr<bool> ended_;
  std::shared_ptr<std::uint32_t> exit_code_;
};

class FakeProcessRunner : public platform::ProcessRunner {
 public:
  struct Start {
    std::string application;
    std::string command_line;
    platform::StartWindow window;
  };

  std::vector<Start> starts;
  bool fail = false;  // every start fails (null) while set
  // Whether the processes started so far have ended, and with which code;
  // all share them.
  std::shared_ptr<bool> ended = std::make_shared<bool>(false);
  std::shared_ptr<std::uint32_t> exit_code = std::make_shared<std::uint32_t>(0);

  std::unique_ptr<platform::RunningProcess> Start(const std::string& application,
                                                 const std::string& command_line,
                                                 platform::StartWindow window) override {
    starts.push_back({application, command_line, window});
    if (fail) return nullptr;
    return std::make_unique<FakeRunningProcess>(ended, exit_code);
  }
};

}  // namespace fakes
