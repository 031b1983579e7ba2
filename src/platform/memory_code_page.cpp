#include "platform/memory_code_page.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "common/utf16.h"

namespace platform {

namespace {

// The characters of bytes 0x80 to 0x9F; the rest are the Latin-1 ones.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CharacterOf(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

char ByteOf(char32_t point) {
  if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) return static_cast<char>(point);
  const auto found = std::find(std::begin(kHighControls), std::end(kHighControls), point);
  if (found == std::end(kHighControls)) return '?';
  return static_cast<char>(0x80 + (found - std::begin(kHighControls)));
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    common::utf_detail::AppendCodePoint(CharacterOf(static_cast<unsigned char>(byte)), &text);
  }
  return text;
}

std::string Utf8ToWindows1252(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> point = common::utf_detail::NextCodePoint(text, &at, false);
    if (!point) ++at;
    bytes.push_back(point ? ByteOf(*point) : '?');
  }
  return bytes;
}

}  // namespace platform
