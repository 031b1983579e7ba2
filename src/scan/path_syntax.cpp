#include "scan/path_syntax.h"

#include <algorithm>
#include <cstring>

#include "common/utf16.h"

namespace scan {
namespace {

constexpr std::size_t kLongestName = 255;  // UTF-16 units, on every Windows file system

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsRefusedCharacter(char c) {
  return c != '\0' && (static_cast<unsigned char>(c) < 0x20 || std::strchr("\"<>|*?", c));
}

// The text after a long-form or device prefix ("\\?\", "\\.\") and a drive
// ("C:"): what the colon and character rules apply to.
std::string_view AfterPrefixAndDrive(std::string_view path) {
  if (path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\")) path.remove_prefix(4);
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  return path;
}

// A stream's name follows the file's name after one colon, and its type
// (which begins with "$") after a second.
bool IsStreamName(std::string_view last_name) {
  const std::size_t first = last_name.find(':');
  if (first == std::string_view::npos) return true;
  const std::size_t second = last_name.find(':', first + 1);
  if (second == std::string_view::npos) return true;
  return last_name.find(':', second + 1) == std::string_view::npos &&
         last_name.substr(second + 1).starts_with('$');
}

bool HoldsOverlongName(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::find_if(path.begin() + start, path.end(), IsSeparator) - path.begin();
    if (common::Utf16Length(path.substr(start, end - start)) > kLongestName) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool CannotExist(std::string_view path) {
  const std::string_view rest = AfterPrefixAndDrive(path);
  if (std::any_of(rest.begin(), rest.end(), IsRefusedCharacter)) return true;
  const auto last_separator = std::find_if(rest.rbegin(), rest.rend(), IsSeparator);
  const std::size_t last_name = rest.size() - (last_separator - rest.rbegin());
  if (rest.substr(0, last_name).find(':') != std::string_view::npos) return true;
  if (!IsStreamName(rest.substr(last_name))) return true;
  return HoldsOverlongName(path);
}

}  // namespace scan
