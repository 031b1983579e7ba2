// Cutting a text to the caller's text area without splitting a character.
// Portable: the library converts with the Windows code pages, the tests and
// fuzz targets with encoders of their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/utf16.h"

namespace phrasebook {

// `wide` (UTF-16 units of any 16-bit type) converted by `encode` (units to
// bytes), cut to at most `max_bytes` where a whole character ends: when the
// whole text is too long, it is converted one character at a time (a
// surrogate pair is one; an unpaired surrogate is one of its own, so that
// a pair after it stays whole) and as many characters are kept as fit.
template <class Unit, class Encode>
std::string CutToWholeCharacters(std::basic_string_view<Unit> wide, std::size_t max_bytes,
                                 Encode encode) {
  std::string whole = encode(wide);
  if (whole.size() <= max_bytes) return whole;
  std::string cut;
  for (std::size_t i = 0; i < wide.size();) {
    const bool pair = i + 1 < wide.size() && common::IsHighSurrogate(static_cast<char16_t>(wide[i])) &&
                      common::IsLowSurrogate(static_cast<char16_t>(wide[i + 1]));
    const std::size_t length = pair ? 2 : 1;
    const std::string character = encode(wide.substr(i, length));
    if (cut.size() + character.size() > max_bytes) break;
    cut += character;
    i += length;
  }
  return cut;
}

// `units` up to its first zero unit (a caller reads a zero-terminated text
// no further), then cut to at most `max_units` UTF-16 units without
// parting the two halves of a surrogate pair.
template <class Unit>
std::basic_string_view<Unit> CutToWholeUnits(std::basic_string_view<Unit> units, std::size_t max_units) {
  units = units.substr(0, units.find(Unit{0}));
  if (units.size() <= max_units) return units;
  std::size_t end = max_units;
  if (end > 0 && common::IsHighSurrogate(static_cast<char16_t>(units[end - 1])) &&
      common::IsLowSurrogate(static_cast<char16_t>(units[end])))
    --end;
  return units.substr(0, end);
}

}  // namespace phrasebook
