// Windows' own records: keys whose values name files that may be missing
// on purpose or only for now, and whose loss breaks Windows or what it
// keeps for a product. The walker neither judges nor enters them.
#pragma once

#include <cstddef>
#include <string_view>

namespace scan {

// One record key and why it is never judged. `key` holds whole key names
// joined by "\", matched without letter case anywhere in a path (a hive
// mounted below another key still holds them, and every user's hive has
// its own). "Software" there also matches the 32-bit view
// "Software\Wow6432Node"; "<ControlSet>" matches any control set
// ("CurrentControlSet", "ControlSet001", ...).
struct SystemRecord {
  std::string_view key;
  std::string_view why;
};

inline constexpr SystemRecord kSystemRecords[] = {
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
     "Userinit and Shell start every desktop; its notification and Group Policy DLLs run at "
     "each logon. Without Userinit no user can log on."},
    {"<ControlSet>\\Control\\Session Manager",
     "pending file renames, BootExecute, KnownDLLs, the paging files and the system "
     "environment: a missing source there is normal until the next restart."},
    {"<ControlSet>\\Services",
     "every driver and service: an image or DLL may be missing only until a pending rename "
     "runs."},
    {"Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList",
     "where each user's profile lives; without it Windows makes the user a new, empty one."},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
     "a redirected folder may be on a drive that is gone only for now."},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
     "a redirected folder may be on a drive that is gone only for now."},
    {"Software\\Policies",
     "an administrator's rules: some name programs that are meant never to exist."},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Policies",
     "an administrator's rules: some name programs that are meant never to exist."},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
     "a setup step waiting for the next logon; its file may come with it."},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx",
     "a setup step waiting for the next logon; its file may come with it."},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing",
     "Windows' servicing store: what updates and features install and remove."},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate",
     "Windows Update's state, with files it has yet to place."},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\SideBySide",
     "the side-by-side assembly store that programs load their libraries from."},
    {"Software\\Microsoft\\Installer",
     "Windows Installer's products: a feature installed on first use or a source on "
     "removable media is missing on purpose; without it the product cannot be repaired, "
     "patched or uninstalled."},
    {"Software\\Microsoft\\Windows\\CurrentVersion\\Installer",
     "Windows Installer's component paths and folders, as above."},
    {"Software\\Classes\\Installer", "Windows Installer's advertised products, as above."},
};

// True when `path` (key names below a root, joined by "\") is a record key
// or lies below one. A record key that also holds the first `start_depth`
// names of the path does not count: an area that starts inside a record on
// purpose (the virtual device drivers below the services) walks its own
// start key.
bool IsSystemRecordKey(std::string_view path, std::size_t start_depth = 0);

// The number of names in `path` ("" has none).
std::size_t KeyDepth(std::string_view path);

}  // namespace scan
