// A registry that fails on command. It decorates a registry (a
// MemoryRegistry, or the real one in the Wine tests); at a
// chosen call (the nth call of a kind about a chosen key, and value when the
// call names one) it first changes the registry below (a value or a key
// vanishes, a value's data changes) and then passes the call through, or
// answers with a status of its own (access denied) instead.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/strings.h"
#include "platform/registry.h"

namespace fakes {

enum class RegistryCall {
  kOpen, kCreate, kQueryCounts, kEnumKey, kEnumValue, kEnumRawValue, kQueryValue, kQueryRawValue,
  kSetValue, kDeleteValue, kKeyPlace,
};

struct RegistryFault {
  RegistryCall call;
  std::string key;                   // the key the call is about, below its root, any case
  std::optional<std::string> value;  // the value a call names; unset for any (or none)
  int nth = 1;                       // the matching call it fires at
  std::function<void(platform::Registry&)> change;  // done to the registry first
  long status = platform::kOk;       // answered instead of the call unless kOk
};

// Changes a fault can make, on the registry below.
inline std::function<void(platform::Registry&)> VanishValue(std::uint32_t root, std::string key,
                                                            std::string name) {
  return [=](platform::Registry& registry) {
    platform::OwnedKey handle;
    if (registry.Open(root, key, platform::kKeyAllAccess, &handle) != platform::kOk) return;
    registry.DeleteValue(handle.get(), name);
  };
}

inline void DeleteTree(platform::Registry& registry, std::uint32_t root, const std::string& key) {
  platform::OwnedKey handle;
  if (registry.Open(root, key, platform::kKeyAllAccess, &handle) != platform::kOk) return;
  std::vector<std::string> children;
  std::string name;
  for (std::uint32_t i = 0; registry.EnumKey(handle.get(), i, &name) == platform::kOk; ++i) {
    children.push_back(key + "\\" + name);
  }
  handle.Close();
  for (const std::string& child : children) DeleteTree(registry, root, child);
  registry.DeleteKey(root, key);
}

inline std::function<void(platform::Registry&)> VanishKey(std::uint32_t root, std::string key) {
  return [=](platform::Registry& registry) { DeleteTree(registry, root, key); };
}

inline std::function<void(platform::Registry&)> ChangeText(std::uint32_t root, std::string key,
                                                           std::string name, std::string text) {
  return [=](platform::Registry& registry) {
    platform::OwnedKey handle;
    if (registry.Open(root, key, platform::kKeyAllAccess, &handle) != platform::kOk) return;
    std::uint32_t type = platform::kRegSz;
    std::string data;
    registry.QueryValue(handle.get(), name, &type, &data);
    registry.SetValue(handle.get(), name, type, text);
  };
}

class FaultyRegistry : public platform::Registry {
 public:
  explicit FaultyRegistry(platform::Registry& registry) : registry_(registry) {}

  void Add(RegistryFault fault) { faults_.push_back({std::move(fault), 0}); }
  // True when every fault met its call.
  bool AllFired() const {
    for (const Armed& armed : faults_) {
      if (armed.matched < armed.fault.nth) return false;
    }
    return true;
  }

