// Which locations the exclusion rules cover. A rule's text is found in a
// location the way the registry finds a name: without letter case, unit by
// unit through the system's upper-case table, in any script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scan/exclude_rule.h"

namespace scan {

class ExclusionMatch {
 public:
  // True when an enabled rule covers `location`: a must-begin rule when
  // the location begins with its text, any other rule when its text occurs
  // anywhere in the location.
  bool Covers(const std::vector<ExcludeRule>& rules, std::string_view location);

 private:
  struct UpperRule {
    std::string text;  // upper case
    bool must_begin;
  };
  // The match runs for every sub-key and every failing value: the rules
  // are upper-cased again only when they change.
  void Prepare(const std::vector<ExcludeRule>& rules);

  std::vector<ExcludeRule> rules_;  // what upper_rules_ was made from
  std::vector<UpperRule> upper_rules_;  // the enabled rules, in list order
};

}  // namespace scan
