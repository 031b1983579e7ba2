#include "scan/exclusion_match.h"

#include "common/strings.h"
#include "common/upper_case.h"

namespace scan {

bool ExclusionMatch::Covers(const std::vector<ExcludeRule>& rules,
                            const std::string& must_begin_text, std::string_view location) {
  if (rules != rules_ || must_begin_text != must_begin_text_) Prepare(rules, must_begin_text);
  if (upper_rules_.empty()) return false;
  const std::string upper = common::UpperCaseText(location);
  for (const UpperRule& rule : upper_rules_) {
    if (rule.must_begin ? upper.starts_with(rule.text) : common::Contains(upper, rule.text)) {
      return true;
    }
  }
  return false;
}

void ExclusionMatch::Prepare(const std::vector<ExcludeRule>& rules,
                             const std::string& must_begin_text) {
  rules_ = rules;
  must_begin_text_ = must_begin_text;
  upper_rules_.clear();
  for (const ExcludeRule& rule : rules) {
    // A column written in another language reads as the option being off.
    if (rule.enabled) {
      upper_rules_.push_back({common::UpperCaseText(rule.text), rule.must_begin == must_begin_text});
    }
  }
}

}  // namespace scan
