/*
 * Converts between UTF-8, WTF-8 and UTF-16 by hand. NextCodePoint decodes one checked sequence and
 * AppendCodePoint encodes one code point, and the converters loop over them. Code points above
 * U+FFFF are split into surrogate pairs, and pairs are joined back. The strict UTF-8 path rejects
 * encoded surrogates, while the WTF-8 path passes them through, so any run of UTF-16 units
 * survives a round trip.
 */
#include "common/utf16.h"

namespace common {

namespace utf_detail {

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t* at, bool surrogates) {
  // The caller must pass *at below text.size().
  const auto lead = static_cast<unsigned char>(text[*at]);
  std::size_t length = 0;
  char32_t point = 0;
  char32_t smallest = 0;  // below it the sequence is overlong
  if (lead < 0x80) {
    ++*at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  // On every failure below, *at is left where it was, so the caller still points at the bad lead
  // byte; a sequence cut off by the end of the text gives nothing.
  if (text.size() - *at < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[*at + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (next & 0x3F);
  }
  // Overlong forms are caught by the smallest value: C0 80 decodes to 0, which is below 0x80, and
  // gives nothing.
  if (point < smallest || point > 0x10FFFF ||
      (!surrogates && point >= 0xD800 && point <= 0xDFFF)) {
    return std::nullopt;
  }
  *at += length;
  return point;
}

void AppendCodePoint(char32_t point, std::string* out) {
  // The byte count is chosen by range; a surrogate code point, being below 0x10000, takes three
  // bytes, which is how WTF-8 carries it.
  if (point < 0x80) {
    out->push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (point >> 6)));
    out->push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else if (point < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (point >> 12)));
    out->push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (point >> 18)));
    out->push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

}  // namespace utf_detail

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Example: "aé😀" is 1 + 1 + 2 = 4 units, since é's lead byte counts one and the four-byte lead
    // counts two.
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;  // four bytes: a surrogate pair
  }
  return units;
}

using utf_detail::AppendCodePoint;
using utf_detail::NextCodePoint;

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> point = NextCodePoint(text, &at, false);
    if (!point) return std::nullopt;
    if (*point < 0x10000) {
      units.push_back(static_cast<char16_t>(*point));
    } else {
      const char32_t above = *point - 0x10000;
      // Example: U+1F600 leaves 0xF600, giving the pair D83D DE00.
      units.push_back(static_cast<char16_t>(0xD800 + (above >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
    }
  }
  return units;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    // A low surrogate here has no high one before it.
    if (IsLowSurrogate(unit)) return std::nullopt;
    if (!IsHighSurrogate(unit)) {
      AppendCodePoint(unit, &out);
      continue;
    }
    if (at + 1 == text.size() || !IsLowSurrogate(text[at + 1])) return std::nullopt;
    // Joins the pair and moves at past the low unit.
    AppendCodePoint(0x10000 + ((unit - 0xD800) << 10) + (text[++at] - 0xDC00), &out);
  }
  return out;
}

std::string Utf16ToWtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendWtf8(text, &out);
  return out;
}

std::optional<std::u16string> Wtf8ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  // On bad input the partly filled units are dropped and nothing is returned.
  if (!AppendFromWtf8(text, &units)) return std::nullopt;
  return units;
}

std::string Utf16LeBytes(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    // Low byte first, as little-endian.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string Utf16FromLeBytes(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // The loop needs two bytes per unit, which leaves out an odd last byte.
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8));
  }
  return units;
}

}  // namespace common
