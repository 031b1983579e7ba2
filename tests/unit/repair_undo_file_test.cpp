/*
 * Checks the writer that saves registry values as a regedit-style .reg file for undo: its exact
 * bytes, how hex data wraps, how values are grouped by key, and which values it agrees to write.
 * Values go through repair::RegFileBytes. The result is checked byte for byte against text built
 * with File, line by line after Lines decodes it, or by reading it back with fakes::ReadRegFile
 * and comparing the SavedValue list. CanSaveInRegFile decides which values are written; refused
 * ones are left out while the rest still round-trip. The last test shows that the reader itself
 * refuses malformed files, since every round trip relies on it.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf16.h"
#include "fakes/reg_file_reader.h"
#include "platform/registry.h"
#include "repair/undo_file.h"

namespace {

using namespace std::string_literals;
using platform::kClassesRoot;
using platform::kCurrentUser;
using platform::kLocalMachine;
using platform::kRegBinary;
using platform::kRegDword;
using platform::kRegExpandSz;
using platform::kRegMultiSz;
using platform::kRegNone;
using platform::kRegSz;
using repair::SavedValue;

// Windows registry type numbers that have no platform constant here; the writer shows them as
// hex(5), hex(6) and hex(b).
constexpr std::uint32_t kRegDwordBigEndian = 5;
constexpr std::uint32_t kRegLink = 6;
constexpr std::uint32_t kRegQword = 11;
constexpr char kKey[] = "Software\\SuiteTest\\Undo";

// Gives the UTF-16 LE bytes of the text with no terminator. value() throws if the UTF-8 cannot be
// converted, which fails the test.
std::string Units(std::string_view utf8) {
  return common::Utf16LeBytes(common::Utf8ToUtf16(utf8).value());
}
// A string as the registry stores it: UTF-16 LE with its terminator.
std::string Sz(std::string_view utf8) { return Units(utf8) + "\0\0"s; }
// A whole .reg file: the BOM, then `text` in UTF-16 LE.
std::string File(std::string_view text) { return "\xFF\xFE" + Units(text); }

// Builds a value under the test key of HKEY_CURRENT_USER, so only the name, type and data vary.
SavedValue Value(const std::string& name, std::uint32_t type, const std::string& data) {
  return {kCurrentUser, kKey, name, type, data};
}

// The file's lines in UTF-8, without the BOM and the CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
  // substr(2) drops the BOM, and WTF-8 keeps unpaired surrogates visible. Only text followed by CR
  // LF becomes a line, so a final piece without one is dropped: "a\r\nb" yields just "a".
  const std::string text = common::Utf16ToWtf8(common::Utf16FromLeBytes(bytes.substr(2)));
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Produces bytes that differ from their positions, so a shifted or lost byte changes the result:
// positions 0, 1 and 2 hold 03, 0a and 11. Only the low eight bits of i * 7 + 3 are kept.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

// Pins the exact output: a header, a blank line, the bracketed key, one line per value and a
// closing blank line, in UTF-16 LE after an FF FE BOM with CR LF line ends. Names and plain
// strings escape '"' and '\' with a backslash, and the empty name becomes @. A four-byte DWORD
// prints as eight hex digits read from its little-endian bytes, so 2a 01 00 00 gives 0000012a.
// REG_EXPAND_SZ is written as hex(2) even when its text is plain.
TEST(UndoFile, WritesTheBytesRegeditWrites) {
  const std::vector<SavedValue> values = {
      {kCurrentUser, "Software\\Vendor", "Path", kRegSz, Sz("C:\\Tools \"x\"")},
      {kCurrentUser, "Software\\Vendor", "", kRegSz, Sz("default")},
      {kCurrentUser, "Software\\Vendor", "Count", kRegDword, "\x2a\x01\x00\x00"s},
      {kCurrentUser, "Software\\Vendor", "Home", kRegExpandSz, Sz("%A%")},
      {kCurrentUser, "Software\\Vendor", "say \"hi\" \\ =", kRegBinary, "\x01\xff"s},
  };
  const std::string bytes = repair::RegFileBytes(values);
  EXPECT_EQ(bytes.substr(0, 6), "\xFF\xFEW\0i\0"s);  // BOM, then little-endian units
  EXPECT_EQ(bytes, File("Windows Registry Editor Version 5.00\r\n"
                        "\r\n"
                        R"([HKEY_CURRENT_USER\Software\Vendor])" "\r\n"
                        R"("Path"="C:\\Tools \"x\"")" "\r\n"
                        R"(@="default")" "\r\n"
                        R"("Count"=dword:0000012a)" "\r\n"
                        R"("Home"=hex(2):25,00,41,00,25,00,00,00)" "\r\n"
                        R"("say \"hi\" \\ ="=hex:01,ff)" "\r\n"
                        "\r\n"));
  // With no values there is no key line, only the header and its blank line.
  EXPECT_EQ(repair::RegFileBytes({}), File("Windows Registry Editor Version 5.00\r\n\r\n"));
}

// The 64 bytes split as 23 + 25 + 16. The first line follows the "v"=hex: prefix, each continued
// line ends with ",\", and the next one starts with two spaces.
TEST(UndoFile, WrapsLongDataAsRegeditDoes) {
  std::string bytes(64, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
  EXPECT_EQ(repair::RegFileBytes({Value("v", kRegBinary, bytes)}),
            File("Windows Registry Editor Version 5.00\r\n"
                 "\r\n"
                 R"([HKEY_CURRENT_USER\Software\SuiteTest\Undo])" "\r\n"
                 R"("v"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\)" "\r\n"
                 R"(  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,\)" "\r\n"
                 R"(  30,31,32,33,34,35,36,37,38,39,3a,3b,3c,3d,3e,3f)" "\r\n"
                 "\r\n"));
}

// Every type and name form, each written in the form regedit writes it, and
// read back to the same bytes.
TEST(UndoFile, EveryTypeAndNameRoundTrips) {
  const std::string long_name(1000, 'n');
  const struct {
    const char* what;
    SavedValue value;
    std::string line_start;  // of the value's line in UTF-8
  } cases[] = {
      {"clean string", Value("Path", kRegSz, Sz(R"(C:\a "b")")), R"("Path"="C:\\a \"b\"")"},
      {"empty clean string", Value("e", kRegSz, Sz("")), R"("e"="")"},
      {"string of other scripts", Value("s", kRegSz, Sz("Привет 😀")), R"("s"="Привет 😀")"},
      {"string without any byte", Value("s", kRegSz, ""), R"("s"=hex(1):)"},
      {"string with embedded NULs", Value("s", kRegSz, Sz("A\0B"s)),
       R"("s"=hex(1):41,00,00,00,42,00,00,00)"},
      {"string with two terminators", Value("s", kRegSz, Sz("A\0"s)),
       R"("s"=hex(1):41,00,00,00,00,00)"},
      {"string with CR LF", Value("s", kRegSz, Sz("a\r\nb")), R"("s"=hex(1):61,00,0d,00,0a,00)"},
      {"string with a tab", Value("s", kRegSz, Sz("a\tb")), R"("s"=hex(1):61,00,09,00)"},
      {"string with an unpaired surrogate", Value("s", kRegSz, "\x00\xd8\x00\x00"s),
       R"("s"=hex(1):00,d8,00,00)"},
      {"expandable string", Value("x", kRegExpandSz, Sz("%SystemRoot%")), R"("x"=hex(2):25,00,53,00)"},
      {"multi-string", Value("m", kRegMultiSz, Sz("a\0b\0"s)),
       R"("m"=hex(7):61,00,00,00,62,00,00,00,00,00)"},
      {"binary", Value("b", kRegBinary, "\x00\x7f\x80\xff"s), R"("b"=hex:00,7f,80,ff)"},
      {"binary of an odd count", Value("b", kRegBinary, "\x01\x02\x03"s), R"("b"=hex:01,02,03)"},
      {"64 KB binary", Value("big", kRegBinary, Pattern(65536)), R"("big"=hex:03,0a,11,)"},
      {"dword", Value("d", kRegDword, "\x78\x56\x34\x12"s), R"("d"=dword:12345678)"},
      {"dword of 3 bytes", Value("d", kRegDword, "\x01\x02\x03"s), R"("d"=hex(4):01,02,03)"},
      {"dword without any byte", Value("d", kRegDword, ""), R"("d"=hex(4):)"},
      {"big-endian dword", Value("d", kRegDwordBigEndian, "\x12\x34\x56\x78"s), R"("d"=hex(5):12,34,56,78)"},
      {"qword", Value("q", kRegQword, "\x01\x02\x03\x04\x05\x06\x07\x08"s),
       R"("q"=hex(b):01,02,03,04,05,06,07,08)"},
      {"none", Value("n", kRegNone, "\x01"s), R"("n"=hex(0):01)"},
      {"none without any byte", Value("n", kRegNone, ""), R"("n"=hex(0):)"},
      {"link", Value("l", kRegLink, Units("\\Registry\\Machine")), R"("l"=hex(6):5c,00,52,00)"},
      {"type beyond the known ones", Value("t", 0xFFFF0000u, "\x05"s), R"("t"=hex(ffff0000):05)"},
      {"highest type number", Value("t", 0xFFFFFFFFu, ""), R"("t"=hex(ffffffff):)"},
      {"empty default value", Value("", kRegSz, Sz("")), R"(@="")"},
      {"binary default value", Value("", kRegBinary, "\x01"s), R"(@=hex:01)"},
      {"name of 1,000 characters", Value(long_name, kRegSz, Sz("x")), "\"" + long_name + "\"=\"x\""},
      {"name with quote and backslash", Value(R"(a"b\c)", kRegSz, Sz("x")), R"("a\"b\\c"="x")"},
      {"name with = and spaces", Value(" a = b ", kRegSz, Sz("x")), R"(" a = b "="x")"},
      {"name in Cyrillic", Value("Значение", kRegSz, Sz("x")), R"("Значение"="x")"},
      {"name that is an at sign", Value("@", kRegSz, Sz("x")), R"("@"="x")"},
      {"name with a tab", Value("a\tb", kRegSz, Sz("x")), "\"a\tb\"=\"x\""},
      // WTF-8 inside: a name holding an unpaired surrogate keeps it.
      {"name with an unpaired surrogate", Value("A\xed\xa0\x80", kRegSz, Sz("x")),
       "\"A\xed\xa0\x80\"=\"x\""},
  };
  std::vector<SavedValue> all;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // ASSERT stops at the first refused value, because the checks below assume it was written.
    ASSERT_TRUE(repair::CanSaveInRegFile(c.value));
    const std::string bytes = repair::RegFileBytes({c.value});
    // The reader must give back the identical value, bytes included.
    EXPECT_EQ(fakes::ReadRegFile(bytes), std::vector<SavedValue>{c.value});
    const std::vector<std::string> lines = Lines(bytes);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_TRUE(lines[3].starts_with(c.line_start)) << lines[3].substr(0, 100);
    all.push_back(c.value);
  }
  // Every case shares one key, so together they must form one group and read back in the order
  // given.
  EXPECT_EQ(fakes::ReadRegFile(repair::RegFileBytes(all)), all);
}

// Values are grouped by root and path, with groups in the order each pair first appears and values
// keeping their order within a group. HKCU\Software\A collects values 0 and 2, and HKLM\Software\A
// collects values 1 and 4. The same path under another root is a separate key, and an empty path
// names the root itself.
TEST(UndoFile, GroupsValuesByKeyInTheOrderKeysFirstAppear) {
  const std::vector<SavedValue> values = {
      {kCurrentUser, "Software\\A", "one", kRegSz, Sz("1")},
      {kLocalMachine, "Software\\A", "two", kRegDword, "\x02\0\0\0"s},
      {kCurrentUser, "Software\\A", "three", kRegSz, Sz("3")},
      {kClassesRoot, "", "four", kRegBinary, "\x04"s},  // the root itself
      {kLocalMachine, "Software\\A", "five", kRegNone, ""},
      {kCurrentUser, "Software\\A\\Inner", "", kRegSz, Sz("6")},
      {platform::kUsers, "S-1\\Software", "seven", kRegSz, Sz("7")},
      {platform::kCurrentConfig, "System", "eight", kRegSz, Sz("8")},
      {platform::kDynData, "Config", "nine", kRegSz, Sz("9")},
  };
  const std::string bytes = repair::RegFileBytes(values);
  EXPECT_EQ(fakes::ReadRegFile(bytes),
            (std::vector<SavedValue>{values[0], values[2], values[1], values[4], values[3],
                                     values[5], values[6], values[7], values[8]}));
  std::vector<std::string> key_lines;
  // Keeps only the bracketed key lines, one per group, in file order.
  for (const std::string& line : Lines(bytes)) {
    if (line.starts_with("[")) key_lines.push_back(line);
  }
  EXPECT_EQ(key_lines, (std::vector<std::string>{
                           R"([HKEY_CURRENT_USER\Software\A])",
                           R"([HKEY_LOCAL_MACHINE\Software\A])",
                           R"([HKEY_CLASSES_ROOT])",
                           R"([HKEY_CURRENT_USER\Software\A\Inner])",
                           R"([HKEY_USERS\S-1\Software])",
                           R"([HKEY_CURRENT_CONFIG\System])",
                           R"([HKEY_DYN_DATA\Config])",
                       }));
}

// How many bytes each line of the first value's hex data holds, checking
// the line ends and indents between them.
std::vector<std::size_t> BytesPerLine(const std::vector<std::string>& lines) {
  std::vector<std::size_t> counts;
  std::string data = lines[3].substr(lines[3].find(':', lines[3].rfind("\"=") + 2) + 1);
  for (std::size_t at = 4;; ++at) {
    counts.push_back((data.size() + 1) / 3);
    if (!data.ends_with(",\\")) return counts;
    EXPECT_TRUE(lines[at].starts_with("  ")) << lines[at];
    data = lines[at].substr(2);
  }
}

// The expected counts fit an 80-column line that includes the trailing backslash. "v"=hex: takes 8
// columns, 23 bytes bring it to 77 and the backslash to 78, while a 24th byte would reach 81. The
// Cyrillic name's prefix takes 15 columns, so 21 bytes reach 79. Continued lines hold 25 bytes (2
// + 75 + 1 = 78). A name already past the width still gets one byte on its first line.
TEST(UndoFile, HexLinesKeepWithinRegeditsWidth) {
  const std::string long_name(1000, 'n');
  const struct {
    std::string name;
    std::uint32_t type;
    std::size_t size;
    std::vector<std::size_t> bytes_per_line;
  } cases[] = {
      {"v", kRegBinary, 23, {23}},
      {"v", kRegBinary, 24, {23, 1}},
      {"v", kRegBinary, 73, {23, 25, 25}},
      {"v", kRegBinary, 74, {23, 25, 25, 1}},
      {"v", 0xFFFF0000u, 30, {20, 10}},     // a longer "hex(ffff0000):" leaves less room
      {"Значение", kRegBinary, 30, {21, 9}},  // columns count characters, not bytes
      {long_name, kRegBinary, 30, {1, 25, 4}},  // past the width already: one byte
  };
  for (const auto& c : cases) {
    // Only ten characters of the name go into the trace, so the 1,000-character case stays
    // readable.
    SCOPED_TRACE(c.name.substr(0, 10) + " " + std::to_string(c.size));
    const std::string bytes = repair::RegFileBytes({Value(c.name, c.type, Pattern(c.size))});
    EXPECT_EQ(BytesPerLine(Lines(bytes)), c.bytes_per_line);
  }
  // The lines of 64 KB: full continuation lines of 25 bytes, none beyond 80
  // columns (the width regedit keeps to).
  const std::vector<std::string> lines =
      Lines(repair::RegFileBytes({Value("big", kRegBinary, Pattern(65536))}));
  const std::vector<std::size_t> counts = BytesPerLine(lines);
  EXPECT_EQ(counts.front(), 23u);
  // One 23-byte line, then the remaining 65,513 bytes in lines of 25, rounded up: (65513 + 24) /
  // 25 = 2621, so 2622 lines in all.
  EXPECT_EQ(counts.size(), 1 + (65536 - 23 + 24) / 25);
  // The last line is skipped because it holds the remainder, here 13 bytes.
  for (std::size_t i = 1; i + 1 < counts.size(); ++i) ASSERT_EQ(counts[i], 25u) << i;
  // Checks every line, header and key lines included. The name and data are ASCII here, so bytes
  // equal columns.
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

// In these cases a string type (REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ) is accepted only when it is
// empty or has an even length ending in a two-byte NUL. Binary, none and link data are accepted as
// they are. Refused values include names with CR, LF or NUL, names or keys that are not UTF-8, and
// keys with LF, an empty step or a leading or trailing backslash. Roots outside the known ones,
// HKEY_PERFORMANCE_DATA among them, are refused too. An empty path, which names the root itself,
// is accepted.
TEST(UndoFile, TellsWhichValuesImportBackExactly) {
  const struct {
    const char* what;
    SavedValue value;
    bool saved;
  } cases[] = {
      {"clean string", Value("n", kRegSz, Sz("x")), true},
      {"string without any byte", Value("n", kRegSz, ""), true},
      {"string without terminator", Value("n", kRegSz, Units("ab")), false},
      {"string of an odd count", Value("n", kRegSz, Sz("a") + "\x00"s), false},
      {"string of one byte", Value("n", kRegSz, "\x41"s), false},
      {"string ending in half a NUL", Value("n", kRegSz, "\x41\x00\x00"s), false},
      {"expandable string without terminator", Value("n", kRegExpandSz, Units("%A%")), false},
      {"multi-string without terminator", Value("n", kRegMultiSz, Units("a")), false},
      {"binary of an odd count", Value("n", kRegBinary, "\x41"s), true},
      {"none of an odd count", Value("n", kRegNone, "\x41"s), true},
      {"link without terminator", Value("n", kRegLink, Units("a")), true},
      {"name with CR", Value("a\rb", kRegSz, Sz("x")), false},
      {"name with LF", Value("a\nb", kRegSz, Sz("x")), false},
      {"name with NUL", Value("a\0b"s, kRegSz, Sz("x")), false},
      {"name not UTF-8", Value("a\xff", kRegSz, Sz("x")), false},
      {"key with LF", {kCurrentUser, "Software\nX", "n", kRegSz, Sz("x")}, false},
      {"key not UTF-8", {kCurrentUser, "Software\\\xc3", "n", kRegSz, Sz("x")}, false},
      {"key with an empty step", {kCurrentUser, "Software\\\\X", "n", kRegSz, Sz("x")}, false},
      {"key with a leading backslash", {kCurrentUser, "\\Software", "n", kRegSz, Sz("x")}, false},
      {"key with a trailing backslash", {kCurrentUser, "Software\\", "n", kRegSz, Sz("x")}, false},
      {"the root itself", {kCurrentUser, "", "n", kRegSz, Sz("x")}, true},
      {"performance data", {platform::kPerformanceData, "X", "n", kRegSz, Sz("x")}, false},
      {"no root", {0, "X", "n", kRegSz, Sz("x")}, false},
      {"past the roots", {0x80000007u, "X", "n", kRegSz, Sz("x")}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(repair::CanSaveInRegFile(c.value), c.saved) << c.what;
    // Left out of the file rather than written so that regedit would change it.
    const SavedValue kept = Value("kept", kRegDword, "\x01\0\0\0"s);
    const std::vector<SavedValue> expected =
        c.saved ? std::vector<SavedValue>{c.value, kept} : std::vector<SavedValue>{kept};
    EXPECT_EQ(fakes::ReadRegFile(repair::RegFileBytes({c.value, kept})), expected) << c.what;
  }
}

// The reader's checks are what the round trips rest on: it must refuse what
// regedit would read differently or not at all.
TEST(UndoFileReader, RefusesWhatTheWriterNeverWrites) {
  // Each case breaks one rule of the writer's format: the BOM, CR LF line ends, the blank lines
  // after the header and after the values, a known root, escapes, eight-digit dwords, lower-case
  // hex, hex(N) without leading zeros, indented continuations, or no trailing comma.
  const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
  const std::string key = "[HKEY_CURRENT_USER\\K]\r\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no BOM", Units(header + key + "@=\"x\"\r\n\r\n")},
      {"LF line ends",
       File("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n@=\"x\"\n\n")},
      {"no blank line after the header",
       File("Windows Registry Editor Version 5.00\r\n" + key + "@=\"x\"\r\n\r\n")},
      {"no blank line after the values", File(header + key + "@=\"x\"\r\n")},
      {"unknown root", File(header + "[HKEY_NOWHERE\\K]\r\n@=\"x\"\r\n\r\n")},
      {"escape regedit reads otherwise", File(header + key + R"("a\n"="x")" "\r\n\r\n")},
      {"short dword", File(header + key + "@=dword:1\r\n\r\n")},
      {"upper-case hex", File(header + key + "@=hex:0A\r\n\r\n")},
      {"hex(N) with a leading zero", File(header + key + "@=hex(02):00,00\r\n\r\n")},
      {"continuation without indent", File(header + key + "@=hex:01,\\\r\n02\r\n\r\n")},
      {"trailing comma", File(header + key + "@=hex:01,\r\n\r\n")},
  };
  for (const auto& c : cases) {
    // ReadRegFile reports problems as gtest failures; they are collected here instead of failing
    // this test.
    testing::TestPartResultArray failures;
    {
      // The reporter lives only inside this block, so the EXPECT below reports normally. Inside
      // the block, that check's own failure would be captured as well.
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      fakes::ReadRegFile(c.bytes);
    }
    // Expects exactly one failure per file, since each case plants a single fault.
    EXPECT_EQ(failures.size(), 1) << c.what;
  }
}

}  // namespace
