/*
 * Makes a path absolute by splitting it into a root (a drive such as "C:" or a share
 * "\\server\share") and the names below it, taking whichever part the path lacks from the current
 * folder. It then resolves "." and ".." in the names and joins root and names again. RootLength
 * finds where a root ends, Normalized cleans the names, and FullPath decides which form the path
 * has.
 */
#include "common/full_path.h"

#include <algorithm>
#include <vector>

#include "common/strings.h"

namespace common {
namespace {

bool IsSeparator(char c) { return c == '\\'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(const std::string& path) { return path.size() >= 2 && IsLetter(path[0]) && path[1] == ':'; }

bool IsUnc(const std::string& path) { return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]); }

// Where the root of an absolute path ends: after "C:" or "\\server\share".
std::size_t RootLength(const std::string& absolute) {
  // A path that is not UNC has a root of 2 characters when it starts with a drive letter, and no
  // root otherwise.
  if (!IsUnc(absolute)) return HasDrive(absolute) ? 2 : 0;
  const std::size_t server_end = absolute.find('\\', 2);
  // A server with no share, "\\s", is all root.
  if (server_end == std::string::npos) return absolute.size();
  const std::size_t share_end = absolute.find('\\', server_end + 1);
  return share_end == std::string::npos ? absolute.size() : share_end;
}

// The names of `below`, "." and ".." resolved, joined by "\".
std::string Normalized(const std::string& below) {
  std::vector<std::string> names;
  for (const std::string& name : Split(below, '\\')) {
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // At the root ".." has nothing to remove and is dropped, so the result never climbs above
      // the root.
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(name);
  }
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : "\\") + name;
  return joined;
}

}  // namespace

std::string FullPath(const std::string& path, const std::string& current_folder) {
  std::string text = path;
  std::replace(text.begin(), text.end(), '/', '\\');
  // Slashes are turned first, so "//?/x" also comes back unchanged, as "\\?\x".
  if (text.starts_with("\\\\?\\") || text.starts_with("\\\\.\\")) return text;

  const std::string current = [&current_folder] {
    std::string folder = current_folder;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return folder;
  }();
  const std::size_t current_root = RootLength(current);
  std::string root;
  std::string below;
  if (IsUnc(text)) {
    const std::size_t length = RootLength(text);
    root = text.substr(0, length);
    below = text.substr(length);
  } else if (HasDrive(text) && text.size() > 2 && IsSeparator(text[2])) {
    root = text.substr(0, 2);
    below = text.substr(2);
  } else if (HasDrive(text)) {
    // Drive-relative: the current folder is the drive's folder when on it.
    const bool on_drive = HasDrive(current) && UpperAscii(current[0]) == UpperAscii(text[0]);
    // Example: "C:a" with current folder "C:\Work" gives root "C:" and below "\Work\a", so
    // "C:\Work\a"; with current folder "D:\Work" it gives "C:\a".
    root = on_drive ? current.substr(0, 2) : text.substr(0, 2);
    below = (on_drive ? current.substr(current_root) : "") + "\\" + text.substr(2);
  } else if (!text.empty() && IsSeparator(text[0])) {
    root = current.substr(0, current_root);
    below = text;
  } else {
    root = current.substr(0, current_root);
    // Example: "a\..\b" against "C:\Work" gives below "\Work\a\..\b", which normalizes to
    // "Work\b", so the result is "C:\Work\b".
    below = current.substr(current_root) + "\\" + text;
  }

  const std::string names = Normalized(below);
  // A share root with no names stays "\\s\h" with no trailing separator, while a drive root gets
  // one: "C:" and no names give "C:\".
  std::string full = IsUnc(root) && names.empty() ? root : root + "\\" + names;
  // The trailing separator is kept only when there are names, so a root never ends up with two.
  if (!names.empty() && !text.empty() && IsSeparator(text.back())) full += '\\';
  return full;
}

}  // namespace common
