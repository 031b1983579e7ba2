// phrasebook.dll: the suite's language library. Programs load it by its
// full path and call its exports by name (see phrasebook.def).
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "text_cut.h"
#include "text_store.h"

// Writes the text for `id` in the current language into `text`, an area of
// 255 bytes plus a terminating zero, as a zero-terminated ANSI string.
// Returns 1 when the ID is known; for an unknown ID the area is untouched
// and the result is 0. `reserved` is always 0.
extern "C" short __stdcall GetValueForID(const char* id, char* text, short /*reserved*/) {
  if (id == nullptr || text == nullptr) return 0;
  const auto& texts = phrasebook::CurrentTexts();
  const auto found = texts.find(id);
  if (found == texts.end()) return 0;
  const std::string& ansi = found->second.ansi;
  std::memcpy(text, ansi.c_str(), ansi.size() + 1);
  return 1;
}

// The same text in UTF-16, for every script whatever the system code page.
// `id` is the zero-terminated ASCII ID GetValueForID takes; `text` is an
// area of `capacity` UTF-16 units. The text written holds at most 255 units
// and at most `capacity` - 1, cut where a whole character ends (a surrogate
// pair stays whole), and is always zero-terminated. Returns the number of
// units written before the zero; -1 for an unknown ID, which leaves an
// empty text. With no ID, no area or a capacity below 1 nothing is written
// and the result is -1.
extern "C" int __stdcall GetValueForIDW(const char* id, wchar_t* text, int capacity) {
  if (id == nullptr || text == nullptr || capacity < 1) return -1;
  const auto& texts = phrasebook::CurrentTexts();
  const auto found = texts.find(id);
  if (found == texts.end()) {
    text[0] = L'\0';
    return -1;
  }
  const std::wstring_view cut = phrasebook::CutToWholeUnits(std::wstring_view(found->second.wide),
                                                            static_cast<std::size_t>(capacity - 1));
  std::copy(cut.begin(), cut.end(), text);
  text[cut.size()] = L'\0';
  return static_cast<int>(cut.size());
}
