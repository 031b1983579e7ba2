// A scan's host that only keeps the rows, in the order they were found.
#pragma once

#include <vector>

#include "scan/scan_sink.h"

namespace fakes {

class RowSink : public scan::ScanSink {
 public:
  std::vector<scan::ProblemEntry> problems;

  void ScanStarts() override { problems.clear(); }
  void ProblemFound(const scan::ProblemEntry& entry, int) override { problems.push_back(entry); }
};

}  // namespace fakes
