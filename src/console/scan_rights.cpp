#include "console/scan_rights.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/registry.h"

namespace console {
namespace {

// The areas whose keys live in the machine's hives, where a user who is
// not elevated may read much but not everything.
constexpr std::array<const char*, 7> kMachineAreas = {"HKLM", "HKU", "DLL", "VDD",
                                                      "FONT", "COM", "IFA"};

bool IsMachineArea(const std::string& code) {
  return std::find(kMachineAreas.begin(), kMachineAreas.end(), code) != kMachineAreas.end();
}

std::string Joined(const std::vector<std::string>& codes) {
  std::string text;
  for (const std::string& code : codes) text += (text.empty() ? "" : ", ") + code;
  return text;
}

// The error most of an area's unread keys had.
const char* MainError(const UnreadKeys& unread) {
  if (unread.access_denied >= unread.gone && unread.access_denied >= unread.other) {
    return "access denied";
  }
  return unread.gone >= unread.other ? "gone" : "other errors";
}

}  // namespace

std::uint32_t ScanAccessFor(const platform::ProcessFacts& process) {
  return process.elevated ? platform::kScanAccess : platform::kKeyRead;
}

std::vector<std::string> RightsNotes(const platform::ProcessFacts& process,
                                     const std::vector<std::string>& areas) {
  std::vector<std::string> notes;
  std::vector<std::string> machine;
  std::copy_if(areas.begin(), areas.end(), std::back_inserter(machine), IsMachineArea);
  if (!process.elevated && !machine.empty()) {
    notes.push_back("not elevated: keys that need administrator rights may be missing from " +
                    Joined(machine) + " (start tidescan elevated to read them all)");
  }
  if (process.system_account && std::find(areas.begin(), areas.end(), "HKCU") != areas.end()) {
    notes.push_back(
        "running as the system account: HKCU is the system account's own hive; the users' "
        "hives are in HKU");
  }
  return notes;
}

std::vector<std::string> UnreadAreaNotes(const std::vector<UnreadKeys>& areas) {
  std::vector<std::string> notes;
  for (const UnreadKeys& unread : areas) {
    if (unread.nothing_read) {
      notes.push_back("nothing of " + unread.area + " could be read (" + MainError(unread) + ")");
    }
  }
  return notes;
}

}  // namespace console
