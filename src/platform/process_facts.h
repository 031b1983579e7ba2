// What the running process may do, as its access token says: tidescan reads
// the registry with the rights it was started with and says so.
#pragma once

namespace platform {

struct ProcessFacts {
  // The token carries the administrators' full rights (an elevated start,
  // or an administrator with User Account Control off, or the system).
  bool elevated = false;
  // The process runs as LocalSystem (S-1-5-18): a service, a management
  // agent, a scheduled task set to run as SYSTEM. Its HKEY_CURRENT_USER is
  // the system account's own hive.
  bool system_account = false;

  bool operator==(const ProcessFacts&) const = default;
};

}  // namespace platform
