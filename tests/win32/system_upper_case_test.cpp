// The upper-case table the exclusion rules are matched with, against the
// system's own: for every UTF-16 code unit of the Basic Multilingual Plane,
// the invariant upper case and the ordinal comparison without case must
// agree with it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/upper_case.h"

namespace {

wchar_t SystemUpperCase(wchar_t unit) {
  wchar_t upper = 0;
  EXPECT_EQ(LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &unit, 1, &upper, 1, nullptr,
                          nullptr, 0),
            1);
  return upper;
}

bool OrdinalEqualIgnoringCase(wchar_t a, wchar_t b) {
  return CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

TEST(SystemUpperCase, TheTableIsTheSystems) {
  std::wstring disagreements;
  for (unsigned value = 0; value <= 0xFFFF; ++value) {
    const auto unit = static_cast<wchar_t>(value);
    const auto ours = static_cast<wchar_t>(common::UpperCaseUnit(static_cast<char16_t>(value)));
    // Surrogates are units of their own: the system leaves them, as the table does.
    if (SystemUpperCase(unit) != ours || !OrdinalEqualIgnoringCase(unit, ours)) {
      disagreements += unit;
    }
  }
  EXPECT_EQ(disagreements.size(), 0u) << "first: U+" << std::hex
                                     << (disagreements.empty() ? 0 : int{disagreements[0]});
}

// Letters the table leaves apart the system compares as different too.
TEST(SystemUpperCase, LettersWithoutACommonCapitalStayApart) {
  const std::pair<wchar_t, wchar_t> apart[] = {
      {0x03C2, 0x03A3},  // final sigma, capital sigma
      {0x03C2, 0x03C3},  // final sigma, sigma
      {0x00DF, 0x1E9E},  // sharp s, capital sharp s
      {0x0131, L'I'},    // dotless i
      {0x0130, L'i'},    // dotted capital I
      {0x00B5, 0x039C},  // micro sign, capital mu
      {0xFF41, L'A'},    // full-width a, ASCII A
  };
  for (const auto& [a, b] : apart) {
    EXPECT_FALSE(OrdinalEqualIgnoringCase(a, b)) << std::hex << int{a} << " " << int{b};
    EXPECT_NE(common::UpperCaseUnit(a), common::UpperCaseUnit(b)) << std::hex << int{a};
  }
}

}  // namespace
