// The registry as a user sees it on Windows. Elevated, every key opens as
// asked. Not elevated (a standard user, or an administrator's unelevated
// token), the machine's keys (HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT and
// HKEY_USERS but the user's own hives) refuse every open that asks for a
// right to write, and an open that asks for whatever is allowed gets
// reading only. It remembers the access each key was last opened with.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "common/strings.h"
#include "platform/memory_registry.h"

namespace fakes {

class UserRightsRegistry : public platform::MemoryRegistry {
 public:
  // KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_CREATE_LINK, DELETE, WRITE_DAC, WRITE_OWNER.
  static constexpr std::uint32_t kWriteRights = 0x2 | 0x4 | 0x20 | 0x10000 | 0x40000 | 0x80000;
  static constexpr std::uint32_t kMaximumAllowed = 0x02000000;

  void set_elevated(bool elevated) { elevated_ = elevated; }

  // The access the last open of `path` below `root` asked for; nothing when
  // it was never opened. Paths compare without case.
  std::optional<std::uint32_t> AccessAsked(std::uint32_t root, const std::string& path) const {
    const auto found = asked_.find({root, common::UpperAscii(path)});
    if (found == asked_.end()) return std::nullopt;
    return found->second;
  }

 protected:
  long OpenKeyHandle(platform::KeyHandle parent, const std::string& path, std::uint32_t access,
                     platform::KeyHandle* key) override {
    const Place place = Below(parent, path);
    asked_[{place.root, common::UpperAscii(place.path)}] = access;
    if (IsMachineKey(place)) {
      if (access == platform::kDefaultAccess || (access & kMaximumAllowed) != 0) {
        access = platform::kKeyRead;
      } else if ((access & kWriteRights) != 0) {
        *key = 0;
        return platform::kAccessDenied;
      }
    }
    const long status = MemoryRegistry::OpenKeyHandle(parent, path, access, key);
    if (status == platform::kOk) places_[*key] = place;
    return status;
  }
  long CreateKeyHandle(platform::KeyHandle parent, const std::string& path,
                       platform::KeyHandle* key) override {
    const Place place = Below(parent, path);
    if (IsMachineKey(place)) {
      *key = 0;
      return platform::kAccessDenied;
    }
    const long status = MemoryRegistry::CreateKeyHandle(parent, path, key);
    if (status == platform::kOk) places_[*key] = place;
    return status;
  }
  long CloseKeyHandle(platform::KeyHandle key) override {
    places_.erase(key);
    return MemoryRegistry::CloseKeyHandle(key);
  }

 private:
  struct Place {
    std::uint32_t root = 0;
    std::string path;
  };

  Place Below(platform::KeyHandle parent, const std::string& path) const {
    const auto found = places_.find(parent);
    if (found == places_.end()) return {static_cast<std::uint32_t>(parent), path};
    const Place& above = found->second;
    return {above.root, above.path.empty() || path.empty() ? above.path + path
                                                           : above.path + "\\" + path};
  }

  // Keys this user may not write: all but the user's own hives when not
  // elevated (HKEY_USERS\<SID> and HKEY_USERS\<SID>_Classes).
  bool IsMachineKey(const Place& place) {
    if (elevated_) return false;
    if (place.root == platform::kUsers) {
      const std::string hive = common::UpperAscii(common::Before(place.path, "\\"));
      const std::string sid = common::UpperAscii(CurrentUserSid());
      return sid.empty() || (hive != sid && hive != sid + "_CLASSES");
    }
    return place.root == platform::kLocalMachine || place.root == platform::kClassesRoot;
  }

  std::map<std::pair<std::uint32_t, std::string>, std::uint32_t> asked_;
  std::map<platform::KeyHandle, Place> places_;
  bool elevated_ = false;
};

}  // namespace fakes
