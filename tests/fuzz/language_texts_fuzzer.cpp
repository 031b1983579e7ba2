// The language library's texts from a language file anyone may have edited,
// in the language the user's stored choice names: the file is parsed, the
// language chosen, and every text cut to the 255 bytes of a caller's text
// area the way GetValueForID hands it out, in a UTF-8 code page and in a
// double-byte one. Properties: a cut text fits, is valid in its code page,
// is a prefix of the whole converted text and drops only what cannot fit.
// Texts of UTF-16 units of any value (unpaired surrogates too) are cut as
// well, and so is each text to the 255 units of the wide export.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf16.h"
#include "fuzz_check.h"
#include "language_file.h"
#include "text_cut.h"

namespace {

constexpr std::size_t kMaxTextBytes = 255;  // the caller's text area
constexpr char32_t kReplacement = 0xFFFD;
constexpr char kDefaultChar = '?';

// As the system converts UTF-8 to UTF-16: a byte that starts no character
// becomes U+FFFD.
std::u16string DecodeUtf8(std::string_view text) {
  std::u16string units;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    std::optional<char32_t> point = common::utf_detail::NextCodePoint(text, &at, false);
    if (!point) {
      point = kReplacement;
      at = start + 1;
    }
    std::string one;
    common::utf_detail::AppendCodePoint(*point, &one);
    units += common::Utf8ToUtf16(one).value();
  }
  return units;
}

// Calls `on_character(point, units)` for each character: a surrogate pair is
// one, an unpaired surrogate is one of its own.
template <class OnCharacter>
void ForEachCharacter(std::u16string_view units, OnCharacter on_character) {
  for (std::size_t at = 0; at < units.size(); ++at) {
    const char16_t unit = units[at];
    if (common::IsHighSurrogate(unit) && at + 1 < units.size() &&
        common::IsLowSurrogate(units[at + 1])) {
      on_character(0x10000 + ((unit - 0xD800) << 10) + (units[at + 1] - 0xDC00), 2);
      ++at;
    } else {
      on_character(unit, 1);
    }
  }
}

bool IsSurrogate(char32_t point) { return point >= 0xD800 && point <= 0xDFFF; }

// The UTF-8 code page: an unpaired surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view units) {
  std::string bytes;
  ForEachCharacter(units, [&bytes](char32_t point, int) {
    common::utf_detail::AppendCodePoint(IsSurrogate(point) ? kReplacement : point, &bytes);
  });
  return bytes;
}

// A double-byte code page: ASCII as one byte, every other character of the
// basic plane as a lead byte 0x81..0xFE and a trail byte 0x40..0xFE, the
// rest as the default character.
constexpr unsigned char kFirstLead = 0x81, kLeads = 0x7E, kFirstTrail = 0x40, kTrails = 0xBF;

std::string EncodeDoubleByte(std::u16string_view units) {
  std::string bytes;
  ForEachCharacter(units, [&bytes](char32_t point, int) {
    if (point < 0x80) {
      bytes += static_cast<char>(point);
    } else if (point > 0xFFFF || IsSurrogate(point)) {
      bytes += kDefaultChar;
    } else {
      bytes += static_cast<char>(kFirstLead + point % kLeads);
      bytes += static_cast<char>(kFirstTrail + point / kLeads % kTrails);
    }
  });
  return bytes;
}

bool IsDoubleByteText(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) continue;
    if (byte < kFirstLead || byte >= kFirstLead + kLeads || ++at == bytes.size()) return false;
    const auto trail = static_cast<unsigned char>(bytes[at]);
    if (trail < kFirstTrail || trail >= kFirstTrail + kTrails) return false;
  }
  return true;
}

bool IsUtf8Text(std::string_view bytes) { return common::Utf8ToUtf16(bytes).has_value(); }

// The longest a character (or what the cut takes as one) can be in bytes:
// an unpaired surrogate and the unit after it, three bytes each in UTF-8.
constexpr std::size_t kLongestCharacter = 6;

template <class Encode, class IsValid>
void CheckCut(std::u16string_view units, Encode encode, IsValid is_valid) {
  const std::string whole = encode(units);
  const std::string cut = phrasebook::CutToWholeCharacters(units, kMaxTextBytes, encode);
  FUZZ_CHECK(cut.size() <= kMaxTextBytes);
  FUZZ_CHECK(is_valid(cut));
  FUZZ_CHECK(whole.starts_with(cut));
  if (whole.size() <= kMaxTextBytes) FUZZ_CHECK(cut == whole);
  else FUZZ_CHECK(cut.size() + kLongestCharacter > kMaxTextBytes);
}

// The wide export's cut: the text up to its first zero, at most 255 units,
// losing only the one unit that would part a pair.
void CheckWideCut(std::u16string_view units) {
  const std::u16string_view text = units.substr(0, units.find(u'\0'));
  const std::u16string_view cut = phrasebook::CutToWholeUnits(units, kMaxTextBytes);
  FUZZ_CHECK(cut.size() <= kMaxTextBytes);
  FUZZ_CHECK(text.starts_with(cut));
  if (text.size() <= kMaxTextBytes) FUZZ_CHECK(cut == text);
  else FUZZ_CHECK(cut.size() + 1 >= kMaxTextBytes);
  const bool parted = !cut.empty() && cut.size() < text.size() && common::IsHighSurrogate(cut.back()) &&
                      common::IsLowSurrogate(text[cut.size()]);
  FUZZ_CHECK(!parted);
}

void CheckCuts(std::u16string_view units) {
  CheckCut(units, EncodeUtf8, IsUtf8Text);
  CheckCut(units, EncodeDoubleByte, IsDoubleByteText);
  CheckWideCut(units);
}

void CheckLanguageFile(const std::string& stored, std::string_view content) {
  std::vector<phrasebook::LanguageSection> sections = phrasebook::ParseLanguageFile(content);
  const std::vector<std::string> offered = phrasebook::LanguageNames(sections);
  for (std::size_t i = 0; i < offered.size(); ++i) {
    FUZZ_CHECK(std::count(offered.begin(), offered.end(), offered[i]) == 1);
  }
  const std::string language = phrasebook::ChosenLanguage(stored, offered);
  FUZZ_CHECK(language == phrasebook::kDefaultLanguage ||
             (language == stored && std::find(offered.begin(), offered.end(), stored) != offered.end()));
  for (const auto& [id, text] : phrasebook::TextsOf(std::move(sections), language)) {
    FUZZ_CHECK(!id.empty());
    CheckCuts(DecodeUtf8(text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider input(bytes, size);
  if (input.ConsumeIntegralInRange(0, 3) == 0) {
    // Units of any value, as a text the library was handed in UTF-16.
    const std::vector<std::uint8_t> raw = input.ConsumeRemainingBytes<std::uint8_t>();
    std::u16string units;
    for (std::size_t at = 0; at + 1 < raw.size(); at += 2) {
      units += static_cast<char16_t>(raw[at] | raw[at + 1] << 8);
    }
    CheckCuts(units);
    return 0;
  }
  const std::string stored = input.ConsumeRandomLengthString(24);
  CheckLanguageFile(stored, input.ConsumeRemainingBytesAsString());
  return 0;
}
