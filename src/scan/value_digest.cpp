#include "scan/value_digest.h"

#include <functional>
#include <string>

#include "common/utf16.h"
#include "platform/registry.h"

namespace scan {

std::uint64_t ValueDigest(std::uint32_t type, std::string_view data) {
  // 64 bits: a changed value that digests the same is not to be expected.
  const std::uint64_t digest =
      std::hash<std::string_view>{}(data) ^ (std::uint64_t{type} * 0x9E3779B97F4A7C15u);
  return digest == kNothingRead ? 1 : digest;
}

std::uint64_t RawValueDigest(std::uint32_t type, std::string_view bytes) {
  if (!platform::IsStringType(type)) return ValueDigest(type, bytes);
  // As the registry converts text for the reader: an odd last byte is dropped.
  return ValueDigest(type, common::Utf16ToWtf8(common::Utf16FromLeBytes(bytes)));
}

}  // namespace scan
