/*
 * Splits key paths into their names and looks for each Windows record's name list at every
 * position in a path. "<ControlSet>" stands for any control set, and a "Wow6432Node" right after
 * "Software" is skipped. The record lists are split once, on first use.
 */
#include "scan/system_records.h"

#include <algorithm>
#include <vector>

#include "common/strings.h"

namespace scan {
namespace {

using common::EqualIgnoringAsciiCase;

// The names of `path`, in order.
std::vector<std::string_view> NamesOf(std::string_view path) {
  std::vector<std::string_view> names;
  // "" gives no names and a trailing "\" adds no empty name, but a leading "\" gives an empty
  // first name.
  while (!path.empty()) {
    const std::size_t slash = path.find('\\');
    names.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return names;
}

// "CurrentControlSet" or "ControlSet" followed by digits.
bool IsControlSet(std::string_view name) {
  if (EqualIgnoringAsciiCase(name, "CurrentControlSet")) return true;
  constexpr std::string_view kPrefix = "ControlSet";
  // "ControlSet" alone, with no digits after it, is not a control set.
  if (name.size() <= kPrefix.size() ||
      !EqualIgnoringAsciiCase(name.substr(0, kPrefix.size()), kPrefix)) {
    return false;
  }
  return std::all_of(name.begin() + kPrefix.size(), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

bool NameMatches(std::string_view pattern, std::string_view name) {
  return pattern == "<ControlSet>" ? IsControlSet(name) : EqualIgnoringAsciiCase(pattern, name);
}

// The number of path names a match of `record` starting at `from` takes, or
// 0 when it does not match there.
std::size_t MatchEnd(const std::vector<std::string_view>& record,
                     const std::vector<std::string_view>& names, std::size_t from) {
  std::size_t at = from;
  for (const std::string_view pattern : record) {
    if (at == names.size() || !NameMatches(pattern, names[at])) return 0;
    ++at;
    // The 32-bit view of a Software key holds the same records.
    if (EqualIgnoringAsciiCase(pattern, "Software") && at < names.size() &&
        EqualIgnoringAsciiCase(names[at], "Wow6432Node")) {
      ++at;
    }
  }
  // This is the path position just past the match, so a match found further in returns a larger
  // number. For "Software\Policies" in "Software\Wow6432Node\Policies\X" from 0: 1, 2 after the
  // skip, then 3.
  return at;
}

const std::vector<std::vector<std::string_view>>& RecordNames() {
  // A static local is set up once, even when the first calls race.
  static const std::vector<std::vector<std::string_view>> records = [] {
    std::vector<std::vector<std::string_view>> all;
    for (const SystemRecord& record : kSystemRecords) all.push_back(NamesOf(record.key));
    return all;
  }();
  return records;
}

}  // namespace

std::size_t KeyDepth(std::string_view path) { return NamesOf(path).size(); }

bool IsSystemRecordKey(std::string_view path, std::size_t start_depth) {
  const std::vector<std::string_view> names = NamesOf(path);
  for (const std::vector<std::string_view>& record : RecordNames()) {
    for (std::size_t from = 0; from + record.size() <= names.size(); ++from) {
      // With the VxD start "SYSTEM\CurrentControlSet\Services\VxD" (depth 4),
      // "<ControlSet>\Services" ends at 3. Since 3 is not above 4, that start key and its sub-keys
      // are walked.
      if (MatchEnd(record, names, from) > start_depth) return true;
    }
  }
  return false;
}

}  // namespace scan
