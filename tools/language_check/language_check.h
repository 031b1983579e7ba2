// The translator's checker: every language file is held against the
// English texts, from which every translation is made.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "language_file.h"

namespace language_check {

enum class Fault {
  kNoLanguage,          // a file without a [Language] section
  kMissing,             // an English ID the language lacks, or leaves empty
  kUnknown,             // an ID English does not have
  kPlaceholders,        // %1, %2, ... not the same as in English
  kLineBreaks,          // not as many \n as in English
  kAccessKey,           // an access key where English has none, or none where it has one
  kDuplicateAccessKey,  // two controls of one window marking the same key
  kTooLong,             // more UTF-16 units than the programs take
};

struct Finding {
  Fault fault;
  std::string id;      // the text ID; empty for a fault of the whole section
  std::string detail;  // what differs, in the translator's terms
};

// The longest text the programs take, in UTF-16 units.
inline constexpr std::size_t kMaxTextUnits = 255;

// The word a report uses for `fault`.
std::string_view FaultName(Fault fault);

// The key a caption marks: the character after a single "&" ("&&" is an
// ampersand), upper case, UTF-8; empty when it marks none.
std::string AccessKey(std::string_view caption);

// The faults of one language's `texts` against `english`, by ID.
std::vector<Finding> CheckLanguage(const phrasebook::TextTable& english, const phrasebook::TextTable& texts);

}  // namespace language_check
