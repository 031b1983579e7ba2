// One row of the problem list.
#pragma once

#include <cstdint>
#include <string>

#include "scan/value_digest.h"

namespace scan {

struct ProblemEntry {
  std::string location;    // root name, "\", key path
  std::string value_name;  // empty for a key's default value
  std::string value_data;  // the data as text
  std::string reason;      // one entry of the reason table
  std::string reg_type;    // registry type in decimal
  std::string attributes;  // never filled
  // ValueDigest of the value as the scan read it: the repair deletes the
  // value only while it still holds that.
  std::uint64_t read_digest = kNothingRead;

  // Rows are the same when they show the same cells; the digest is not shown.
  bool operator==(const ProblemEntry& other) const {
    return location == other.location && value_name == other.value_name &&
           value_data == other.value_data && reason == other.reason &&
           reg_type == other.reg_type && attributes == other.attributes;
  }
};

// The list's columns in order: the text of column 0 .. 5 of a row.
inline constexpr int kProblemColumnCount = 6;
inline const std::string& ProblemCell(const ProblemEntry& row, int column) {
  const std::string* cells[kProblemColumnCount] = {&row.location, &row.value_name,
                                                   &row.value_data, &row.reason,
                                                   &row.reg_type, &row.attributes};
  return *cells[column];
}

}  // namespace scan
