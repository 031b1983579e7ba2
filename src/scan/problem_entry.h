// One problem a scan found, typed: where the value is, what the scan read
// there and why it is listed. Its texts are made where they are shown or
// written (ProblemCellText), never stored with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scan/value_digest.h"

namespace scan {

struct ProblemEntry {
  std::uint32_t root = 0;      // the root key's handle value (platform::kCurrentUser, ...)
  std::string key_path;        // below the root, without a leading backslash
  std::string value_name;      // empty for a key's default value
  std::string value_data;      // the data as the scan read it, as text
  std::uint32_t reg_type = 0;  // the registry type's number
  int reason = 0;              // its entry in the reason table (KeptTexts::reason)
  // ValueDigest of the value as the scan read it: the repair deletes the
  // value only while it still holds that.
  std::uint64_t read_digest = kNothingRead;
  std::string area;  // the code of the scan area whose scanner found it

  // Rows are the same when they show the same cells; the digest and the
  // area are not shown.
  bool operator==(const ProblemEntry& other) const {
    return root == other.root && key_path == other.key_path &&
           value_name == other.value_name && value_data == other.value_data &&
           reg_type == other.reg_type && reason == other.reason;
  }
};

// The list's columns in order.
enum ProblemColumn : int {
  kLocationColumn,    // root name, "\", key path
  kValueNameColumn,
  kValueDataColumn,
  kReasonColumn,      // the reason's text in the current language
  kTypeColumn,        // the type's number in decimal
  kAttributesColumn,  // never filled
};
inline constexpr int kProblemColumnCount = 6;

// "HKEY_CURRENT_USER\Software\...": the root's name, a backslash and the path.
std::string ProblemLocation(std::uint32_t root, std::string_view key_path);

}  // namespace scan
