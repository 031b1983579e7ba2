// The shared DLL scanner: the name of every value under SharedDlls is the
// full path of a shared file; the data (a use count) is only shown. The
// exclusion list takes no part here.
#include <string>

#include "scan/scan_engine.h"

namespace scan {

void ScanEngine::ScanSharedDlls(std::uint32_t root, const std::string& path) {
  if (ScanStopped()) return;

  WalkedKey key(reader_, root, path);
  const KeyCounts& counts = key.counts();

  for (std::uint32_t index = 0; index < counts.values; ++index) {
    const ValueText value = reader_.EnumValueText(key.get(), index);
    // The reader gives the name cut at its NUL and trimmed: a name of
    // blanks reads as the default value's, which names no file.
    if (!value.name.empty() && !check_.CheckValid(value.name)) {
      if (!key.LivesHere()) return;
      AddtoList(root, path, value.name, value.text, value.type, 10,
                value.read_digest);
    }
    KeepResponsive();
    if (ScanStopped()) return;
  }

  if (counts.subkeys == 0 || !key.LivesHere()) return;
  std::string parent = path;  // gains its "\" at the first named sub-key
  for (std::uint32_t index = 0; index < counts.subkeys; ++index) {
    const std::string name = reader_.EnumSubKeyName(key.get(), index);
    sink_.ScanningAt(parent + " : " + name);
    if (!name.empty()) {
      if (!parent.empty()) parent = addslash(parent);
      ScanSharedDlls(root, parent + name);
    }
    KeepResponsive();
    if (ScanStopped()) return;
  }
}

}  // namespace scan
