// Reads back an undo file the way the registry editor imports it, strictly:
// only the forms the writer uses are understood (BOM, header, [key] blocks
// each closed by a blank line, @ or quoted names, "text", dword:, hex: and
// hex(N): with continuation lines); anything else fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf16.h"
#include "platform/registry.h"
#include "repair/undo_file.h"
#include "scan/scan_engine.h"

namespace repair {

// Readable test failures: the value's place, type and data bytes in hex.
inline void PrintTo(const SavedValue& value, std::ostream* out) {
  *out << std::hex << "{" << value.root << " \"" << value.key_path << "\" \"" << value.name
       << "\" type " << value.type << " data";
  // `std::hex` is in effect, so each byte prints as two digits, high nibble first. For example,
  // 0x0A prints "0a".
  for (const char byte : value.data) *out << " " << (static_cast<unsigned char>(byte) >> 4)
                                           << (static_cast<unsigned char>(byte) & 0xF);
  *out << std::dec << "}";
}

}  // namespace repair

namespace fakes {

// A reader holds the state of one read. `ReadRegFile` makes a fresh one for each file.
class RegFileReader {
 public:
  // Fails the test and gives what was read before the first fault.
  std::vector<repair::SavedValue> Read(const std::string& bytes) {
    // Stops at the first fault. Values already pushed, including those of a block cut short, are
    // still returned.
    if (SplitLines(bytes) && ReadHeader()) {
      while (line_ < lines_.size() && ReadBlock()) {
      }
    }
    return values_;
  }

 private:
  bool Fail(const std::string& what) {
    ADD_FAILURE() << "undo file line " << line_ + 1 << ": " << what;
    return false;
  }

  // Lines end in CR LF, the last one too; a lone CR or LF is a fault.
  bool SplitLines(const std::string& bytes) {
    // An odd byte count cannot be whole UTF-16 units. The first two bytes must be FF FE.
    if (bytes.size() % 2 != 0 || bytes.substr(0, 2) != "\xFF\xFE") {
      return Fail("not UTF-16 LE with a BOM");
    }
    const std::u16string text = common::Utf16FromLeBytes(std::string_view(bytes).substr(2));
    std::size_t start = 0;
    // Each stop at a CR or LF must be a CR LF pair; `start` then skips both units. Empty text
    // after the BOM gives no lines, which `ReadHeader` rejects.
    for (std::size_t end; (end = text.find_first_of(u"\r\n", start)) != std::u16string::npos;
         start = end + 2) {
      // A CR in the last unit compares short here and also counts as lone.
      if (text.compare(end, 2, u"\r\n") != 0) return Fail("a lone CR or LF");
      lines_.push_back(text.substr(start, end - start));
    }
    if (start != text.size()) return Fail("the last line has no CR LF");
    return true;
  }

  // After this check `line_` points at the first key line.
  bool ReadHeader() {
    if (lines_.size() < 2 || lines_[0] != u"Windows Registry Editor Version 5.00" ||
        !lines_[1].empty()) {
      return Fail("not the header and a blank line");
    }
    line_ = 2;
    return true;
  }

  // "[key]", one or more values, a blank line.
  bool ReadBlock() {
    // Root and key path are read once here; each value copies them before its own name, type and
    // data are filled in.
    repair::SavedValue key;
    if (!ReadKeyLine(lines_[line_], &key)) return false;
    ++line_;
    std::size_t count = 0;
    // A block ends at a blank line. Running off the end of the file instead is caught below.
    for (; line_ < lines_.size() && !lines_[line_].empty(); ++count) {
      repair::SavedValue value = key;
      if (!ReadValue(&value)) return false;
      values_.push_back(std::move(value));
    }
    if (count == 0) return Fail("a key without values");
    if (line_ == lines_.size()) return Fail("no blank line after the key's values");
    ++line_;
    return true;
  }

