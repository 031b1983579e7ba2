#include <gtest/gtest.h>

#include <string>

#include "common/utf16.h"

namespace {

using namespace std::string_literals;

TEST(Utf16, ConvertsBothWays) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"plain ASCII", u"plain ASCII"},
      {"A\0B"s, u"A\0B"s},                             // NULs are text like any other
      {"Значение", u"Значение"},                        // two-byte sequences
      {"€ 中", u"€ 中"},                                 // three-byte sequences
      {"😀", u"\xD83D\xDE00"},                          // beyond the BMP: a surrogate pair
      {"\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf",
       u"\x7f\x80\x7ff\x800\xffff\xDBFF\xDFFF"},        // the edges of each length
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(common::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16, RefusesWhatIsNotUtf8) {
  for (const std::string& bytes : {"\x80"s, "a\xc3"s, "\xe2\x82"s, "\xc0\xaf"s, "\xe0\x80\xaf"s,
                                  "\xed\xa0\x80"s, "\xf4\x90\x80\x80"s, "\xf8\x88\x80\x80\x80"s,
                                  "\xc3\x28"s, "\xff"s}) {
    EXPECT_FALSE(common::Utf8ToUtf16(bytes).has_value()) << testing::PrintToString(bytes);
  }
}

TEST(Utf16, RefusesUnpairedSurrogates) {
  for (const std::u16string& units : {u"\xD800"s, u"a\xD800"s, u"\xD800" u"a"s, u"\xDC00"s,
                                     u"\xDC00\xD800"s}) {
    EXPECT_FALSE(common::Utf16ToUtf8(units).has_value());
  }
}

TEST(Utf16, LittleEndianBytes) {
  EXPECT_EQ(common::Utf16LeBytes(u"A\x0416\xD83D"), "A\0\x16\x04\x3d\xd8"s);
  EXPECT_EQ(common::Utf16FromLeBytes("A\0\x16\x04\x3d\xd8"s), u"A\x0416\xD83D");
  EXPECT_EQ(common::Utf16FromLeBytes("A\0B"s), u"A");  // an odd last byte is no unit
  EXPECT_EQ(common::Utf16FromLeBytes(""), u"");
}

// As Windows counts a name's length: a character beyond U+FFFF takes two units.
TEST(Utf16, LengthInUnits) {
  const std::u16string texts[] = {u""s, u"C:\\Temp"s, u"\x00E4\x00F6\x00FC\x20AC"s,
                                  u"a\xD83D\xDE00z"s, u"\xD800"s};
  for (const std::u16string& units : texts) {
    EXPECT_EQ(common::Utf16Length(common::Utf16ToWtf8(units)), units.size());
  }
}

// WTF-8 carries every UTF-16 text, unpaired surrogates too, and gives it
// back unchanged; for all other text it is UTF-8.
TEST(Wtf8, EveryUtf16TextComesBackUnchanged) {
  const struct {
    std::u16string utf16;
    std::string wtf8;
  } cases[] = {
      {u"A\xD800"s, "A\xed\xa0\x80"s},
      {u"\xDC00" u"b"s, "\xed\xb0\x80" "b"s},
      {u"\xDC00\xD800"s, "\xed\xb0\x80\xed\xa0\x80"s},  // the wrong order: two of them
      {u"A\xFFFD"s, "A\xef\xbf\xbd"s},                       // not the same as the first
      {u"\xD83D\xDE00"s, "\xf0\x9f\x98\x80"s},               // a pair is one code point
      {u"Значение\0x"s, "Значение\0x"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::Utf16ToWtf8(c.utf16), c.wtf8);
    EXPECT_EQ(common::Wtf8ToUtf16(c.wtf8), c.utf16);
  }
  for (const std::string& bytes : {"\x80"s, "a\xc3"s, "\xc0\xaf"s, "\xff"s}) {
    EXPECT_FALSE(common::Wtf8ToUtf16(bytes).has_value()) << testing::PrintToString(bytes);
  }
}

}  // namespace
