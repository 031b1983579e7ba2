/*
 * Holds one language's texts against the English ones and returns its faults. For each English ID,
 * a lacking or emptied text is reported as missing; otherwise placeholders, line-break counts and
 * whether an access key is marked are compared. Then each translated ID is checked for being
 * unknown to English or longer than kMaxTextUnits. Last, the fixed window table is searched for
 * keys that two controls share. The findings are then sorted by ID and then by fault.
 */
#include "language_check.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "common/upper_case.h"
#include "common/utf16.h"

namespace language_check {
namespace {

// The controls of a window whose captions mark access keys, each with the
// captions it shows while the window waits for the user (the scan button
// has three; its Stop captions show only while a scan runs). The other
// windows' texts mark no keys in English, so a key there is already an
// access key fault.
using Control = std::vector<std::string_view>;
// `name` only goes into a duplicate's detail; a finding is reported under its control's first ID.
struct Window {
  std::string_view name;
  std::vector<Control> controls;
};

// The table is built once, on first call, and lists a single window.
const std::vector<Window>& WindowsWithAccessKeys() {
  static const std::vector<Window> windows{
      {"tidemark's main window",
       {{"HIVECARE_REGCLEANER_4"},
        {"HIVECARE_REGCLEANER_5"},
        {"HIVECARE_REGCLEANER_6"},
        {"HIVECARE_REGCLEANER_30", "HIVECARE_REGCLEANER_STRING_305", "HIVECARE_REGCLEANER_STRING_306"},
        {"HIVECARE_REGCLEANER_STRING_341"},
        {"HIVECARE_REGCLEANER_STRING_342"}}},
  };
  return windows;
}

// An ID the language lacks gives empty text, which marks no key, so the duplicate check skips it;
// the lack itself is reported as missing.
std::string TextOf(const phrasebook::TextTable& texts, std::string_view id) {
  const auto found = texts.find(std::string(id));
  return found == texts.end() ? std::string() : found->second;
}

// The placeholders of a text in order of their numbers: "%2 of %1" and
// "%1 ... %2" hold the same.
std::multiset<std::string> Placeholders(const std::string& text) {
  // "%10" matches as one placeholder, not "%1" followed by 0. A multiset keeps repeats, so "%1 %1"
  // differs from "%1".
  static const std::regex kPlaceholder("%[0-9]+");
  std::multiset<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), kPlaceholder), end; it != end; ++it) found.insert(it->str());
  return found;
}

std::string Listed(const std::multiset<std::string>& items) {
  std::string listed;
  // Items come in string order, so "%10" is listed before "%2".
  for (const std::string& item : items) listed += (listed.empty() ? "" : " ") + item;
  // An empty set reads "none", as in "English has %1 %2, this text none".
  return listed.empty() ? "none" : listed;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

void CompareWithEnglish(const std::string& id, const std::string& english, const std::string& text,
                        std::vector<Finding>* findings) {
  if (Placeholders(english) != Placeholders(text)) {
    findings->push_back({Fault::kPlaceholders, id,
                         "English has " + Listed(Placeholders(english)) + ", this text " + Listed(Placeholders(text))});
  }
  const auto breaks = [](const std::string& t) { return std::count(t.begin(), t.end(), '\n'); };
  if (breaks(english) != breaks(text)) {
    findings->push_back({Fault::kLineBreaks, id,
                         "English has " + std::to_string(breaks(english)) + ", this text " + std::to_string(breaks(text))});
  }
  // Only whether a key is marked is compared. English "&Scan" and a text marking another letter
  // pass, while a text "Scan" gives "English marks S, this text none".
  const std::string english_key = AccessKey(english), key = AccessKey(text);
  if (english_key.empty() != key.empty()) {
    findings->push_back({Fault::kAccessKey, id,
                         english_key.empty() ? "English marks none, this text marks " + key
                                             : "English marks " + english_key + ", this text none"});
  }
}

// The keys of one control are kept as a set, so a button whose three captions all mark S owns S
// once. A key owned by two or more controls gives one finding.
void CheckAccessKeysPerWindow(const phrasebook::TextTable& texts, std::vector<Finding>* findings) {
  for (const Window& window : WindowsWithAccessKeys()) {
    std::map<std::string, std::vector<std::string_view>> owners;  // key -> the first ID of each control
    for (const Control& control : window.controls) {
      std::set<std::string> keys;
      for (std::string_view id : control) {
        if (std::string key = AccessKey(TextOf(texts, id)); !key.empty()) keys.insert(std::move(key));
      }
      for (const std::string& key : keys) owners[key].push_back(control.front());
    }
    for (const auto& [key, ids] : owners) {
      if (ids.size() < 2) continue;
      std::string detail = key + " in " + std::string(window.name) + ", also";
      for (std::size_t i = 1; i < ids.size(); ++i) detail += " " + std::string(ids[i]);
      findings->push_back({Fault::kDuplicateAccessKey, std::string(ids.front()), detail});
    }
  }
}

}  // namespace

std::string_view FaultName(Fault fault) {
  switch (fault) {
    case Fault::kNoLanguage: return "no language";
    case Fault::kMissing: return "missing";
    case Fault::kUnknown: return "unknown ID";
    case Fault::kPlaceholders: return "placeholders differ";
    case Fault::kLineBreaks: return "line breaks differ";
    case Fault::kAccessKey: return "access key differs";
    case Fault::kDuplicateAccessKey: return "duplicate access key";
    case Fault::kTooLong: return "too long";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

std::string AccessKey(std::string_view caption) {
  // The bound i + 1 leaves a trailing "&" marking nothing. For "&&", ++i together with the loop
  // step skips both, so "A && &B" gives B.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // The whole character after the mark, however many bytes it takes.
    std::size_t end = i + 2;
    while (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80) ++end;
    // Upper-casing makes "&s" and "&S" the same key for the duplicate check.
    return common::UpperCaseText(caption.substr(i + 1, end - i - 1));
  }
  return {};
}

std::vector<Finding> CheckLanguage(const phrasebook::TextTable& english, const phrasebook::TextTable& texts) {
  std::vector<Finding> findings;
  for (const auto& [id, english_text] : english) {
    const auto found = texts.find(id);
    // An empty text is missing only when English is not empty; an empty text for an empty English
    // text goes on to the comparison.
    if (found == texts.end() || (found->second.empty() && !english_text.empty())) {
      findings.push_back({Fault::kMissing, id, found == texts.end() ? "no text" : "an empty text"});
      continue;
    }
    CompareWithEnglish(id, english_text, found->second, &findings);
  }
  // Every translated ID is checked for length, so an unknown and overlong text gives two findings.
  for (const auto& [id, text] : texts) {
    if (!english.contains(id)) findings.push_back({Fault::kUnknown, id, Quoted(text)});
    if (const std::size_t units = common::Utf16Length(text); units > kMaxTextUnits) {
      findings.push_back({Fault::kTooLong, id, std::to_string(units) + " UTF-16 units, at most " +
                                                   std::to_string(kMaxTextUnits)});
    }
  }
  CheckAccessKeysPerWindow(texts, &findings);
  // The sort is stable, so findings with the same ID and fault keep their order, such as two
  // duplicates in key order.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.id != b.id ? a.id < b.id : a.fault < b.fault;
  });
  return findings;
}

}  // namespace language_check
