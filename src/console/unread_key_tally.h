// Counts, area by area, the keys a scan enters and those it could not
// read, by the kind of error: what a scan without the rights to read
// everything leaves out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/scan_records.h"

namespace console {

class UnreadKeyTally {
 public:
  // One key of `area` entered with `status`: kOk when it was opened.
  void Observe(const std::string& area, long status);
  // The counts of each of `areas`, in their order; zero for an area whose
  // scanner entered no key (its start keys are absent).
  std::vector<UnreadKeys> Of(const std::vector<std::string>& areas) const;

 private:
  struct Area {
    UnreadKeys unread;
    std::uint64_t opened = 0;
  };
  std::vector<Area> areas_;  // in the order the scan entered them
};

}  // namespace console
