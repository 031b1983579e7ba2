#include "common/upper_case.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "common/utf16.h"

namespace common {

namespace {

// Code units first, first + step, ..., last are upper-cased by adding delta.
struct UpperCaseRun {
  char16_t first;
  char16_t last;
  int step;
  int delta;
};

// Sorted, not overlapping.
constexpr UpperCaseRun kRuns[] = {
#include "common/upper_case_table.inc"
};

}  // namespace

char16_t UpperCaseUnit(char16_t unit) {
  if (unit < 0x80) return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
  // The last run that begins at or before the unit.
  const auto after = std::upper_bound(std::begin(kRuns), std::end(kRuns), unit,
                                      [](char16_t u, const UpperCaseRun& run) { return u < run.first; });
  if (after == std::begin(kRuns)) return unit;
  const UpperCaseRun& run = *std::prev(after);
  if (unit > run.last || (unit - run.first) % run.step != 0) return unit;
  return static_cast<char16_t>(unit + run.delta);
}

std::string UpperCaseText(std::string_view text) {
  std::string upper;
  upper.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      upper.push_back(static_cast<char>(UpperCaseUnit(lead)));
      ++at;
      continue;
    }
    const std::size_t start = at;
    const std::optional<char32_t> point = utf_detail::NextCodePoint(text, &at, true);
    if (!point) {
      upper.push_back(text[at++]);  // not UTF-8: kept, byte by byte
    } else if (*point < 0x10000) {
      utf_detail::AppendCodePoint(UpperCaseUnit(static_cast<char16_t>(*point)), &upper);
    } else {
      upper.append(text.substr(start, at - start));
    }
  }
  return upper;
}

}  // namespace common
