// What a scan is asked to do: the areas, the CD-ROM/network preference and
// the exclusion rules, as one value. The host loads it once (tidemark at
// start, tidescan from its options) and keeps it as the user changes it;
// the engine reads it.
#pragma once

#include <vector>

#include "scan/exclude_rule.h"
#include "scan/scan_area.h"

namespace scan {

struct ScanSettings {
  std::vector<ScanArea> areas;  // in list order, checked as chosen
  // "Exclude references to CDROM and Network drives" (removable drives too).
  bool skip_cd_net = false;
  std::vector<ExcludeRule> exclusions;  // in list order
};

}  // namespace scan
