// The file association scanner: the extension keys directly under
// HKEY_CLASSES_ROOT that name a file type, and everything below them, for
// values that name a missing file.
#include <string>

#include "common/strings.h"
#include "scan/scan_engine.h"

namespace scan {

void ScanEngine::ScanFileTypes(std::uint32_t root, const std::string& path) {
  if (ScanStopped()) return;
  if (IsClassRegistrationKey(root, path)) return;

  WalkedKey key(reader_, root, path);
  const std::uint32_t subkeys = key.counts().subkeys;
  if (subkeys == 0 || !key.LivesHere()) return;

  for (std::uint32_t index = 0; index < subkeys; ++index) {
    const std::string extension = reader_.EnumSubKeyName(key.get(), index);
    // An extension without a file type behind it has nothing to check.
    if (extension.starts_with('.') && !reader_.ReadValueText(root, extension, "").empty()) {
      ScanExtensionKey(root, extension);
    }
    KeepResponsive();
    if (ScanStopped()) return;
  }
}

void ScanEngine::ScanExtensionKey(std::uint32_t root, const std::string& path) {
  if (ScanStopped()) return;
  if (IsClassRegistrationKey(root, path)) return;

  WalkedKey key(reader_, root, path);
  if (!key) return;
  const KeyCounts& counts = key.counts();
  if (!common::Contains(path, "\\") && counts.values == 0 && counts.subkeys == 0) {
    if (key.LivesHere()) AddtoList(root, path, "", "", platform::kRegSz, 12);
    return;
  }

  for (std::uint32_t index = 0; index < counts.values; ++index) {
    const ValueText value = reader_.EnumValueText(key.get(), index);
    sink_.ScanningAt(path + " : " + value.name);
    if (IsBrokenDriveReference(path, value)) {
      if (!key.LivesHere()) return;
      AddtoList(root, path, value.name, value.text, value.type, 0,
                value.read_digest);
    }
    KeepResponsive();
    if (ScanStopped()) return;
  }

  ScanSubKeysUnlessExcluded(root, path, key, &ScanEngine::ScanExtensionKey);
}

}  // namespace scan
