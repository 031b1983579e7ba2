// The font scanner: the data of every value under the font lists names a
// font file, usually by its bare name in the fonts folder. It yields only
// once per key, so a stop is seen when the next key's call begins.
#include <string>

#include "common/strings.h"
#include "scan/scan_engine.h"

namespace scan {

namespace {

constexpr int kCsidlFonts = 20;

// Fonts installed for one user (and every font under Wine) are listed by
// their full path; only a bare name is taken from the fonts folder.
std::string FontFileCandidate(const std::string& fonts_folder, const std::string& data) {
  if (common::Contains(data, ":\\")) return data;
  return addslash(fonts_folder) + data;
}

}  // namespace

void ScanEngine::ScanFontKey(std::uint32_t root, const std::string& path) {
  if (ScanStopped()) return;
  KeepResponsive();
  if (IsClassRegistrationKey(root, path)) return;

  WalkedKey key(reader_, root, path);
  if (!key) return;
  const KeyCounts& counts = key.counts();
  const std::string fonts_folder = check_.SpecialFolderPath(kCsidlFonts);

  for (std::uint32_t index = 0; index < counts.values; ++index) {
    const ValueText value = reader_.EnumValueText(key.get(), index);
    if (!value.text.empty() && !check_.CheckValid(FontFileCandidate(fonts_folder, value.text))) {
      if (!key.LivesHere()) return;
      AddtoList(root, path, value.name, value.text, value.type, 11,
                value.read_digest);
    }
    if (ScanStopped()) break;
  }

  if (counts.subkeys == 0 || !key.LivesHere()) return;
  std::string parent = path;  // gains its "\" at the first named sub-key
  for (std::uint32_t index = 0; index < counts.subkeys; ++index) {
    const std::string name = reader_.EnumSubKeyName(key.get(), index);
    if (!name.empty()) {
      if (!parent.empty()) parent = addslash(parent);
      ScanFontKey(root, parent + name);
    }
    if (ScanStopped()) break;
  }
}

}  // namespace scan