  long QueryCounts(platform::KeyHandle key, std::uint32_t* subkeys,
                   std::uint32_t* values) override {
    if (auto status = Meet(RegistryCall::kQueryCounts, PathOf(key), std::nullopt)) return *status;
    return registry_.QueryCounts(key, subkeys, values);
  }
  long EnumKey(platform::KeyHandle key, std::uint32_t index, std::string* name) override {
    if (auto status = Meet(RegistryCall::kEnumKey, PathOf(key), std::nullopt)) return *status;
    return registry_.EnumKey(key, index, name);
  }
  long EnumValue(platform::KeyHandle key, std::uint32_t index, platform::RegValue* value) override {
    if (auto status = Meet(RegistryCall::kEnumValue, PathOf(key), std::nullopt)) return *status;
    return registry_.EnumValue(key, index, value);
  }
  long EnumRawValue(platform::KeyHandle key, std::uint32_t index,
                    platform::RegValue* value) override {
    // A fault may name the value the call is about to read.
    platform::RegValue next;
    const std::optional<std::string> name =
        registry_.EnumValue(key, index, &next) == platform::kOk
            ? std::optional<std::string>(next.name)
            : std::nullopt;
    if (auto status = Meet(RegistryCall::kEnumRawValue, PathOf(key), name)) return *status;
    return registry_.EnumRawValue(key, index, value);
  }
  long QueryValue(platform::KeyHandle key, const std::string& name, std::uint32_t* type,
                  std::string* data) override {
    if (auto status = Meet(RegistryCall::kQueryValue, PathOf(key), name)) return *status;
    return registry_.QueryValue(key, name, type, data);
  }
  long QueryRawValue(platform::KeyHandle key, const std::string& name, std::uint32_t* type,
                     std::string* bytes) override {
    if (auto status = Meet(RegistryCall::kQueryRawValue, PathOf(key), name)) return *status;
    return registry_.QueryRawValue(key, name, type, bytes);
  }
  long SetValue(platform::KeyHandle key, const std::string& name, std::uint32_t type,
                const std::string& data) override {
    if (auto status = Meet(RegistryCall::kSetValue, PathOf(key), name)) return *status;
    return registry_.SetValue(key, name, type, data);
  }
  long DeleteValue(platform::KeyHandle key, const std::string& name) override {
    if (auto status = Meet(RegistryCall::kDeleteValue, PathOf(key), name)) return *status;
    return registry_.DeleteValue(key, name);
  }
  long DeleteKey(platform::KeyHandle parent, const std::string& path) override {
    return registry_.DeleteKey(parent, path);
  }
  long KeyPlace(platform::KeyHandle key, std::uint32_t* root, std::string* path) override {
    if (auto status = Meet(RegistryCall::kKeyPlace, PathOf(key), std::nullopt)) return *status;
    return registry_.KeyPlace(key, root, path);
  }
  std::string CurrentUserSid() override { return registry_.CurrentUserSid(); }

 protected:
  long OpenKeyHandle(platform::KeyHandle parent, const std::string& path, std::uint32_t access,
                     platform::KeyHandle* key) override {
    const std::string full = Below(parent, path);
    if (auto status = Meet(RegistryCall::kOpen, full, std::nullopt)) return *status;
    const long status = ForwardOpen(registry_, parent, path, access, key);
    if (status == platform::kOk) paths_[*key] = full;
    return status;
  }
  long CreateKeyHandle(platform::KeyHandle parent, const std::string& path,
                       platform::KeyHandle* key) override {
    const std::string full = Below(parent, path);
    if (auto status = Meet(RegistryCall::kCreate, full, std::nullopt)) return *status;
    const long status = ForwardCreate(registry_, parent, path, key);
    if (status == platform::kOk) paths_[*key] = full;
    return status;
  }
  long CloseKeyHandle(platform::KeyHandle key) override {
    paths_.erase(key);
    return ForwardClose(registry_, key);
  }

 private:
  struct Armed {
    RegistryFault fault;
    int matched;
  };

  std::string PathOf(platform::KeyHandle key) const {
    const auto found = paths_.find(key);
    return found == paths_.end() ? std::string() : found->second;
  }
  std::string Below(platform::KeyHandle parent, const std::string& path) const {
    const std::string above = PathOf(parent);
    if (above.empty() || path.empty()) return above + path;
    return above + "\\" + path;
  }
  // The status a fault answers with, if one fires and answers.
  std::optional<long> Meet(RegistryCall call, const std::string& key,
                           const std::optional<std::string>& value) {
    for (Armed& armed : faults_) {
      const RegistryFault& fault = armed.fault;
      if (fault.call != call || !common::EqualIgnoringAsciiCase(fault.key, key)) continue;
      if (fault.value && (!value || !common::EqualIgnoringAsciiCase(*fault.value, *value))) {
        continue;
      }
      if (++armed.matched != fault.nth) continue;
      if (fault.change) fault.change(registry_);
      if (fault.status != platform::kOk) return fault.status;
    }
    return std::nullopt;
  }

  platform::Registry& registry_;
  std::vector<Armed> faults_;
  std::map<platform::KeyHandle, std::string> paths_;
};

}  // namespace fakes
