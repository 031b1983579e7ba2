// A registry that counts what a scan reads through it: the keys it opens
// and the values it enumerates. Everything else passes straight through.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace console {

// Wraps another platform::Registry, forwards every call to it, and counts two things on the way:
// key opens that succeed and EnumValue calls that succeed. Opens arrive through the protected
// OpenKeyHandle, which passes them on with ForwardOpen; creates and closes are passed on the same
// way without counting. Both counters start at zero, only grow, and are read through keys_opened
// and values_read. Only a reference to the inner registry is kept, so it must outlive this
// wrapper.
class CountingRegistry : public platform::Registry {
 public:
  explicit CountingRegistry(platform::Registry& inner) : inner_(inner) {}

  std::uint64_t keys_opened() const { return keys_opened_; }
  std::uint64_t values_read() const { return values_read_; }

  long QueryCounts(platform::KeyHandle key, std::uint32_t* subkeys,
                   std::uint32_t* values) override {
    return inner_.QueryCounts(key, subkeys, values);
  }
  long EnumKey(platform::KeyHandle key, std::uint32_t index, std::string* name) override {
    return inner_.EnumKey(key, index, name);
  }
  long EnumValue(platform::KeyHandle key, std::uint32_t index,
                 platform::RegValue* value) override {
    const long status = inner_.EnumValue(key, index, value);
    // Only a successful enumeration counts, so the call past the last index, which ends an
    // enumeration with a status other than kOk, adds nothing; EnumRawValue and the Query calls are
    // never counted.
    if (status == platform::kOk) ++values_read_;
    return status;
  }
  long EnumRawValue(platform::KeyHandle key, std::uint32_t index,
                    platform::RegValue* value) override {
    return inner_.EnumRawValue(key, index, value);
  }
  long QueryValue(platform::KeyHandle key, const std::string& name, std::uint32_t* type,
                  std::string* data) override {
    return inner_.QueryValue(key, name, type, data);
  }
  long QueryRawValue(platform::KeyHandle key, const std::string& name, std::uint32_t* type,
                     std::string* bytes) override {
    return inner_.QueryRawValue(key, name, type, bytes);
  }
  long SetValue(platform::KeyHandle key, const std::string& name, std::uint32_t type,
                const std::string& data) override {
    return inner_.SetValue(key, name, type, data);
  }
  long DeleteValue(platform::KeyHandle key, const std::string& name) override {
    return inner_.DeleteValue(key, name);
  }
  long DeleteKey(platform::KeyHandle parent, const std::string& path) override {
    return inner_.DeleteKey(parent, path);
  }
  long KeyPlace(platform::KeyHandle key, std::uint32_t* root, std::string* path) override {
    return inner_.KeyPlace(key, root, path);
  }
  std::string CurrentUserSid() override { return inner_.CurrentUserSid(); }

 protected:
  long OpenKeyHandle(platform::KeyHandle parent, const std::string& path, std::uint32_t access,
                     platform::KeyHandle* key) override {
    const long status = ForwardOpen(inner_, parent, path, access, key);
    // A failed open, such as access denied or a missing key, is not counted, and a key made
    // through CreateKeyHandle is not counted either.
    if (status == platform::kOk) ++keys_opened_;
    return status;
  }
  long CreateKeyHandle(platform::KeyHandle parent, const std::string& path,
                       platform::KeyHandle* key) override {
    return ForwardCreate(inner_, parent, path, key);
  }
  long CloseKeyHandle(platform::KeyHandle key) override { return ForwardClose(inner_, key); }

 private:
  platform::Registry& inner_;
  std::uint64_t keys_opened_ = 0;
  std::uint64_t values_read_ = 0;
};

}  // namespace console
