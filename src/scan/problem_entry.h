// One row of the problem list.
#pragma once

#include <string>

namespace scan {

struct ProblemEntry {
  std::string location;    // root name, "\", key path
  std::string value_name;  // empty for a key's default value
  std::string value_data;  // the data as text
  std::string reason;      // one entry of the reason table
  std::string reg_type;    // registry type in decimal
  std::string attributes;  // never filled

  bool operator==(const ProblemEntry&) const = default;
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
