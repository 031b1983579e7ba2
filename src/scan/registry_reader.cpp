// The registry read routines. Every failure reads as 0, false or "".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "common/strings.h"
#include "scan/registry_reader.h"

namespace scan {

namespace {

// Two upper-case hex digits per byte, one space between bytes.
std::string HexBytes(const std::string& data) {
  std::string text;
  text.reserve(data.size() * 3);
  char digits[3];
  for (const char byte : data) {
    if (!text.empty()) text += ' ';
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
    text += digits;
  }
  return text;
}

}  // namespace

std::string ValueDataText(std::uint32_t type, const std::string& data) {
  if (platform::IsStringType(type)) return common::CutAtNul(data);
  if (type != platform::kRegDword || data.size() > 4) return {};
  // Read into a zeroed 32-bit integer: shorter data leaves the high bytes 0.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
  }
  return std::to_string(static_cast<std::int32_t>(value));
}

platform::OwnedKey RegistryReader::OpenRegKey(platform::KeyHandle root, const std::string& path) {
  platform::OwnedKey key;
  Observe(registry_.Open(root, path, scan_access_, &key));
  return key;
}

const std::vector<platform::KeyLocation>& RegistryReader::RootPlaces(platform::KeyHandle root) {
  const auto known = root_places_.find(root);
  if (known != root_places_.end()) return known->second;
  if (!user_sid_) user_sid_ = registry_.CurrentUserSid();
  const std::string& sid = *user_sid_;
  std::vector<platform::KeyLocation> places;
  switch (root) {
    case platform::kLocalMachine:
    case platform::kUsers:
      places.push_back({static_cast<std::uint32_t>(root), ""});
      break;
    case platform::kCurrentUser:
      if (!sid.empty()) places.push_back({platform::kUsers, sid});
      break;
    case platform::kClassesRoot:
      // The merged view opens the user's key where there is one.
      places.push_back({platform::kLocalMachine, "SOFTWARE\\Classes"});
      if (!sid.empty()) places.push_back({platform::kUsers, sid + "_Classes"});
      break;
    default:
      break;
  }
  return root_places_.emplace(root, std::move(places)).first->second;
}

namespace {

// True when `place` is `base` and `path` joined by "\", letters in any case.
bool IsPlaceOf(std::string_view base, std::string_view path, std::string_view place) {
  if (base.empty() || path.empty()) {
    return place.size() == base.size() + path.size() &&
           common::EqualIgnoringAsciiCase(place, base.empty() ? path : base);
  }
  return place.size() == base.size() + 1 + path.size() && place[base.size()] == '\\' &&
         common::EqualIgnoringAsciiCase(place.substr(0, base.size()), base) &&
         common::EqualIgnoringAsciiCase(place.substr(base.size() + 1), path);
}

}  // namespace

std::optional<platform::KeyLocation> RegistryReader::PlaceElsewhere(platform::KeyHandle root,
                                                                    const std::string& path,
                                                                    platform::KeyHandle key) {
  const std::vector<platform::KeyLocation>& bases = RootPlaces(root);
  if (bases.empty()) return std::nullopt;
  platform::KeyLocation place;
  if (registry_.KeyPlace(key, &place.root, &place.path) != platform::kOk) return std::nullopt;
  const bool here = std::any_of(bases.begin(), bases.end(), [&](const platform::KeyLocation& base) {
    return base.root == place.root && IsPlaceOf(base.path, path, place.path);
  });
  if (here) return std::nullopt;
  return place;
}

bool RegistryReader::LeadsElsewhere(platform::KeyHandle root, const std::string& path,
                                    platform::KeyHandle key) {
  return PlaceElsewhere(root, path, key).has_value();
}

std::optional<std::string> RegistryReader::StartKeyPath(platform::KeyHandle root,
                                                         const std::string& path) {
  platform::OwnedKey key;
  const long status = registry_.Open(root, path, platform::kDefaultAccess, &key);
  if (status == platform::kNotFound || status == platform::kBadKey) return std::nullopt;
  if (status != platform::kOk) return path;
  const std::optional<platform::KeyLocation> place = PlaceElsewhere(root, path, key.get());
  // Only a place in the root itself can be named below it; any other start
  // stays as asked, and the scan finds that it leads elsewhere.
  const bool same_root = place && place->root == root &&
                         (root == platform::kLocalMachine || root == platform::kUsers);
  return same_root ? place->path : path;
}

KeyCounts RegistryReader::QueryKeyCounts(platform::KeyHandle key) {
  KeyCounts counts;
  // A key that was not opened was told of already.
  if (key == 0) return {};
  const long status = registry_.QueryCounts(key, &counts.subkeys, &counts.values);
  if (status == platform::kOk) return counts;
  Observe(status);
  return {};
}

// Cut at NUL and trimmed here once, so callers take the name as it is.
std::string RegistryReader::EnumSubKeyName(platform::KeyHandle key, std::uint32_t index) {
  std::string name;
  const long status = registry_.EnumKey(key, index, &name);
  if (status == platform::kOk) return common::Trim(common::CutAtNul(name));
  // A sub-key whose name cannot be read is one the scan cannot enter; past
  // the end (keys deleted during the scan) there is none.
  if (status != platform::kNoMoreItems) Observe(status);
  return {};
}

ValueText RegistryReader::EnumValueText(platform::KeyHandle key, std::uint32_t index) {
  platform::RegValue value;
  if (registry_.EnumValue(key, index, &value) != platform::kOk) return {};
  ValueText result;
  result.name = common::Trim(common::CutAtNul(value.name));
  result.type = value.type;
  if (result.name == value.name) {
    // Reading it again by the same name would give the same data.
    result.text = ValueDataText(value.type, value.data);
    result.read_digest = ValueDigest(value.type, value.data);
    return result;
  }
  // The data is read again by the trimmed name, which is another value or
  // none, into a buffer sized for the enumerated data.
  std::uint32_t type = 0;
  std::string data;
  if (registry_.QueryValue(key, result.name, &type, &data) != platform::kOk) return result;
  if (platform::IsStringType(value.type) && data.size() > value.data.size()) return result;
  result.text = ValueDataText(value.type, data);
  result.read_digest = ValueDigest(type, data);
  return result;
}

std::string RegistryReader::ReadValueText(platform::KeyHandle root, const std::string& path,
                                          const std::string& name) {
  platform::OwnedKey key;
  if (registry_.Open(root, path, platform::kDefaultAccess, &key) != platform::kOk) return {};
  std::uint32_t type = 0;
  std::string data;
  if (registry_.QueryValue(key.get(), name, &type, &data) != platform::kOk) return {};
  return type == platform::kRegBinary ? HexBytes(data) : ValueDataText(type, data);
}

bool RegistryReader::RegKeyExists(platform::KeyHandle root, const std::string& path) {
  platform::OwnedKey key;
  const long status = registry_.Open(root, path, platform::kDefaultAccess, &key);
  return status != platform::kNotFound && status != platform::kBadKey;
}

}  // namespace scan
