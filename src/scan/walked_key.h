// A key a scanner has open, with its counts, and whether it lives where
// its path says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/registry.h"
#include "scan/registry_reader.h"

namespace scan {

// Opened with the scan access (an empty key when it cannot be opened, and
// counts of 0). A key reached through a registry link (Windows'
// CurrentControlSet, HKEY_USERS\S-1-5-18, the 32-bit view's shared keys)
// is left to the scan of the key it leads to, where that key lives: so no
// key is scanned twice and no walk goes round a loop. Whether the key is
// one is asked once, and only when it matters: before a row is recorded
// from it or one of its sub-keys is entered. Most keys hold neither, and
// the question costs a call (under Wine a round trip to the server).
class WalkedKey {
 public:
  WalkedKey(RegistryReader& reader, platform::KeyHandle root, const std::string& path);
  WalkedKey(const WalkedKey&) = delete;
  WalkedKey& operator=(const WalkedKey&) = delete;

  platform::KeyHandle get() const { return key_.get(); }
  explicit operator bool() const { return static_cast<bool>(key_); }
  const KeyCounts& counts() const { return counts_; }
  // False when the key opened lives elsewhere than its path says.
  bool LivesHere();

 private:
  RegistryReader& reader_;
  platform::KeyHandle root_;
  const std::string& path_;
  platform::OwnedKey key_;
  KeyCounts counts_;
  std::optional<bool> lives_here_;
};

}  // namespace scan
