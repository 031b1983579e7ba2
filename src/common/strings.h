// Small text helpers shared by the logic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// Removes spaces (only ' ') at both ends.
std::string Trim(std::string_view text);
// The text up to, not including, its first NUL; all of it when it has none.
std::string CutAtNul(std::string_view text);
// ASCII upper case; other bytes unchanged.
std::string UpperAscii(std::string_view text);
char UpperAscii(char c);
// Comparisons and a hash that ignore the case of ASCII letters, as the
// registry compares key paths and value names and Windows file paths, with
// no upper-case copy made. The hash continues from `seed`.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
bool LessIgnoringAsciiCase(std::string_view a, std::string_view b);
std::size_t HashIgnoringAsciiCase(std::string_view text, std::size_t seed = 14695981039346656037u);
// Replaces every occurrence of `from` (not empty) with `to`, left to right.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// What stands before the first `separator`; all of the text when it has none.
std::string Before(std::string_view text, std::string_view separator);
bool Contains(std::string_view text, std::string_view part);
// Character positions in UTF-8 text, where a character is a code point
// (a lead byte and its continuation bytes): the byte offset `count`
// characters on from the character at byte `at` (at most the end), and the
// byte offset of the character before byte `at` (0 at the start).
std::size_t AdvanceChars(std::string_view text, std::size_t at, std::size_t count);
std::size_t PreviousChar(std::string_view text, std::size_t at);
// Splits at every `separator`; an empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator);

}  // namespace common
