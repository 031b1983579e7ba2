// What a problem row keeps of the data the scan read: a digest of the
// value's type and data instead of a copy, so a list of a hundred thousand
// rows stays small, and the repair can still tell whether a value holds
// what was listed.
#pragma once

#include <cstdint>
#include <string_view>

namespace scan {

// The digest of a row whose value the scan did not read (a key listed for
// having no value at all): no value matches it.
inline constexpr std::uint64_t kNothingRead = 0;

// The digest of a value as the registry reader enumerates it (string types
// as UTF-8). Never kNothingRead.
std::uint64_t ValueDigest(std::uint32_t type, std::string_view data);
// The same digest from the bytes as stored (string types as UTF-16 LE), as
// an undo file saves them.
std::uint64_t RawValueDigest(std::uint32_t type, std::string_view bytes);

}  // namespace scan
