// The texts of the current language, read from the language files beside
// the library and kept in memory in the two forms the exports hand out.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace phrasebook {

// The longest text a caller's text area takes: in bytes of the ANSI code
// page (GetValueForID), in UTF-16 units (GetValueForIDW).
inline constexpr std::size_t kMaxTextBytes = 255;
inline constexpr std::size_t kMaxTextUnits = 255;

// One text as the exports hand it out.
struct LibraryText {
  std::wstring wide;  // UTF-16, at most kMaxTextUnits, no surrogate pair parted
  std::string ansi;   // CP_ACP, at most kMaxTextBytes, no character parted
};

// The languages of the "*.lng" files beside the library, each once: the
// files in name order, the sections of each in file order.
std::vector<std::string> LanguagesOnOffer();

// The language whose texts lookups return: the user's stored choice when a
// file beside the library offers it, otherwise English.
std::string CurrentLanguage();

// Text ID -> text. Read at the first call, from every "*.lng" file in the
// library's own folder in name order, and kept until ForgetTexts. Lookups
// come from one thread at a time.
const std::unordered_map<std::string, LibraryText>& CurrentTexts();

// Drops the texts read so far: the next lookup reads them again, in the
// language chosen by then.
void ForgetTexts();

}  // namespace phrasebook
