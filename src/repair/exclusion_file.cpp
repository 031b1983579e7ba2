#include "repair/exclusion_file.h"

#include <charconv>

#include "common/strings.h"

namespace repair {

namespace {

constexpr char kSeparator[] = ";;";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t at; (at = line.find(kSeparator, start)) != std::string::npos; start = at + 2) {
    fields.push_back(line.substr(start, at - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// "True"/"False" in any case; a number ticks unless it is 0; anything else
// leaves the rule not enabled.
bool ReadsEnabled(const std::string& field) {
  const std::string word = common::UpperAscii(common::Trim(field));
  if (word == "TRUE") return true;
  if (word == "FALSE") return false;
  double number = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  return error == std::errc() && end == word.data() + word.size() && number != 0;
}

// True when `line` reads back as `rule`'s fields, whatever its option reads as.
bool ReadsAs(const std::string& line, const scan::ExcludeRule& rule) {
  const scan::ExcludeRule read = ParseExcludeLine(line, rule.must_begin_column);
  return read.text == rule.text && read.must_begin_column == rule.must_begin_column &&
         read.enabled == rule.enabled;
}

// The line for `rule`: its three fields. A rule that is not enabled and
// whose text or must-begin column ends in ";" (read from a line that ends
// there) would run into the ";;" after it; it is written with as few
// fields as read back as the rule, as it was read.
std::string RuleLine(const scan::ExcludeRule& rule) {
  std::string line = rule.text + kSeparator + rule.must_begin_column + kSeparator +
                     (rule.enabled ? "True" : "False");
  if (rule.enabled || ReadsAs(line, rule)) return line;
  for (std::string shorter : {rule.text, rule.text + kSeparator + rule.must_begin_column}) {
    if (!shorter.empty() && ReadsAs(shorter, rule)) return shorter;
  }
  return line;
}

}  // namespace

std::vector<std::string> ExcludeFileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

scan::ExcludeRule ParseExcludeLine(const std::string& line, const std::string& must_begin_word) {
  const std::vector<std::string> fields = SplitFields(line);
  scan::ExcludeRule rule;
  rule.text = fields[0];
  rule.must_begin_column = fields.size() > 1 ? fields[1] : "";
  rule.enabled = fields.size() > 2 && ReadsEnabled(fields[2]);
  rule.must_begin = rule.must_begin_column == must_begin_word;
  return rule;
}

std::vector<scan::ExcludeRule> ParseExcludeFile(const std::string& text,
                                                const std::string& must_begin_word) {
  std::vector<scan::ExcludeRule> rules;
  for (const std::string& line : ExcludeFileLines(text)) {
    if (!line.empty()) rules.push_back(ParseExcludeLine(line, must_begin_word));
  }
  return rules;
}

std::string FormatExcludeFile(const std::vector<scan::ExcludeRule>& rules) {
  std::string text;
  for (const scan::ExcludeRule& rule : rules) text += RuleLine(rule) + "\r\n";
  return text;
}

std::string ExcludeFileBytes(const std::vector<scan::ExcludeRule>& rules) {
  return std::string(kUtf8Bom) + FormatExcludeFile(rules);
}

std::optional<std::string> Utf8ExcludeFileText(std::string_view bytes) {
  if (!bytes.starts_with(kUtf8Bom)) return std::nullopt;
  return std::string(bytes.substr(kUtf8Bom.size()));
}

}  // namespace repair
