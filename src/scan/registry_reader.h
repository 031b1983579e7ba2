// The registry read routines every scanner reads the registry through.
// None of them reports an error: failures give 0, false or empty text.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "scan/value_digest.h"

namespace scan {

struct KeyCounts {
  std::uint32_t subkeys = 0;
  std::uint32_t values = 0;
};

struct ValueText {
  std::string name;        // up to its first NUL, trimmed of spaces
  std::string text;        // the data as text (see EnumValueText)
  std::uint32_t type = 0;  // 0 when the enumeration failed
  // ValueDigest of the data read (of the value by the trimmed name when
  // that is another); kNothingRead when none could be read.
  std::uint64_t read_digest = kNothingRead;
};

// Told of the keys a scan enters: kOk for each key opened, the failing
// status for each key that could not be opened, counted or named.
using KeyReadObserver = std::function<void(long status)>;

class RegistryReader {
 public:
  explicit RegistryReader(platform::Registry& registry) : registry_(registry) {}

  // The access OpenRegKey asks for: kScanAccess (reading and writing, as an
  // elevated scan opens keys) unless the reader's owner chose another.
  void set_scan_access(std::uint32_t access) { scan_access_ = access; }
  std::uint32_t scan_access() const { return scan_access_; }
  // Replaces the observer of the keys the scan enters; none by default.
  void set_key_read_observer(KeyReadObserver observer) { observer_ = std::move(observer); }

  // Opens with the scan access mask; an empty key when it cannot be opened.
  platform::OwnedKey OpenRegKey(platform::KeyHandle root, const std::string& path);
  // The path below `root` where the start key `path` of a scan lives:
  // `path`, or its own place in the same root when a link on the way leads
  // there (SYSTEM\CurrentControlSet\... is SYSTEM\ControlSet001\...).
  // Nothing when the key does not exist, as RegKeyExists tells it.
  std::optional<std::string> StartKeyPath(platform::KeyHandle root, const std::string& path);
  // True when `key`, opened as `path` below `root`, lives elsewhere: a
  // registry link on the way led to it. A key whose place cannot be read
  // counts as where it was asked for.
  bool LeadsElsewhere(platform::KeyHandle root, const std::string& path, platform::KeyHandle key);
  KeyCounts QueryKeyCounts(platform::KeyHandle key);
  // Sub-key name at `index` up to its first NUL, trimmed of spaces; empty
  // when there is none or it cannot be read.
  std::string EnumSubKeyName(platform::KeyHandle key, std::uint32_t index);
  // Value at `index`: strings up to their first NUL (a multi-string gives its
  // first string), REG_DWORD as signed decimal, every other type empty.
  ValueText EnumValueText(platform::KeyHandle key, std::uint32_t index);
  // One named value as text, opened with the default access: strings and
  // REG_DWORD as above, REG_BINARY as upper-case hex bytes joined by spaces.
  std::string ReadValueText(platform::KeyHandle root, const std::string& path,
                            const std::string& name);
  // False only when opening fails with "not found" or "bad key".
  bool RegKeyExists(platform::KeyHandle root, const std::string& path);

  platform::Registry& registry() { return registry_; }

 private:
  void Observe(long status) {
    if (observer_) observer_(status);
  }
  // Where the keys of a root live when no link stands in the way: the root
  // (and for HKEY_CLASSES_ROOT each of the two keys its view merges) as
  // Registry::KeyPlace names it. None for a root whose place is unknown.
  const std::vector<platform::KeyLocation>& RootPlaces(platform::KeyHandle root);
  // Where `key`, opened as `path` below `root`, lives when that is not
  // where the path says; nothing when it is, or its place cannot be read.
  std::optional<platform::KeyLocation> PlaceElsewhere(platform::KeyHandle root,
                                                      const std::string& path,
                                                      platform::KeyHandle key);

  platform::Registry& registry_;
  std::uint32_t scan_access_ = platform::kScanAccess;
  KeyReadObserver observer_;
  // The current user's SID and the root places, asked once.
  std::optional<std::string> user_sid_;
  std::map<platform::KeyHandle, std::vector<platform::KeyLocation>> root_places_;
};

// Renders value data as EnumValueText does ("" for types it does not render).
std::string ValueDataText(std::uint32_t type, const std::string& data);

}  // namespace scan
