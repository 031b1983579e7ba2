// The one preference of the scan options page: "Exclude references to CDROM
// and Network drives", kept as "chkSkipCDLan" in the settings key.
#pragma once

#include <vector>

#include "common/text_source.h"
#include "platform/registry.h"
#include "platform/message_boxes.h"
#include "scan/scan_area.h"
#include "scan/scan_settings.h"

namespace repair {

// The stored choice: only "1" checks the box. Reads only.
bool LoadSkipCdLan(platform::Registry& registry);
// The stored choices, the scan areas (LoadLocations) and the box, as one
// value; its rules come from the exclusion file (ExclusionEditor). Reads only.
scan::ScanSettings LoadScanSettings(platform::Registry& registry, common::TextSource& texts);
// Stores the box's state as "1" or "0"; false when it could not be stored.
bool SaveSkipCdLan(platform::Registry& registry, bool checked);

// The choices stored at once when they change (the CD-ROM/network box, the
// scan areas); when the registry refuses them the user is told that they
// hold only until the program ends, in a box of `boxes` over `owner`.
void StoreSkipCdLan(platform::Registry& registry, common::TextSource& texts,
                    platform::MessageBoxes& boxes, void* owner, bool checked);
void StoreScanAreas(platform::Registry& registry, common::TextSource& texts,
                    platform::MessageBoxes& boxes, void* owner,
                    const std::vector<scan::ScanArea>& areas);

}  // namespace repair
