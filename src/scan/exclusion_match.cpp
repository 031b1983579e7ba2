/*
 * Decides whether exclusion rules cover a location. Covers keeps upper-cased copies of the enabled
 * rules and rebuilds them through Prepare only when the list it is given differs from the last
 * one.
 */
#include "scan/exclusion_match.h"

#include "common/strings.h"
#include "common/upper_case.h"

namespace scan {

bool ExclusionMatch::Covers(const std::vector<ExcludeRule>& rules, std::string_view location) {
  if (rules != rules_) Prepare(rules);
  // When no rule is enabled, the location is not upper-cased.
  if (upper_rules_.empty()) return false;
  const std::string upper = common::UpperCaseText(location);
  for (const UpperRule& rule : upper_rules_) {
    if (rule.must_begin ? upper.starts_with(rule.text) : common::Contains(upper, rule.text)) {
      return true;
    }
  }
  return false;
}

void ExclusionMatch::Prepare(const std::vector<ExcludeRule>& rules) {
  rules_ = rules;
  upper_rules_.clear();
  for (const ExcludeRule& rule : rules) {
    if (rule.enabled) upper_rules_.push_back({common::UpperCaseText(rule.text), rule.must_begin});
  }
}

}  // namespace scan
