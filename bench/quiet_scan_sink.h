// The host of a scan without a window: the main window's message pump,
// the rows kept in memory. Lets the bench and the scan report drive the
// engine exactly as the window does.
#pragma once

#include <vector>

#include "scan/scan_sink.h"
#include "shell/message_pump.h"

namespace bench {

class QuietScanSink : public scan::ScanSink {
 public:
  const std::vector<scan::ProblemEntry>& problems() const { return problems_; }
  void Clear() { problems_ = {}; }  // the memory goes too

  void ScanStarts() override { Clear(); }
  void ProblemFound(const scan::ProblemEntry& entry, int) override { problems_.push_back(entry); }
  bool MayGoOn() override {
    pump_.PumpWhenDue();
    return true;
  }

 private:
  shell::MessagePump pump_;
  std::vector<scan::ProblemEntry> problems_;
};

}  // namespace bench
