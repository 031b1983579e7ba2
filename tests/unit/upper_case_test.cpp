#include "common/upper_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each unit against the capital Windows compares it with; a unit with
// none is its own upper case.
TEST(UpperCase, UnitsAsTheSystemTableHasThem) {
  const struct {
    char16_t unit;
    char16_t upper;
    const char* what;
  } cases[] = {
      {u'a', u'A', "ASCII"},
      {u'Z', u'Z', "already a capital"},
      {u'7', u'7', "a digit"},
      {u'\\', u'\\', "the key separator"},
      {0x00E9, 0x00C9, "e acute"},
      {0x00FF, 0x0178, "y diaeresis, whose capital is outside Latin-1"},
      {0x044F, 0x042F, "Cyrillic ya"},
      {0x0451, 0x0401, "Cyrillic yo"},
      {0x03B1, 0x0391, "Greek alpha"},
      {0x03C3, 0x03A3, "Greek sigma"},
      {0x03C2, 0x03C2, "Greek final sigma: the capital sigma maps back to sigma"},
      {0x00B5, 0x00B5, "micro sign"},
      {0x0131, 0x0131, "dotless i"},
      {0x017F, 0x017F, "long s"},
      {0x00DF, 0x00DF, "sharp s: no capital of one character"},
      {0x01C6, 0x01C4, "dz with caron"},
      {0x01C5, 0x01C5, "its title-case form"},
      {0x1FB3, 0x1FBC, "alpha with ypogegrammeni"},
      {0x0250, 0x2C6F, "turned a, whose capital takes more UTF-8 bytes"},
      {0xFF41, 0xFF21, "full-width a"},
      {0x4E2D, 0x4E2D, "a CJK ideograph"},
      {0x05D0, 0x05D0, "Hebrew alef"},
      {0xD801, 0xD801, "a surrogate"},
      {0xFFFF, 0xFFFF, "the last unit"},
  };
  for (const auto& c : cases) EXPECT_EQ(common::UpperCaseUnit(c.unit), c.upper) << c.what;
}

// Upper case is a projection: a capital is its own upper case.
TEST(UpperCase, EveryCapitalIsItsOwnUpperCase) {
  int mapped = 0;
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    const char16_t upper = common::UpperCaseUnit(static_cast<char16_t>(unit));
    if (upper != unit) ++mapped;
    EXPECT_EQ(common::UpperCaseUnit(upper), upper) << std::hex << unit;
  }
  EXPECT_GT(mapped, 1000);  // the table is there: every script's small letters
}

TEST(UpperCase, TextsUnitByUnit) {
  const struct {
    std::string text;
    std::string upper;
  } cases[] = {
      {"software\\Vendor", "SOFTWARE\\VENDOR"},
      {"программа", "ПРОГРАММА"},
      {"σοφία ς", "ΣΟΦΊΑ ς"},
      {"\uFF53\uFF4F\uFF46\uFF54", "\uFF33\uFF2F\uFF26\uFF34"},
      {"Straße", "STRAßE"},
      {"\u0250", "\u2C6F"},
      {"中文\\app", "中文\\APP"},
      {"\U00010428x", "\U00010428X"},  // beyond the BMP: a surrogate pair, each unit its own
      {"a\xFF" "b\xC3", "A\xFF" "B\xC3"},  // bytes that are not UTF-8 stay
      {"a\xED\xA0\x81z", "A\xED\xA0\x81Z"},  // an unpaired surrogate (WTF-8) stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(common::UpperCaseText(c.text), c.upper) << c.text;
}

}  // namespace
