/*
 * Byte-level text helpers: trimming, cutting, ASCII case folding for comparing and hashing names,
 * finding and splitting, and stepping through UTF-8 by code point. Case is folded one byte at a
 * time through UpperAscii, so bytes at or above 0x80 never change and multibyte characters compare
 * by their bytes.
 */
#include "common/strings.h"

#include <algorithm>

namespace common {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Text of only spaces, or empty text, gives an empty string.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string CutAtNul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperAscii(x) == UpperAscii(y);
         });
}

bool LessIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Bytes are compared as unsigned, so the bytes of non-ASCII characters sort after all ASCII
    // ones.
    return static_cast<unsigned char>(UpperAscii(x)) < static_cast<unsigned char>(UpperAscii(y));
  });
}

// FNV-1a.
std::size_t HashIgnoringAsciiCase(std::string_view text, std::size_t seed) {
  // Each byte is folded to upper case before it is mixed in, so "Run" and "RUN" hash alike; the
  // multiplication wraps around in std::size_t.
  for (const char c : text) seed = (seed ^ static_cast<unsigned char>(UpperAscii(c))) * 1099511628211u;
  return seed;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (auto hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, start)) {
    out.append(text.substr(start, hit - start)).append(to);
    // The search resumes after the match, so matches never overlap: "aaa" with "aa" replaced by
    // "b" gives "ba".
    start = hit + from.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string Before(std::string_view text, std::string_view separator) {
  return std::string(text.substr(0, text.find(separator)));
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (auto hit = text.find(separator); hit != std::string_view::npos;
       hit = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, hit - start));
    start = hit + 1;
  }
  // The piece after the last separator is always added, so n separators give n + 1 pieces: "a,,b"
  // split at ',' gives "a", "", "b".
  pieces.emplace_back(text.substr(start));
  return pieces;
}

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::size_t AdvanceChars(std::string_view text, std::size_t at, std::size_t count) {
  // Each step passes the lead byte and then its continuation bytes. Example: in "aé", where é is
  // the two bytes at 1 and 2, two characters on from 0 reach 3, the end.
  for (; count > 0 && at < text.size(); --count) {
    ++at;
    while (at < text.size() && IsContinuation(text[at])) ++at;
  }
  return std::min(at, text.size());
}

std::size_t PreviousChar(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  // Backs over continuation bytes to the lead byte; a text that begins with continuation bytes
  // stops at 0.
  --at;
  while (at > 0 && IsContinuation(text[at])) --at;
  return at;
}

}  // namespace common
