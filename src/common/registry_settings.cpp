/*
 * Reads and writes text values in one registry key through the platform Registry, falling back to
 * a given text whenever the key or value cannot be used.
 */
#include "common/registry_settings.h"

#include "common/strings.h"

namespace common {

std::string GetRegString(platform::Registry& registry, std::uint32_t root, const std::string& path,
                         const std::string& name, const std::string& fallback) {
  platform::OwnedKey key;
  if (registry.Open(root, path, platform::kDefaultAccess, &key) != platform::kOk) return fallback;
  std::uint32_t type = platform::kRegNone;
  std::string data;
  const long status = registry.QueryValue(key.get(), name, &type, &data);
  // Only text counts; a value of another type reads as never stored.
  if (status != platform::kOk || type != platform::kRegSz) return fallback;
  // Stored text may carry a terminating NUL, so everything from the first NUL on is dropped.
  return CutAtNul(data);
}

bool SaveRegString(platform::Registry& registry, std::uint32_t root, const std::string& path,
                   const std::string& name, const std::string& text) {
  platform::OwnedKey key;
  // Create makes the key when needed, so a missing key is no reason for saving to fail.
  if (registry.Create(root, path, &key) != platform::kOk) return false;
  return registry.SetValue(key.get(), name, platform::kRegSz, text) == platform::kOk;
}

}  // namespace common
