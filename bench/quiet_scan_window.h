// The window side of a scan without a window: the main window's message
// pump; the rows are kept
// in memory. Lets the bench and the scan report drive the engine exactly as
// the window does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "scan/headless_scan_window.h"
#include "shell/message_pump.h"

namespace bench {

class QuietScanWindow : public scan::HeadlessScanWindow {
 public:
  QuietScanWindow() = default;
  const std::vector<scan::ProblemEntry>& problems() const { return problems_; }

  void Yield() override { pump_.Yield(); }
  void ClearProblems() override { problems_ = {}; }  // the memory goes too
  void AppendProblem(const scan::ProblemEntry& entry) override { problems_.push_back(entry); }
  int ShowMessage(const std::string&, const std::string&, unsigned) override { return 1; }
  std::string ProgramFolder() override { return {}; }

 private:
  shell::MessagePump pump_;
  std::vector<scan::ProblemEntry> problems_;
};

}  // namespace bench
