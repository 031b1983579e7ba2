// The window side of a scan without a window: the main window's message
// pump and the checked areas; the rows are kept
// in memory. Lets the bench and the scan report drive the engine exactly as
// the window does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "scan/scan_area.h"
#include "scan/headless_scan_window.h"
#include "shell/message_pump.h"

namespace bench {

class QuietScanWindow : public scan::HeadlessScanWindow {
 public:
  QuietScanWindow() = default;
  const std::vector<scan::ProblemEntry>& problems() const { return problems_; }
  // What a scan started by OnScanPressed scans (none by default).
  void SetScanAreas(std::vector<scan::ScanArea> areas) { areas_ = std::move(areas); }

  void Yield() override { pump_.Yield(); }
  void ClearProblems() override { problems_ = {}; }  // the memory goes too
  void AppendProblem(const scan::ProblemEntry& entry) override { problems_.push_back(entry); }
  int ShowMessage(const std::string&, const std::string&, unsigned) override { return 1; }
  bool SkipCdLan() override { return false; }
  std::vector<scan::ScanArea> ScanAreas() override { return areas_; }
  const std::vector<scan::ExcludeRule>& ExcludeRules() override { return rules_; }
  std::string ProgramFolder() override { return {}; }

 private:
  shell::MessagePump pump_;
  std::vector<scan::ScanArea> areas_;
  std::vector<scan::ExcludeRule> rules_;
  std::vector<scan::ProblemEntry> problems_;
};

}  // namespace bench
