/*
 * Opens a registry key through the reader, reads its counts only when it opened, and answers
 * lazily, once, whether the key lies behind a link.
 */
#include "scan/walked_key.h"

namespace scan {

WalkedKey::WalkedKey(RegistryReader& reader, platform::KeyHandle root, const std::string& path)
    : reader_(reader), root_(root), path_(path), key_(reader.OpenRegKey(root, path)) {
  if (key_) counts_ = reader_.QueryKeyCounts(key_.get());
}

bool WalkedKey::LivesHere() {
  // The answer is cached in `lives_here_`; a key that failed to open counts as living here without
  // asking the reader.
  if (!lives_here_) lives_here_ = !key_ || !reader_.LeadsElsewhere(root_, path_, key_.get());
  return *lives_here_;
}

}  // namespace scan
