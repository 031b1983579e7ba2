// The registry interface over the wide Win32 registry API.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

namespace platform {

class Win32Registry : public Registry {
 public:
  long QueryCounts(KeyHandle key, std::uint32_t* subkeys, std::uint32_t* values) override;
  long EnumKey(KeyHandle key, std::uint32_t index, std::string* name) override;
  long EnumValue(KeyHandle key, std::uint32_t index, RegValue* value) override;
  long EnumRawValue(KeyHandle key, std::uint32_t index, RegValue* value) override;
  long QueryValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                  std::string* data) override;
  long QueryRawValue(KeyHandle key, const std::string& name, std::uint32_t* type,
                     std::string* bytes) override;
  long SetValue(KeyHandle key, const std::string& name, std::uint32_t type,
                const std::string& data) override;
  long DeleteValue(KeyHandle key, const std::string& name) override;
  long DeleteKey(KeyHandle parent, const std::string& path) override;
  long KeyPlace(KeyHandle key, std::uint32_t* root, std::string* path) override;
  std::string CurrentUserSid() override;

 protected:
  long OpenKeyHandle(KeyHandle parent, const std::string& path, std::uint32_t access,
                     KeyHandle* key) override;
  long CreateKeyHandle(KeyHandle parent, const std::string& path, KeyHandle* key) override;
  long CloseKeyHandle(KeyHandle key) override;

 private:
  // Data as the interface gives it: string types in UTF-8, the rest raw.
  void TakeData(std::uint32_t type, unsigned long bytes, std::string* data);
  // The value at `index`, its data converted as TakeData does or raw.
  long Enumerate(KeyHandle key, std::uint32_t index, bool raw, RegValue* value);
  // Makes data_ hold at least `bytes` bytes.
  void GrowData(unsigned long bytes);
  // Reads the named value into data_; its type and size in bytes.
  long QueryBytes(KeyHandle key, const std::string& name, std::uint32_t* type,
                  unsigned long* bytes);

  // Reused from call to call: a whole-registry scan enumerates every value.
  std::wstring name_;
  std::vector<wchar_t> data_;  // wchar_t keeps string data aligned
  std::wstring wide_;          // names and paths on their way in
};

}  // namespace platform
