// Everything below a registry key as one line per key and per value, read
// through the interface, so a test can compare a whole tree before and after.
#pragma once

#include <set>
#include <string>

#include "platform/registry.h"

namespace fakes {

inline void DumpKey(platform::Registry& registry, platform::KeyHandle parent,
                    const std::string& path, std::set<std::string>* lines) {
  platform::OwnedKey key;
  if (registry.Open(parent, path, platform::kKeyRead, &key) != platform::kOk) return;
  lines->insert(path + "\\");
  platform::RegValue value;
  for (std::uint32_t index = 0;
       registry.EnumValue(key.get(), index, &value) == platform::kOk; ++index) {
    lines->insert(path + "::" + value.name + "=" + std::to_string(value.type) + ":" + value.data);
  }
  std::string name;
  for (std::uint32_t index = 0;
       registry.EnumKey(key.get(), index, &name) == platform::kOk; ++index) {
    DumpKey(registry, parent, path.empty() ? name : path + "\\" + name, lines);
  }
}

inline std::set<std::string> DumpTree(platform::Registry& registry, platform::KeyHandle root,
                                      const std::string& path) {
  std::set<std::string> lines;
  DumpKey(registry, root, path, &lines);
  return lines;
}

// Every root's tree, each line led by its root's number.
inline std::set<std::string> DumpRegistry(platform::Registry& registry) {
  std::set<std::string> lines;
  for (std::uint32_t root = platform::kClassesRoot; root <= platform::kDynData; ++root) {
    for (const std::string& line : DumpTree(registry, root, "")) {
      lines.insert(std::to_string(root) + ":" + line);
    }
  }
  return lines;
}

}  // namespace fakes
