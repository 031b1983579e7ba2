// UTF-8 (the suite's text) to and from UTF-16 (the registry's and the
// Windows files' text), portable so that the logic and its native tests can
// build UTF-16 files without the Windows conversion calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

// Nothing for bytes that are not UTF-8: a cut or overlong sequence, an
// encoded surrogate, a code point above U+10FFFF.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
// Nothing for text holding an unpaired surrogate.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);

// WTF-8: UTF-8 that also carries unpaired surrogates, as the three bytes
// their code point would take. A registry name may hold any UTF-16 units;
// through WTF-8 each comes back to the registry unchanged.
std::string Utf16ToWtf8(std::u16string_view text);
// Nothing for bytes that are neither UTF-8 nor an encoded surrogate.
std::optional<std::u16string> Wtf8ToUtf16(std::string_view text);

// The same for any 16-bit unit type (the Win32 layer's wchar_t), appending.
template <class Unit>
void AppendWtf8(std::basic_string_view<Unit> text, std::string* out);
template <class Unit>
bool AppendFromWtf8(std::string_view text, std::basic_string<Unit>* out);

// The UTF-16 units the UTF-8 (or WTF-8) text takes: what Windows counts
// in a name's or a path's length. A byte that begins no sequence counts one.
std::size_t Utf16Length(std::string_view text);

// Code units as the little-endian bytes the registry and the files hold.
std::string Utf16LeBytes(std::u16string_view units);
// The units of little-endian bytes; an odd last byte is left out.
std::u16string Utf16FromLeBytes(std::string_view bytes);

inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

namespace utf_detail {
void AppendCodePoint(char32_t point, std::string* out);
// The code point at `*at`, moving past it; surrogate code points only when
// `surrogates` (WTF-8). Nothing for bytes that are not such a sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t* at, bool surrogates);
}  // namespace utf_detail

template <class Unit>
void AppendWtf8(std::basic_string_view<Unit> text, std::string* out) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto unit = static_cast<char16_t>(text[at]);
    if (unit < 0x80) {
      out->push_back(static_cast<char>(unit));
    } else if (IsHighSurrogate(unit) && at + 1 < text.size() &&
               IsLowSurrogate(static_cast<char16_t>(text[at + 1]))) {
      const auto low = static_cast<char16_t>(text[++at]);
      utf_detail::AppendCodePoint(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
    } else {
      utf_detail::AppendCodePoint(unit, out);  // an unpaired surrogate as itself
    }
  }
}

template <class Unit>
bool AppendFromWtf8(std::string_view text, std::basic_string<Unit>* out) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      out->push_back(static_cast<Unit>(lead));
      ++at;
      continue;
    }
    const std::optional<char32_t> point = utf_detail::NextCodePoint(text, &at, true);
    if (!point) return false;
    if (*point < 0x10000) {
      out->push_back(static_cast<Unit>(*point));
    } else {
      const char32_t above = *point - 0x10000;
      out->push_back(static_cast<Unit>(0xD800 + (above >> 10)));
      out->push_back(static_cast<Unit>(0xDC00 + (above & 0x3FF)));
    }
  }
  return true;
}

}  // namespace common
