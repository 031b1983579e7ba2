// tidemark's stored settings read from whatever the settings key holds: the
// scan areas' states ("LocState"), the CD-ROM/network filter
// ("chkSkipCDLan") and the texts beside them, each of any type and data,
// the key perhaps unreadable. Properties: a setting reads as the stored
// REG_SZ text or its default; loading twice gives the same; what is saved
// loads back as it was saved.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/registry_settings.h"
#include "common/strings.h"
#include "fakes/map_text_source.h"
#include "fuzz_check.h"
#include "platform/memory_registry.h"
#include "repair/preferences.h"
#include "scan/scan_area.h"

namespace {

constexpr const char* kSettingNames[] = {"LocState", "chkSkipCDLan", "Locations", "LocDesc"};
constexpr std::uint32_t kTypes[] = {platform::kRegNone, platform::kRegSz, platform::kRegExpandSz,
                                    platform::kRegBinary, platform::kRegDword,
                                    platform::kRegMultiSz};
constexpr std::size_t kAreaCount = 8;
constexpr platform::MemoryRegistry::Access kAccesses[] = {
    platform::MemoryRegistry::Access::kFull, platform::MemoryRegistry::Access::kReadOnly,
    platform::MemoryRegistry::Access::kNone};

std::vector<bool> States(const std::vector<scan::ScanArea>& areas) {
  std::vector<bool> states;
  for (const scan::ScanArea& area : areas) states.push_back(area.checked);
  return states;
}

// What the settings key holds under `name` as text: the REG_SZ data up to its NUL.
std::string StoredText(platform::MemoryRegistry& registry, const char* name,
                       const std::string& fallback) {
  platform::OwnedKey key;
  if (registry.Open(platform::kCurrentUser, common::kSettingsKey, platform::kDefaultAccess, &key) !=
      platform::kOk) {
    return fallback;
  }
  std::uint32_t type = 0;
  std::string data;
  const long status = registry.QueryValue(key.get(), name, &type, &data);
  key.Close();
  if (status != platform::kOk || type != platform::kRegSz) return fallback;
  return data.substr(0, data.find('\0'));
}

void CheckScanAreas(platform::MemoryRegistry& registry, fakes::MapTextSource& texts,
                    bool writable) {
  const std::vector<scan::ScanArea> areas = scan::LoadLocations(registry, texts);
  FUZZ_CHECK(areas.size() == kAreaCount);
  for (std::size_t i = 0; i < kAreaCount; ++i) FUZZ_CHECK(areas[i].code == scan::AreaCodes()[i]);
  FUZZ_CHECK(States(scan::LoadLocations(registry, texts)) == States(areas));
  // A stored piece "1" (blanks around it allowed) checks its area.
  const std::vector<std::string> pieces =
      common::Split(StoredText(registry, "LocState", "1;1;1;1;1;1;1;1"), ';');
  for (std::size_t i = 0; i < kAreaCount; ++i) {
    if (i < pieces.size() && common::Trim(pieces[i]) == "1") FUZZ_CHECK(areas[i].checked);
    if (i >= pieces.size() || common::Trim(pieces[i]).empty()) FUZZ_CHECK(areas[i].checked);
  }
  scan::SaveFileTypes(registry, areas);
  if (writable) FUZZ_CHECK(States(scan::LoadLocations(registry, texts)) == States(areas));
}

void CheckSkipCdLan(platform::MemoryRegistry& registry, bool writable) {
  const std::string stored = StoredText(registry, "chkSkipCDLan", "(none)");
  const bool checked = repair::LoadSkipCdLan(registry);
  FUZZ_CHECK(checked == (common::Trim(stored) == "1"));
  FUZZ_CHECK(StoredText(registry, "chkSkipCDLan", "(none)") == stored);  // reading writes nothing
  if (!writable) return;
  for (const bool state : {true, false}) {
    repair::SaveSkipCdLan(registry, state);
    FUZZ_CHECK(repair::LoadSkipCdLan(registry) == state);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider input(bytes, size);
  platform::MemoryRegistry registry;
  for (const char* name : kSettingNames) {
    if (!input.ConsumeBool()) continue;
    const std::uint32_t type = input.PickValueInArray(kTypes);
    registry.SetRaw(platform::kCurrentUser, common::kSettingsKey, name, type,
                    input.ConsumeRandomLengthString(64));
  }
  const platform::MemoryRegistry::Access access = input.PickValueInArray(kAccesses);
  registry.SetAccess(platform::kCurrentUser, common::kSettingsKey, access);
  const bool writable = access == platform::MemoryRegistry::Access::kFull;

  // Descriptions in a language whose texts may not split into eight.
  fakes::MapTextSource texts;
  for (int id = 98; id <= 105; ++id) {
    texts.Set("HIVECARE_REGCLEANER_STRING_" + std::to_string(id), input.ConsumeRandomLengthString(16));
  }

  CheckScanAreas(registry, texts, writable);
  CheckSkipCdLan(registry, writable);
  FUZZ_CHECK(registry.OpenHandleCount() == 0);
  return 0;
}
