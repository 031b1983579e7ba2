/*
 * Tests of RegistryReader over an in-memory registry. They cover how each value type becomes text,
 * the digest of what was read, trimmed value and subkey names, and the empty results of failed
 * reads. They also cover which access rights let keys open, the observer of entered keys, and the
 * root key for an empty path. The fixture's TearDown fails any test that leaves a registry handle
 * open, so every key is closed or released before a test ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/memory_registry.h"
#include "scan/registry_reader.h"

namespace {

using namespace std::string_literals;
using platform::MemoryRegistry;

constexpr const char* kKey = "Software\\SuiteTest";

class RegistryReaderTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(registry.OpenHandleCount(), 0u); }

  // The values of kKey as EnumValueText gives them, in order.
  std::vector<scan::ValueText> EnumerateAll() {
    // Opens kKey through the reader, then enumerates indexes from zero up to the value count it
    // reports. The OwnedKey releases the handle when the function returns.
    std::vector<scan::ValueText> values;
    platform::OwnedKey key = reader.OpenRegKey(platform::kCurrentUser, kKey);
    const scan::KeyCounts counts = reader.QueryKeyCounts(key.get());
    for (std::uint32_t i = 0; i < counts.values; ++i) {
      values.push_back(reader.EnumValueText(key.get(), i));
    }
    return values;
  }

  MemoryRegistry registry;
  scan::RegistryReader reader{registry};
};

// ReadValueText can render a type that enumeration leaves empty: binary data is shown only by it,
// as spaced upper-case hex bytes.
struct Rendering {
  std::uint32_t type;
  std::string data;
  const char* enumerated;  // EnumValueText
  const char* read;        // ReadValueText
};

// REG_SZ text stops at the first NUL, and REG_MULTI_SZ gives its first string. DWORD data is read
// little-endian and signed, so the bytes 01 02 are zero-padded to 0x0201 = 513. Five bytes give
// empty text, and so do REG_NONE and type 11.
TEST_F(RegistryReaderTest, RendersEveryType) {
  const Rendering cases[] = {
      {platform::kRegSz, "C:\\a.exe", "C:\\a.exe", "C:\\a.exe"},
      {platform::kRegSz, "C:\\a.exe\0junk"s, "C:\\a.exe", "C:\\a.exe"},
      {platform::kRegSz, "", "", ""},
      {platform::kRegExpandSz, "%SystemRoot%\\x.dll", "%SystemRoot%\\x.dll", "%SystemRoot%\\x.dll"},
      {platform::kRegMultiSz, "first\0second\0\0"s, "first", "first"},
      {platform::kRegDword, "\xFF\xFF\xFF\xFF", "-1", "-1"},
      {platform::kRegDword, "\x07\0\0\0"s, "7", "7"},
      {platform::kRegDword, "\x01\x02", "513", "513"},         // short data, zero-padded
      {platform::kRegDword, "\x01\x02\x03\x04\x05", "", ""},   // too long for 32 bits
      {platform::kRegBinary, "\x0A\x1F\x00\xFF"s, "", "0A 1F 00 FF"},
      {platform::kRegBinary, "", "", ""},
      {platform::kRegNone, "C:\\a.exe", "", ""},
      {11, "\x01\0\0\0\0\0\0\0"s, "", ""},  // REG_QWORD
  };
  for (const Rendering& c : cases) {
    registry.SetRaw(platform::kCurrentUser, kKey, "v", c.type, c.data);
    const std::vector<scan::ValueText> values = EnumerateAll();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "v");
    EXPECT_EQ(values[0].type, c.type);
    EXPECT_EQ(values[0].text, c.enumerated) << "type " << c.type;
    EXPECT_EQ(reader.ReadValueText(platform::kCurrentUser, kKey, "v"), c.read) << "type " << c.type;
    // The digest of what was read; the repair finds the same one in the bytes as stored.
    EXPECT_EQ(values[0].read_digest, scan::ValueDigest(c.type, c.data)) << "type " << c.type;
    // A raw read straight from the registry, bypassing the reader. Its digest must equal the
    // enumeration's. Since ValueDigest takes c.data whole, bytes after a NUL, such as the second
    // case's junk, are part of it.
    std::uint32_t type = 0;
    std::string raw;
    platform::OwnedKey key;
    ASSERT_EQ(registry.Open(platform::kCurrentUser, kKey, platform::kKeyRead, &key), 0);
    ASSERT_EQ(registry.QueryRawValue(key.get(), "v", &type, &raw), 0);
    key.Close();
    EXPECT_EQ(scan::RawValueDigest(type, raw), values[0].read_digest) << "type " << c.type;
  }
}

// The digest changes with the type, with a trailing NUL and with the text. Even an empty REG_NONE
// value differs from kNothingRead, the digest rows get when no value was read.
TEST(ValueDigest, TellsTypesAndDataApart) {
  const std::uint64_t text = scan::ValueDigest(platform::kRegSz, "C:\\a.exe");
  EXPECT_NE(text, scan::kNothingRead);
  EXPECT_NE(text, scan::ValueDigest(platform::kRegExpandSz, "C:\\a.exe"));
  EXPECT_NE(text, scan::ValueDigest(platform::kRegSz, "C:\\a.exe\0"s));
  EXPECT_NE(text, scan::ValueDigest(platform::kRegSz, "C:\\b.exe"));
  EXPECT_NE(scan::ValueDigest(platform::kRegNone, ""), scan::kNothingRead);
}

// Enumerated names lose their surrounding spaces and anything from a NUL on, and the text and
// digest come from reading again under the trimmed name. So " Alone " and "Cut" find nothing, "
// Tool " shows the value "Tool", and "Count " reads the DWORD 7. "Long " gets nothing because the
// value "Long" holds more data than "Long " did.
TEST_F(RegistryReaderTest, TrimmedValueNamesAreReadAgainByThatName) {
  registry.SetString(platform::kCurrentUser, kKey, " Alone ", "C:\\x.exe");
  registry.SetString(platform::kCurrentUser, kKey, " Tool ", "C:\\x.exe");
  registry.SetString(platform::kCurrentUser, kKey, "Tool", "C:\\y.exe");
  registry.SetString(platform::kCurrentUser, kKey, "Long ", "C:\\x.exe");
  registry.SetString(platform::kCurrentUser, kKey, "Long", "C:\\much\\longer.exe");
  registry.SetDword(platform::kCurrentUser, kKey, "Count ", 1);
  registry.SetDword(platform::kCurrentUser, kKey, "Count", 7);
  registry.SetString(platform::kCurrentUser, kKey, "Cut\0tail"s, "C:\\x.exe");

  const std::vector<scan::ValueText> values = EnumerateAll();
  ASSERT_EQ(values.size(), 8u);
  const std::uint64_t nothing = scan::kNothingRead;
  const std::uint64_t tool = scan::ValueDigest(platform::kRegSz, "C:\\y.exe");
  const std::uint64_t count = scan::ValueDigest(platform::kRegDword, "\x07\0\0\0"s);
  const struct {
    const char* name;
    const char* text;
    std::uint64_t read_digest;  // of the value the row will name
  } expected[] = {
      {"Alone", "", nothing},           // no value of the trimmed name
      {"Tool", "C:\\y.exe", tool},      // the data of the value "Tool"
      {"Tool", "C:\\y.exe", tool},
      {"Long", "", nothing},            // the other value's data does not fit
      {"Long", "C:\\much\\longer.exe",
       scan::ValueDigest(platform::kRegSz, "C:\\much\\longer.exe")},
      {"Count", "7", count},
      {"Count", "7", count},
      {"Cut", "", nothing},
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i].name, expected[i].name) << i;
    EXPECT_EQ(values[i].text, expected[i].text) << i;
    EXPECT_EQ(values[i].read_digest, expected[i].read_digest) << i;
  }
}

// Each failure gives empty results rather than an error. Index 0 of a key without values gives
// type 0 and no name, and a null handle reports zero values.
TEST_F(RegistryReaderTest, FailedReadsGiveNothing) {
  registry.AddKey(platform::kCurrentUser, kKey);
  platform::OwnedKey key = reader.OpenRegKey(platform::kCurrentUser, kKey);
  ASSERT_TRUE(key);
  const scan::ValueText past_end = reader.EnumValueText(key.get(), 0);
  EXPECT_EQ(past_end.type, 0u);
  EXPECT_EQ(past_end.name, "");
  EXPECT_EQ(reader.EnumSubKeyName(key.get(), 0), "");
  key.Close();

  EXPECT_FALSE(reader.OpenRegKey(platform::kCurrentUser, "Software\\Missing"));
  EXPECT_EQ(reader.QueryKeyCounts(0).values, 0u);
  EXPECT_EQ(reader.ReadValueText(platform::kCurrentUser, kKey, "missing"), "");
  EXPECT_EQ(reader.ReadValueText(platform::kCurrentUser, "Software\\Missing", ""), "");

  // The only value now has a 261-character name, one past the 260 that enumeration takes.
  registry.SetString(platform::kCurrentUser, kKey, std::string(261, 'n'), "C:\\x.exe");
  EXPECT_EQ(EnumerateAll()[0].type, 0u) << "a name beyond 260 characters cannot be enumerated";
}

TEST_F(RegistryReaderTest, SubKeyNamesAreTrimmed) {
  registry.AddKey(platform::kCurrentUser, "Software\\SuiteTest\\ Spaced ");
  platform::OwnedKey key = reader.OpenRegKey(platform::kCurrentUser, kKey);
  EXPECT_EQ(reader.QueryKeyCounts(key.get()).subkeys, 1u);
  EXPECT_EQ(reader.EnumSubKeyName(key.get(), 0), "Spaced");
  key.Close();
}

TEST_F(RegistryReaderTest, AccessDecidesWhatOpens) {
  registry.SetString(platform::kCurrentUser, "Software\\ReadOnly", "v", "text");
  registry.SetAccess(platform::kCurrentUser, "Software\\ReadOnly", MemoryRegistry::Access::kReadOnly);
  registry.SetAccess(platform::kCurrentUser, "Software\\Closed", MemoryRegistry::Access::kNone);

  // The scan asks for write rights as well; the other routines take what is allowed.
  EXPECT_FALSE(reader.OpenRegKey(platform::kCurrentUser, "Software\\ReadOnly"));
  EXPECT_EQ(reader.ReadValueText(platform::kCurrentUser, "Software\\ReadOnly", "v"), "text");

  // RegKeyExists is true for a key that denies all access and for the empty path, which is the
  // root; only a missing key gives false.
  EXPECT_TRUE(reader.RegKeyExists(platform::kCurrentUser, "Software\\ReadOnly"));
  EXPECT_TRUE(reader.RegKeyExists(platform::kCurrentUser, "Software\\Closed"));
  EXPECT_TRUE(reader.RegKeyExists(platform::kCurrentUser, ""));
  EXPECT_FALSE(reader.RegKeyExists(platform::kCurrentUser, "Software\\Missing"));

  // Its owner may make it ask for reading only.
  EXPECT_EQ(reader.scan_access(), platform::kScanAccess);
  // With the scan access lowered to read only, the read-only key opens, but a key with no access
  // still fails.
  reader.set_scan_access(platform::kKeyRead);
  EXPECT_TRUE(reader.OpenRegKey(platform::kCurrentUser, "Software\\ReadOnly"));
  EXPECT_FALSE(reader.OpenRegKey(platform::kCurrentUser, "Software\\Closed"));
}

// The observer hears of each key the scan enters: opened, or why not.
TEST_F(RegistryReaderTest, TheObserverHearsOfEveryKeyEntered) {
  std::vector<long> heard;
  reader.set_key_read_observer([&heard](long status) { heard.push_back(status); });
  registry.AddKey(platform::kCurrentUser, "Software\\SuiteTest\\Child");
  registry.AddKey(platform::kCurrentUser, "Software\\SuiteTest\\" + std::string(261, 'k'));
  registry.SetAccess(platform::kCurrentUser, "Software\\Closed", MemoryRegistry::Access::kNone);

  platform::OwnedKey key = reader.OpenRegKey(platform::kCurrentUser, kKey);
  EXPECT_EQ(reader.QueryKeyCounts(key.get()).subkeys, 2u);
  EXPECT_EQ(reader.EnumSubKeyName(key.get(), 0), "Child");
  EXPECT_EQ(reader.EnumSubKeyName(key.get(), 1), "") << "a name beyond 260 characters";
  EXPECT_EQ(reader.EnumSubKeyName(key.get(), 2), "") << "past the end: nothing to hear";
  key.Close();
  EXPECT_FALSE(reader.OpenRegKey(platform::kCurrentUser, "Software\\Missing"));
  EXPECT_FALSE(reader.OpenRegKey(platform::kCurrentUser, "Software\\Closed"));
  EXPECT_EQ(reader.QueryKeyCounts(0).subkeys, 0u) << "not opened: heard of already";
  EXPECT_FALSE(reader.RegKeyExists(platform::kCurrentUser, "Software\\Missing"))
      << "existence questions are no keys entered";

  // The observer hears the open of kKey, the over-long subkey name, and the two failed opens. A
  // subkey name read successfully, an index past the end, a null handle and existence checks add
  // nothing.
  EXPECT_EQ(heard, (std::vector<long>{platform::kOk, platform::kMoreData, platform::kNotFound,
                                      platform::kAccessDenied}));
}

// An empty path opens the root key itself, here of kUsers, so a value stored at the root is
// enumerated.
TEST_F(RegistryReaderTest, EmptyPathOpensTheRoot) {
  registry.SetString(platform::kUsers, "", "top", "C:\\x.exe");
  platform::OwnedKey key = reader.OpenRegKey(platform::kUsers, "");
  ASSERT_TRUE(key);
  EXPECT_EQ(reader.EnumValueText(key.get(), 0).text, "C:\\x.exe");
  key.Close();
}

}  // namespace
