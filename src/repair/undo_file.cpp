#include "repair/undo_file.h"

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "common/utf16.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "scan/scan_engine.h"

namespace repair {

namespace {

constexpr char16_t kHeader[] = u"Windows Registry Editor Version 5.00";
constexpr char16_t kLineEnd[] = u"\r\n";
// regedit ends a hex line with ",\" once the line has reached this many
// characters and goes on in the next line after two spaces.
constexpr std::size_t kHexWrapColumn = 77;
constexpr char16_t kContinuation[] = u"\\\r\n  ";
constexpr std::size_t kContinuationIndent = 2;

bool IsImportableRoot(std::uint32_t root) {
  return root != platform::kPerformanceData && !scan::HkeyText(root).empty();
}

// The file has no way to write NUL (it ends a string), CR or LF (they end a line).
bool IsCarriedText(std::string_view text) {
  return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos &&
         common::Wtf8ToUtf16(text).has_value();
}

bool HasNoEmptyStep(std::string_view key_path) {
  return key_path.empty() || (key_path.front() != '\\' && key_path.back() != '\\' &&
                              key_path.find("\\\\") == std::string_view::npos);
}

// regedit terminates string data that does not end in a NUL unit.
bool ImportKeepsData(const SavedValue& value) {
  if (!platform::IsStringType(value.type) || value.data.empty()) return true;
  const std::size_t size = value.data.size();
  return size % 2 == 0 && value.data[size - 1] == '\0' && value.data[size - 2] == '\0';
}

// Text CanSaveInRegFile has found to be WTF-8.
std::u16string Utf16(std::string_view text) {
  return common::Wtf8ToUtf16(text).value_or(std::u16string());
}

std::u16string LowerHex(std::uint32_t number, int digits) {
  constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string text;
  do {
    text.insert(text.begin(), kDigits[number & 0xF]);
    number >>= 4;
  } while (number != 0 || static_cast<int>(text.size()) < digits);
  return text;
}

// Inside double quotes only the backslash and the quote need escaping.
std::u16string Quoted(std::u16string_view text) {
  std::u16string quoted = u"\"";
  for (const char16_t unit : text) {
    if (unit == u'\\' || unit == u'"') quoted += u'\\';
    quoted += unit;
  }
  return quoted + u'"';
}

// Data a quoted string gives back exactly: one terminator at the end and no
// other NUL, no control character (regedit cannot carry them in quotes), no
// unpaired surrogate. Nothing for any other data.
std::optional<std::u16string> QuotableText(std::string_view data) {
  const std::u16string units = common::Utf16FromLeBytes(data);
  if (data.size() % 2 != 0 || units.empty() || units.back() != 0) return std::nullopt;
  const std::u16string_view text(units.data(), units.size() - 1);
  for (const char16_t unit : text) {
    if (unit < 0x20) return std::nullopt;
  }
  if (!common::Utf16ToUtf8(text)) return std::nullopt;
  return std::u16string(text);
}

std::u16string HexPrefix(std::uint32_t type) {
  if (type == platform::kRegBinary) return u"hex:";
  return u"hex(" + LowerHex(type, 1) + u"):";
}

// The bytes as "xx,xx,...", wrapped as regedit wraps them; `column` is how
// much of the line stands before the first byte.
std::u16string WrappedHex(std::string_view bytes, std::size_t column) {
  std::u16string text;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    text += LowerHex(static_cast<unsigned char>(bytes[at]), 2);
    if (at + 1 == bytes.size()) break;
    text += u',';
    column += 3;
    if (column >= kHexWrapColumn) {
      text += kContinuation;
      column = kContinuationIndent;
    }
  }
  return text;
}

std::uint32_t LittleEndianDword(std::string_view data) {
  std::uint32_t number = 0;
  for (std::size_t at = 4; at-- > 0;) number = number << 8 | static_cast<unsigned char>(data[at]);
  return number;
}

// What follows the "=": `column` is the length of the name and the "=".
std::u16string DataText(std::uint32_t type, std::string_view data, std::size_t column) {
  if (type == platform::kRegSz) {
    if (const std::optional<std::u16string> text = QuotableText(data)) return Quoted(*text);
  }
  if (type == platform::kRegDword && data.size() == 4) {
    return u"dword:" + LowerHex(LittleEndianDword(data), 8);
  }
  const std::u16string prefix = HexPrefix(type);
  return prefix + WrappedHex(data, column + prefix.size());
}

// The pieces a writer gives its sink: large enough that the sink is called
// seldom, small beside the file.
constexpr std::size_t kPieceBytes = 64 * 1024;

}  // namespace

RegFileWriter::RegFileWriter(platform::ByteSink sink) : sink_(std::move(sink)) {
  buffer_.reserve(kPieceBytes + 1024);
  buffer_ = "\xFF\xFE";
  Append(std::u16string(kHeader) + kLineEnd + kLineEnd);
}

void RegFileWriter::Key(std::uint32_t root, std::string_view key_path) {
  // As regedit: a blank line after the header and after every key's block.
  if (in_block_) Append(kLineEnd);
  in_block_ = true;
  std::string key = scan::HkeyText(root);
  if (!key_path.empty()) {
    key += '\\';
    key += key_path;
  }
  Append(u"[" + Utf16(key) + u"]" + kLineEnd);
}

void RegFileWriter::Value(std::string_view name, std::uint32_t type, std::string_view data) {
  const std::u16string named = (name.empty() ? u"@" : Quoted(Utf16(name))) + u"=";
  Append(named + DataText(type, data, named.size()) + kLineEnd);
}

bool RegFileWriter::Finish() {
  if (in_block_) Append(kLineEnd);
  in_block_ = false;
  Pass();
  return written_;
}

// The units as UTF-16 LE bytes; a full piece goes to the sink.
void RegFileWriter::Append(std::u16string_view units) {
  for (const char16_t unit : units) {
    buffer_ += static_cast<char>(unit & 0xFF);
    buffer_ += static_cast<char>(unit >> 8);
  }
  if (buffer_.size() >= kPieceBytes) Pass();
}

// After a failed write nothing more is written: the file is lost anyway.
void RegFileWriter::Pass() {
  if (written_ && !buffer_.empty()) written_ = sink_(buffer_);
  buffer_.clear();
}

bool CanSaveInRegFile(const SavedValue& value) {
  return IsImportableRoot(value.root) && IsCarriedText(value.key_path) &&
         HasNoEmptyStep(value.key_path) && IsCarriedText(value.name) && ImportKeepsData(value);
}

std::string RegFileBytes(const std::vector<SavedValue>& values) {
  // The values of each key in the order given, the keys in the order they
  // first appear.
  std::vector<std::vector<const SavedValue*>> blocks;
  std::map<std::pair<std::uint32_t, std::string_view>, std::size_t> block_of_key;
  for (const SavedValue& value : values) {
    if (!CanSaveInRegFile(value)) continue;
    const auto [found, added] =
        block_of_key.try_emplace({value.root, value.key_path}, blocks.size());
    if (added) blocks.emplace_back();
    blocks[found->second].push_back(&value);
  }
  std::string bytes;
  RegFileWriter writer([&bytes](const std::string& piece) {
    bytes += piece;
    return true;
  });
  for (const std::vector<const SavedValue*>& block : blocks) {
    writer.Key(block.front()->root, block.front()->key_path);
    for (const SavedValue* value : block) writer.Value(value->name, value->type, value->data);
  }
  writer.Finish();
  return bytes;
}

}  // namespace repair
