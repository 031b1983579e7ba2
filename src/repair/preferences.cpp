/*
 * Reads and writes the scan options' choices under the current user's settings key: the
 * CD-ROM/network box as "1" or "0", and the scan areas through scan's own load and save. The Load
 * functions only read, while the Store functions save and, when the registry refuses, warn the
 * user with one shared box.
 */
#include "repair/preferences.h"

#include "common/registry_settings.h"
#include "common/strings.h"

namespace repair {

namespace {
constexpr char kSkipCdLan[] = "chkSkipCDLan";
}  // namespace

// Trim lets a stored " 1 " still check the box, and a missing value reads as the default "0".
bool LoadSkipCdLan(platform::Registry& registry) {
  // Only "1" checks the box; anything else the system never writes counts as "0".
  return common::Trim(common::GetRegString(registry, platform::kCurrentUser, common::kSettingsKey,
                                           kSkipCdLan, "0")) == "1";
}

scan::ScanSettings LoadScanSettings(platform::Registry& registry, common::TextSource& texts) {
  scan::ScanSettings settings;
  settings.areas = scan::LoadLocations(registry, texts);
  settings.skip_cd_net = LoadSkipCdLan(registry);
  return settings;
}

bool SaveSkipCdLan(platform::Registry& registry, bool checked) {
  return common::SaveRegString(registry, platform::kCurrentUser, common::kSettingsKey, kSkipCdLan,
                               checked ? "1" : "0");
}

namespace {

// The "%1" in the message becomes "HKEY_CURRENT_USER\" joined to the settings key; the box offers
// only OK, so its answer is ignored.
void TellNotStored(common::TextSource& texts, platform::MessageBoxes& boxes, void* owner) {
  boxes.Show(owner,
             common::ReplaceAll(texts.GetText("HIVECARE_REGCLEANER_STRING_314"), "%1",
                                std::string("HKEY_CURRENT_USER\\") + common::kSettingsKey),
             texts.GetText("HIVECARE_REGCLEANER_40"),
             platform::kMbOk | platform::kMbIconExclamation);
}

}  // namespace

void StoreSkipCdLan(platform::Registry& registry, common::TextSource& texts,
                    platform::MessageBoxes& boxes, void* owner, bool checked) {
  // A refused save only warns; nothing is retried.
  if (!SaveSkipCdLan(registry, checked)) TellNotStored(texts, boxes, owner);
}

void StoreScanAreas(platform::Registry& registry, common::TextSource& texts,
                    platform::MessageBoxes& boxes, void* owner,
                    const std::vector<scan::ScanArea>& areas) {
  if (!scan::SaveFileTypes(registry, areas)) TellNotStored(texts, boxes, owner);
}

}  // namespace repair
