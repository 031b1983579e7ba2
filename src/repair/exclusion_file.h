// The exclusion file "Exclude.lst": one rule per line, CR LF ended,
// fields "text;;must-begin;;True|False", neither quoted nor escaped. It is
// written in UTF-8 after a byte order mark, so that rules in any script
// keep their letters; a file without the mark, as older versions wrote it,
// is in the ANSI code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/exclude_rule.h"

namespace repair {

// The rules of a whole file. A lone LF also ends a line; an empty line adds
// no rule; missing fields leave the rule without them (not enabled). A rule
// must begin when its column is `must_begin_word`, the option's word in the
// current language: a column written in another language reads as "anywhere".
std::vector<scan::ExcludeRule> ParseExcludeFile(const std::string& text,
                                                const std::string& must_begin_word);
// The whole file for `rules`: empty for no rules.
std::string FormatExcludeFile(const std::vector<scan::ExcludeRule>& rules);

// The file's bytes for `rules`: the byte order mark, then the UTF-8 text.
std::string ExcludeFileBytes(const std::vector<scan::ExcludeRule>& rules);
// The text of a file that begins with the UTF-8 byte order mark, without
// the mark; nothing for a file without it, which is in the ANSI code page.
std::optional<std::string> Utf8ExcludeFileText(std::string_view bytes);

// One line of the file, without its line end.
scan::ExcludeRule ParseExcludeLine(const std::string& line, const std::string& must_begin_word);
// The lines of a file, without their line ends.
std::vector<std::string> ExcludeFileLines(const std::string& text);

}  // namespace repair