  bool ReadKeyLine(std::u16string_view line, repair::SavedValue* key) {
    if (line.size() < 2 || line.front() != u'[' || line.back() != u']') return Fail("no [key]");
    // Names are WTF-8 inside the suite: any UTF-16 converts.
    const std::optional<std::string> text = common::Utf16ToWtf8(line.substr(1, line.size() - 2));
    // The root name is the text before the first backslash, or the whole text when there is none.
    const std::size_t slash = text->find('\\');
    const std::string root = text->substr(0, slash);
    // Compares against every handle's `HkeyText` from `kClassesRoot` to `kDynData` except
    // `kPerformanceData`. With no match the root stays unset, which fails below.
    for (std::uint32_t handle = platform::kClassesRoot; handle <= platform::kDynData; ++handle) {
      if (handle != platform::kPerformanceData && scan::HkeyText(handle) == root) key->root = handle;
    }
    if (key->root == 0) return Fail("a root regedit does not know: " + root);
    // A root alone, such as "[HKEY_USERS]", leaves the key path empty.
    if (slash != std::string::npos) key->key_path = text->substr(slash + 1);
    if (slash != std::string::npos && key->key_path.empty()) return Fail("key ends in \\");
    return true;
  }

  // Reads `"..."` with \\ and \" escapes, leaving `rest` after the closing quote.
  bool ReadQuoted(std::u16string_view* rest, std::u16string* text) {
    if (rest->empty() || rest->front() != u'"') return Fail("no opening quote");
    for (std::size_t at = 1; at < rest->size(); ++at) {
      const char16_t unit = (*rest)[at];
      if (unit == u'"') {
        rest->remove_prefix(at + 1);
        return true;
      }
      if (unit == u'\\') {
        // Only the escape's second unit is appended, by the line below, so "\\\"" reads as '"'.
        if (++at == rest->size() || ((*rest)[at] != u'\\' && (*rest)[at] != u'"')) {
          return Fail("an escape other than \\\\ or \\\"");
        }
      }
      *text += (*rest)[at];
    }
    return Fail("no closing quote");
  }

  bool ReadName(std::u16string_view* rest, std::string* name) {
    std::u16string text;
    // '@' names the default value, leaving the name empty. A quoted empty name is rejected because
    // the writer uses '@' for it.
    if (rest->starts_with(u"@")) {
      rest->remove_prefix(1);
    } else if (!ReadQuoted(rest, &text)) {
      return false;
    } else if (text.empty()) {
      return Fail("the default value written as \"\"");
    }
    *name = common::Utf16ToWtf8(text);
    if (!rest->starts_with(u"=")) return Fail("no = after the name");
    rest->remove_prefix(1);
    return true;
  }

  bool ReadValue(repair::SavedValue* value) {
    std::u16string_view rest = lines_[line_];
    if (!ReadName(&rest, &value->name)) return false;
    // The first unit after '=' picks the data form.
    if (rest.starts_with(u"\"")) return ReadString(rest, value);
    if (rest.starts_with(u"dword:")) return ReadDword(rest.substr(6), value);
    if (rest.starts_with(u"hex:")) {
      value->type = platform::kRegBinary;
      return ReadHexBytes(rest.substr(4), &value->data);
    }
    if (rest.starts_with(u"hex(")) return ReadTypedHex(rest.substr(4), value);
    return Fail("unknown data");
  }

  bool ReadString(std::u16string_view rest, repair::SavedValue* value) {
    std::u16string text;
    if (!ReadQuoted(&rest, &text)) return false;
    if (!rest.empty()) return Fail("text after the string");
    value->type = platform::kRegSz;
    // A "text" line is read as REG_SZ with one terminator added. For example, "ab" gives bytes 61
    // 00 62 00 00 00.
    value->data = common::Utf16LeBytes(text + u'\0');
    ++line_;
    return true;
  }

