// Upper case as Windows compares names: the registry, and CompareStringOrdinal
// when it ignores case, upper-case each UTF-16 code unit through one simple
// table (no locale, no unit becoming two) and compare the units as numbers.
// Two texts are equal that way exactly when their UpperCaseText are equal.
#pragma once

#include <string>
#include <string_view>

namespace common {

// The unit's upper case in that table; the unit itself when it has none.
char16_t UpperCaseUnit(char16_t unit);
// UTF-8 (or WTF-8) text with every code unit upper-cased. Characters beyond
// the Basic Multilingual Plane and bytes that are not UTF-8 stay as they are.
std::string UpperCaseText(std::string_view text);

}  // namespace common
