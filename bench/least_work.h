// The least work any scan must do on the keys it covers, and any repair on
// the values it deletes: what the bench measures the real ones against.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "bench/bench_tree.h"

namespace bench {

struct WalkCounts {
  long keys = 0;
  long values = 0;
  long drive_paths = 0;  // values whose data holds a drive path a scan judges
};

// Opens `path` below `root` and every key under it but class
// registrations (which the general scan leaves to the class scanners),
// reads each key's counts, enumerates every value with its data and every
// sub-key, and asks once whether the file exists for each string value
// that holds a drive path on a drive a scan judges (A: to P:). `buffer`
// holds the data.
void LeastScan(HKEY root, const std::wstring& path, WalkCounts& counts, std::vector<BYTE>& buffer);

// Opens the key of each broken value of the tree, deletes the value and
// closes the key; returns how many were deleted.
long LeastRepair(const TreeShape& shape);

}  // namespace bench
