/*
 * Checks how the settings helpers read and write per-user choices in an in-memory registry: plain
 * string values, the skip flag, the eight scan areas and the three texts saved for them. Each test
 * fills a MemoryRegistry, calls the code under test, and compares either the returned values or
 * what the registry holds afterwards. Several tests dump a registry before and after a load to
 * show that reading writes nothing. The fixture's TearDown requires that every key handle opened
 * on the fixture's registry has been closed by the end of the test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/registry_settings.h"
#include "fakes/registry_dump.h"
#include "fakes/scan_fixture.h"
#include "platform/memory_registry.h"
#include "repair/preferences.h"
#include "scan/scan_area.h"

namespace {

using platform::kCurrentUser;
using namespace std::string_literals;

// Used only by the GetRegString test. The other tests and Stored use common::kSettingsKey, so
// values set under kKey are invisible to Stored.
constexpr char kKey[] = "Software\\SuiteTest\\Settings";

class SettingsTest : public testing::Test {
 protected:
  // Runs after each test body: a nonzero count means a key opened on the fixture's registry was
  // left open, by the test or by the code it calls. The local registries made inside loops are not
  // checked.
  void TearDown() override { EXPECT_EQ(registry.OpenHandleCount(), 0u); }

  // Type and data of a value of the settings key; nullopt when missing.
  std::optional<std::pair<std::uint32_t, std::string>> Stored(const std::string& name) {
    platform::OwnedKey key;
    // Open returns nonzero on failure, so a missing settings key reads the same as a missing
    // value.
    if (registry.Open(kCurrentUser, common::kSettingsKey, platform::kKeyRead, &key)) {
      return std::nullopt;
    }
    std::uint32_t type = 0;
    std::string data;
    const long status = registry.QueryValue(key.get(), name, &type, &data);
    // Closed before returning so that TearDown's handle count stays at zero.
    key.Close();
    if (status != platform::kOk) return std::nullopt;
    return std::make_pair(type, data);
  }

  // Shared by a test's steps. Loops that need an empty start build a local registry instead.
  platform::MemoryRegistry registry;
};

// Only REG_SZ data comes back; the expand type, a DWORD, a missing value and a missing key all
// give the default. Text is cut at the first NUL ("a\0b" gives "a"), but trailing blanks are kept.
// A stored empty string comes back empty rather than as the default.
TEST_F(SettingsTest, GetRegStringReadsOnlyText) {
  registry.SetString(kCurrentUser, kKey, "plain", "abc");
  registry.SetString(kCurrentUser, kKey, "blanks", "1  ");
  registry.SetString(kCurrentUser, kKey, "nul", "a\0b"s);
  registry.SetString(kCurrentUser, kKey, "empty", "");
  registry.SetString(kCurrentUser, kKey, "expand", "%x%", platform::kRegExpandSz);
  registry.SetDword(kCurrentUser, kKey, "dword", 1);
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "abc"}, {"blanks", "1  "}, {"nul", "a"},         {"empty", ""},
      {"expand", "def"}, {"dword", "def"}, {"missing", "def"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(common::GetRegString(registry, kCurrentUser, kKey, name, "def"), expected) << name;
  }
  EXPECT_EQ(common::GetRegString(registry, kCurrentUser, "Software\\SuiteTest\\None", "plain",
                                 "def"),
            "def");
}

// Both writes land as REG_SZ under the settings key: the second overwrites the first, trailing
// blanks survive, and an empty text is stored as an empty string rather than removed.
TEST_F(SettingsTest, SaveRegStringCreatesTheKeyAndWritesExactlyTheText) {
  common::SaveRegString(registry, kCurrentUser, common::kSettingsKey, "v", "1  ");
  EXPECT_EQ(Stored("v"), std::make_pair(std::uint32_t{platform::kRegSz}, "1  "s));
  common::SaveRegString(registry, kCurrentUser, common::kSettingsKey, "v", "");
  EXPECT_EQ(Stored("v"), std::make_pair(std::uint32_t{platform::kRegSz}, ""s));
  // A key that cannot be made is no error.
  common::SaveRegString(registry, 0, "x", "v", "1");
}

// Only REG_SZ text "1", with trailing blanks allowed, checks the box. "0", "2", a word, a DWORD of
// 1 and a missing value all leave it unchecked. Each case gets its own registry so that no value
// leaks into the next case.
TEST_F(SettingsTest, SkipCdLanOnlyAStoredOneChecks) {
  const std::uint32_t sz = platform::kRegSz;
  const struct {
    const char* name;
    std::optional<std::string> stored;  // REG_SZ text; nullopt: nothing stored
    bool dword;
    bool checked;
  } cases[] = {
      {"zero", "0", false, false},  {"one", "1", false, true},
      {"one, blanks", "1  ", false, true},
      {"two", "2", false, false},   {"word", "abc", false, false},
      {"dword", std::nullopt, true, false},
      {"missing", std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryRegistry fresh;
    if (c.stored) fresh.SetString(kCurrentUser, common::kSettingsKey, "chkSkipCDLan", *c.stored);
    if (c.dword) fresh.SetDword(kCurrentUser, common::kSettingsKey, "chkSkipCDLan", 1);
    // Taken before the load so that the comparison below catches any key or value the load
    // creates, including when nothing was stored.
    const std::set<std::string> before = fakes::DumpRegistry(fresh);
    EXPECT_EQ(repair::LoadSkipCdLan(fresh), c.checked);
    EXPECT_EQ(fakes::DumpRegistry(fresh), before) << "reading writes nothing";
  }
  // Saving writes the text "1" or "0" as REG_SZ, replacing the previous choice.
  repair::SaveSkipCdLan(registry, true);
  EXPECT_EQ(Stored("chkSkipCDLan"), std::make_pair(sz, "1"s));
  repair::SaveSkipCdLan(registry, false);
  EXPECT_EQ(Stored("chkSkipCDLan"), std::make_pair(sz, "0"s));
}

// Renders the checked flags in area order as '1' and '0' characters; for example, eight checked
// areas give "11111111".
std::string States(const std::vector<scan::ScanArea>& areas) {
  std::string states;
  for (const scan::ScanArea& area : areas) states += area.checked ? '1' : '0';
  return states;
}

// LocState holds one semicolon-separated piece per area. Pieces beyond those stored stay checked,
// and a ninth piece is ignored. Tracing "x;2; 0 ;;1;0;1;1;1": "x" and the empty fourth piece stay
// checked, while "2" and " 0 " clear their areas, which gives "10011011".
TEST_F(SettingsTest, LoadLocationsAlwaysGivesEightAreas) {
  fakes::MapTextSource texts = fakes::EnglishTexts();
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {std::nullopt, "11111111"},
      {"1;0;1;1;1;1;1;0", "10111110"},
      {"1;1;1;1;1;0;1;1  ", "11111011"},  // trailing blanks as stored
      {"0;0", "00111111"},                 // missing pieces stay checked
      {"x;2; 0 ;;1;0;1;1;1", "10011011"},  // unreadable pieces stay checked
      {"", "11111111"},
  };
  for (const auto& [stored, expected] : cases) {
    platform::MemoryRegistry fresh;
    if (stored) fresh.SetString(kCurrentUser, common::kSettingsKey, "LocState", *stored);
    const std::vector<scan::ScanArea> areas = scan::LoadLocations(fresh, texts);
    EXPECT_EQ(States(areas), expected) << stored.value_or("(none)");
    // The last area's code stays the same whatever state is stored.
    EXPECT_EQ(areas[7].code, "COM");
  }
  // LocState stored as a DWORD is not text, so it reads as if absent and every area is checked.
  registry.SetDword(kCurrentUser, common::kSettingsKey, "LocState", 0);
  EXPECT_EQ(States(scan::LoadLocations(registry, texts)), "11111111");
  // Stored reads the settings key, so this shows that loading did not write the Locations value
  // that SaveFileTypes writes.
  EXPECT_EQ(Stored("Locations"), std::nullopt);  // loading writes nothing
}

// The stored choices come as one value, and reading them writes nothing:
// not on a first start, not over what another writer left.
TEST_F(SettingsTest, ScanSettingsLoadAsOneValueAndWriteNothing) {
  // The "odd texts" case traces as follows: "x" stays checked, "0" clears the second area, and the
  // six missing pieces stay checked, giving "10111111". A skip text of "2" is not "1", so the flag
  // is false.
  fakes::MapTextSource texts = fakes::EnglishTexts();
  const struct {
    const char* name;
    std::optional<std::string> loc_state;
    std::optional<std::string> skip;
    const char* states;
    bool skip_cd_net;
  } cases[] = {
      {"first start", std::nullopt, std::nullopt, "11111111", false},
      {"stored", "1;0;1;1;1;1;1;0", "1", "10111110", true},
      {"odd texts", "x;0", "2", "10111111", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryRegistry fresh;
    if (c.loc_state) fresh.SetString(kCurrentUser, common::kSettingsKey, "LocState", *c.loc_state);
    if (c.skip) fresh.SetString(kCurrentUser, common::kSettingsKey, "chkSkipCDLan", *c.skip);
    const std::set<std::string> before = fakes::DumpRegistry(fresh);
    const scan::ScanSettings settings = repair::LoadScanSettings(fresh, texts);
    EXPECT_EQ(States(settings.areas), c.states);
    EXPECT_EQ(settings.skip_cd_net, c.skip_cd_net);
    EXPECT_TRUE(settings.exclusions.empty()) << "the rules are the exclusion file's";
    EXPECT_EQ(fakes::DumpRegistry(fresh), before);
  }
}

// SaveFileTypes writes three REG_SZ values joined with ';': area names, descriptions from text ids
// 98 to 105, and states. Seven of the description texts end in ';', yet the expected LocDesc has
// single separators.
TEST_F(SettingsTest, SaveFileTypesWritesThreeJoinedTexts) {
  fakes::MapTextSource texts;
  for (int id = 98; id <= 105; ++id) {
    texts.Set("HIVECARE_REGCLEANER_STRING_" + std::to_string(id),
              "D" + std::to_string(id) + (id < 105 ? ";" : ""));
  }
  // On an empty registry every area loads checked, so area 5 is the only one saved as cleared.
  std::vector<scan::ScanArea> areas = scan::LoadLocations(registry, texts);
  areas[5].checked = false;  // Bad Font References
  scan::SaveFileTypes(registry, areas);

  std::vector<std::string> written;
  platform::OwnedKey key;
  ASSERT_EQ(registry.Open(kCurrentUser, common::kSettingsKey, platform::kKeyRead, &key), 0);
  platform::RegValue value;
  // Enumerating every value under the key also proves nothing else was written there. The
  // expectation compares values in the order EnumValue returns them.
  for (std::uint32_t i = 0; registry.EnumValue(key.get(), i, &value) == platform::kOk; ++i) {
    EXPECT_EQ(value.type, platform::kRegSz);
    written.push_back(value.name + "=" + value.data);
  }
  key.Close();
  EXPECT_EQ(written,
            (std::vector<std::string>{
                "Locations=HKEY_CURRENT_USER;HKEY_USERS;HKEY_LOCAL_MACHINE;Invalid Shared Dll's;"
                "Vitual Device Derives;Bad Font References;Invalid File Associations;"
                "ActiveX and COM",
                "LocDesc=D98;D99;D100;D101;D102;D103;D104;D105",
                "LocState=1;1;1;1;1;0;1;1",
            }));
  // The saved state reads back unchanged, with the cleared sixth area showing as '0'.
  EXPECT_EQ(States(scan::LoadLocations(registry, texts)), "11111011");

  // An empty area list still writes all three values, each as an empty string.
  scan::SaveFileTypes(registry, {});
  EXPECT_EQ(Stored("Locations")->second, "");
  EXPECT_EQ(Stored("LocDesc")->second, "");
  EXPECT_EQ(Stored("LocState")->second, "");
}

}  // namespace
