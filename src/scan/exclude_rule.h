// One exclusion rule: scans leave alone the locations whose text contains it
// (letter case ignored, as the registry ignores it).
#pragma once

#include <string>

namespace scan {

struct ExcludeRule {
  std::string text;  // the location text to look for
  // The must-begin column as shown and written: the option's word ("Yes",
  // "No") in the language the rule was made in.
  std::string must_begin_column;
  bool enabled = true;  // the row's check box
  // The option itself: the column read when the file was read (only the
  // current language's word is the option), or the dialog's check box.
  bool must_begin = false;
  bool operator==(const ExcludeRule&) const = default;
};

}  // namespace scan
