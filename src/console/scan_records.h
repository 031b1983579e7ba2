// What tidescan reports: one record per problem and a summary of the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace console {

struct ProblemRecord {
  std::string location;    // root name, "\", key path
  std::string value_name;  // empty for a key's default value
  std::string value_data;  // the data as the problem list shows it
  std::string reason;      // in the current language
  int reason_id = -1;      // the reason's entry in the reason table; -1 for none
  std::uint32_t reg_type = 0;
  std::string area;        // the code of the area whose scanner found it
  // With --repair: whether the value is gone now.
  std::optional<bool> repaired;

  bool operator==(const ProblemRecord&) const = default;
};

// The keys of one area that the scan could not open or read, by error.
struct UnreadKeys {
  std::string area;
  std::uint64_t access_denied = 0;
  std::uint64_t gone = 0;   // not found, or deleted while the scan read it
  std::uint64_t other = 0;  // any other error (a name too long to read, ...)
  // No key of the area could be opened at all: nothing of it was read.
  bool nothing_read = false;

  std::uint64_t total() const { return access_denied + gone + other; }
  bool operator==(const UnreadKeys&) const = default;
};

struct ScanSummary {
  std::uint64_t keys_visited = 0;
  std::uint64_t values_judged = 0;
  // Every scanned area, in scan order, with its number of problems.
  std::vector<std::pair<std::string, int>> problems_per_area;
  double seconds = 0;
  bool complete = true;  // false when Ctrl+C stopped the scan or the repair
  std::optional<std::string> undo_file;  // after a repair that deleted something
  // Every scanned area, in scan order, with the keys it could not read.
  std::vector<UnreadKeys> keys_not_read;
  // The rights the scan ran with: elevated, it read as tidemark does.
  bool elevated = false;
  bool system_account = false;
};

}  // namespace console
