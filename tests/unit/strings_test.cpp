/*
 * Checks the shared string helpers by example: space-only trimming, cutting at a NUL, ASCII
 * upper-casing, replacing, cutting before a marker, splitting, and case-blind equality, hashing
 * and ordering that must agree with each other.
 */
#include "common/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(Strings, TrimCutAndUpper) {
  EXPECT_EQ(common::Trim("  a b  "), "a b");
  EXPECT_EQ(common::Trim("   "), "");
  EXPECT_EQ(common::Trim("\ta\t"), "\ta\t");  // only spaces are trimmed
  // The length 5 keeps the embedded NUL inside the std::string, so CutAtNul has something to cut.
  EXPECT_EQ(common::CutAtNul(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(common::CutAtNul("abc"), "abc");
  EXPECT_EQ(common::UpperAscii("Software\\Classes"), "SOFTWARE\\CLASSES");
}

TEST(Strings, ReplaceBeforeSplit) {
  EXPECT_EQ(common::ReplaceAll("a\"b\"c", "\"", ""), "abc");
  // Replacement runs left to right over matches that do not overlap: the first "aa" becomes "b"
  // and the last "a" stays.
  EXPECT_EQ(common::ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(common::Before("x.exe /s", " /"), "x.exe");
  EXPECT_EQ(common::Before("x.exe", " /"), "x.exe");
  EXPECT_EQ(common::Split("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
  // Splitting an empty string yields one empty field, not an empty vector.
  EXPECT_EQ(common::Split("", ';'), (std::vector<std::string>{""}));
}

}  // namespace

// Registry names and Windows paths compare without the case of ASCII
// letters; other bytes (UTF-8 of other letters) compare as they are.
TEST(Strings, IgnoringAsciiCase) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Software\\Vendor", "SOFTWARE\\vendor", true},
      {"C:\\Temp\\ü.exe", "c:\\TEMP\\ü.EXE", true},
      {"C:\\Temp\\ü.exe", "C:\\Temp\\Ü.exe", false},
      {"abc", "abcd", false},
      {"", "", true},
      {"[", "{", false},  // no folding beyond the letters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    if (c.equal) {
      // Equal names must hash alike so that hashed containers find either spelling.
      EXPECT_EQ(common::HashIgnoringAsciiCase(c.a), common::HashIgnoringAsciiCase(c.b)) << c.a;
      EXPECT_FALSE(common::LessIgnoringAsciiCase(c.a, c.b)) << c.a;
      EXPECT_FALSE(common::LessIgnoringAsciiCase(c.b, c.a)) << c.a;
    } else {
      // For unequal names, exactly one of the two orders holds.
      EXPECT_NE(common::LessIgnoringAsciiCase(c.a, c.b), common::LessIgnoringAsciiCase(c.b, c.a))
          << c.a;
    }
  }
  // Case is folded before comparing; a plain byte compare would put "BANANA" first.
  EXPECT_TRUE(common::LessIgnoringAsciiCase("apple", "BANANA"));
}