  // Lower-case hex digits without leading zeros, as the writer writes them.
  static std::optional<std::uint32_t> ParseHex(std::u16string_view digits, std::size_t most) {
    // Accepts 1 to `most` lower-case digits. At most eight digits cannot overflow 32 bits. Leading
    // zeros pass here: `ReadDword` needs them, and `ReadTypedHex` rejects them itself.
    if (digits.empty() || digits.size() > most) return std::nullopt;
    std::uint32_t number = 0;
    for (const char16_t digit : digits) {
      if (digit >= u'0' && digit <= u'9') {
        number = number << 4 | (digit - u'0');
      } else if (digit >= u'a' && digit <= u'f') {
        number = number << 4 | (digit - u'a' + 10);
      } else {
        return std::nullopt;
      }
    }
    return number;
  }

  bool ReadDword(std::u16string_view digits, repair::SavedValue* value) {
    const std::optional<std::uint32_t> number =
        digits.size() == 8 ? ParseHex(digits, 8) : std::nullopt;
    if (!number) return Fail("dword: not 8 lower-case hex digits");
    value->type = platform::kRegDword;
    // Stores the number little-endian. For example, 12345678 gives bytes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) value->data += static_cast<char>(*number >> shift);
    ++line_;
    return true;
  }

  bool ReadTypedHex(std::u16string_view rest, repair::SavedValue* value) {
    // Without "):", `close` is npos and `digits` takes the whole rest, but the check below fails
    // it anyway.
    const std::size_t close = rest.find(u"):");
    const std::u16string_view digits = rest.substr(0, close);
    const std::optional<std::uint32_t> type = ParseHex(digits, 8);
    // N may start with '0' only when it is the single digit "0", so "hex(7):" passes and
    // "hex(07):" fails.
    if (close == std::u16string_view::npos || !type || (digits.size() > 1 && digits[0] == u'0')) {
      return Fail("hex(N): with a malformed N");
    }
    // Type 3 must be written in the plain "hex:" form.
    if (*type == platform::kRegBinary) return Fail("hex(3): instead of hex:");
    value->type = *type;
    return ReadHexBytes(rest.substr(close + 2), &value->data);
  }

  // "xx,xx,...", a line ending in ",\" going on in the next after two spaces.
  bool ReadHexBytes(std::u16string_view rest, std::string* bytes) {
    // Each outer pass reads the bytes of one line. "hex:" with nothing after it gives empty data.
    for (;;) {
      while (!rest.empty()) {
        const std::optional<std::uint32_t> byte =
            rest.size() >= 2 && rest[0] != u'\\' ? ParseHex(rest.substr(0, 2), 2) : std::nullopt;
        if (!byte) return Fail("not a byte in hex");
        bytes->push_back(static_cast<char>(*byte));
        rest.remove_prefix(2);
        if (rest.empty()) break;
        // After a byte comes either the end of the line or a comma and more. A comma that ends the
        // line fails.
        if (rest[0] != u',' || rest.size() == 1) return Fail("bytes not joined by ,");
        rest.remove_prefix(1);
        // A comma followed by a lone backslash leaves `rest` as "\\", which marks a continuation.
        if (rest == u"\\") break;
      }
      // `line_` moves past the line just read before the continuation test, so a continuation is
      // read from the next line.
      ++line_;
      if (rest != u"\\") return true;
      // A continuation line starts with two spaces and must hold bytes after them.
      if (line_ == lines_.size() || !lines_[line_].starts_with(u"  ")) {
        return Fail("no continuation line after ,\\");
      }
      rest = std::u16string_view(lines_[line_]).substr(2);
      if (rest.empty()) return Fail("an empty continuation line");
    }
  }

  std::vector<std::u16string> lines_;
  std::size_t line_ = 0;
  std::vector<repair::SavedValue> values_;
};

inline std::vector<repair::SavedValue> ReadRegFile(const std::string& bytes) {
  return RegFileReader().Read(bytes);
}

}  // namespace fakes
