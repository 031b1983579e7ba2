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

// Code units as the little-endian bytes the registry and the files hold.
std::string Utf16LeBytes(std::u16string_view units);
// The units of little-endian bytes; an odd last byte is left out.
std::u16string Utf16FromLeBytes(std::string_view bytes);

inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace common
