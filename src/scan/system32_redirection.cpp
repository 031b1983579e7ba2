#include "scan/system32_redirection.h"

#include "common/strings.h"

namespace scan {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Reads the names of a path one after the other, skipping empty and "."
// names, and tells where the last one read begins.
class NameReader {
 public:
  explicit NameReader(std::string_view path) : path_(path) {}

  // The next name; empty at the end.
  std::string_view Next() {
    for (;;) {
      while (at_ < path_.size() && IsSeparator(path_[at_])) ++at_;
      start_ = at_;
      while (at_ < path_.size() && !IsSeparator(path_[at_])) ++at_;
      const std::string_view name = path_.substr(start_, at_ - start_);
      if (name != ".") return name;
    }
  }
  std::size_t start() const { return start_; }

 private:
  std::string_view path_;
  std::size_t at_ = 0;
  std::size_t start_ = 0;
};

bool Is(std::string_view name, std::string_view expected) {
  return common::EqualIgnoringAsciiCase(name, expected);
}

// The System32 folders that 32-bit programs see as they are.
bool IsLeftAlone(NameReader names) {
  const std::string_view first = names.Next();
  for (const char* exempt : {"catroot", "catroot2", "driverstore", "logfiles", "spool"}) {
    if (Is(first, exempt)) return true;
  }
  return Is(first, "drivers") && Is(names.Next(), "etc");
}

// Reads the names of the Windows folder off the front of `names`: false
// when the path does not lie in it (or there is no Windows folder).
bool ReadWindowsFolder(NameReader& names, std::string_view windows_folder) {
  NameReader windows(windows_folder);
  std::string_view expected = windows.Next();
  if (expected.empty()) return false;  // no Windows folder to compare with
  for (; !expected.empty(); expected = windows.Next()) {
    if (!Is(names.Next(), expected)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> SysWow64Counterpart(std::string_view path,
                                               std::string_view windows_folder) {
  NameReader names(path);
  if (!ReadWindowsFolder(names, windows_folder)) return std::nullopt;
  if (!Is(names.Next(), "System32")) return std::nullopt;
  const std::size_t system32 = names.start();
  if (IsLeftAlone(names)) return std::nullopt;
  if (names.Next().empty()) return std::nullopt;  // System32 itself
  std::string counterpart(path);
  counterpart.replace(system32, 8, "SysWOW64");
  return counterpart;
}

std::optional<std::string> System32ForSysnative(std::string_view path,
                                                std::string_view windows_folder) {
  NameReader names(path);
  if (!ReadWindowsFolder(names, windows_folder)) return std::nullopt;
  if (!Is(names.Next(), "Sysnative")) return std::nullopt;
  std::string system32(path);
  system32.replace(names.start(), 9, "System32");
  return system32;
}

}  // namespace scan
