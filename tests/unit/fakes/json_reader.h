// A strict JSON reader for the tests (RFC 8259), and tidescan's records
// read back with it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/utf16.h"
#include "console/scan_records.h"

namespace fakes {

// A strict JSON reader (RFC 8259) for the tests: raw text must be UTF-8
// without control characters; \u escapes come back as WTF-8, so a lone
// surrogate reads back as the bytes the engine holds for it.
struct Json {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
  bool boolean = false;
  std::string text;  // a string, or a number's digits
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  // Searches the members in input order and returns the first with that name, so a duplicate key
  // reads as its first occurrence. A missing name throws `std::runtime_error`, which fails the
  // calling test.
  const Json& operator[](const std::string& name) const {
    for (const auto& [key, value] : members) {
      if (key == name) return value;
    }
    throw std::runtime_error("no member " + name);
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Reads one value and then allows only white space up to the end of the text, so two values in
  // one text fail.
  Json Document() {
    Json value = Value();
    Space();
    if (at_ != text_.size()) Fail("text after the value");
    return value;
  }
  // Skips white space before testing, so a trailing newline after the last JSON line ends the loop
  // and does not start another value.
  bool AtEnd() {
    Space();
    return at_ == text_.size();
  }
  // One value and the white space before it; for JSON lines.
  Json Next() { return Value(); }

 private:
  // The message ends with the byte offset `at_` where reading stopped.
  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why + " at " + std::to_string(at_));
  }
  void Space() {
    while (at_ < text_.size() && std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) ++at_;
  }
  char Peek() {
    if (at_ >= text_.size()) Fail("unexpected end");
    return text_[at_];
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected ") + c);
    ++at_;
  }
  // `substr` stops at the end of the text, so a word cut short there compares unequal and nothing
  // is consumed.
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  // The items of an array or object after its opening bracket, up to `close`.
  template <class ReadItem>
  void Sequence(char close, ReadItem read_item) {
    // On entry `at_` is on the opening bracket. An empty container closes at once. Otherwise each
    // item must be followed by `close` or a comma, so a trailing comma hands `close` to
    // `read_item`, which fails on it.
    ++at_;
    Space();
    if (Peek() == close) return static_cast<void>(++at_);
    for (;;) {
      read_item();
      Space();
      if (Peek() == close) return static_cast<void>(++at_);
      Expect(',');
    }
  }
  Json Value() {
    Space();
    Json value;
    const char c = Peek();
    if (c == '{') {
      value.kind = Json::kObject;
      Sequence('}', [this, &value] {
        Space();
        std::string key = String();
        Space();
        Expect(':');
        value.members.emplace_back(std::move(key), Value());
      });
      return value;
    }
    if (c == '[') {
      value.kind = Json::kArray;
      Sequence(']', [this, &value] { value.items.push_back(Value()); });
      return value;
    }
    if (c == '"') {
      value.kind = Json::kString;
      value.text = String();
      return value;
    }
    // The comma operator sets the kind and the flag, then returns the value.
    if (Literal("true")) return value.kind = Json::kBool, value.boolean = true, value;
    // `boolean` keeps its default of false.
    if (Literal("false")) return value.kind = Json::kBool, value;
    // `kind` keeps its default of `kNull`.
    if (Literal("null")) return value;
    // A number is the longest run of digits, '.', 'e', 'E', '+' and '-' after an optional minus.
    // Its text is kept unparsed for callers to convert.
    const std::size_t start = at_;
    if (Peek() == '-') ++at_;
    while (at_ < text_.size() && std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos) ++at_;
    if (at_ == start) Fail("no value");
    value.kind = Json::kNumber;
    value.text = std::string(text_.substr(start, at_ - start));
    return value;
  }
  // Reads exactly four hex digits of either case into one UTF-16 unit. For example, "00E9" gives
  // 0xE9.
  unsigned Hex4() {
    if (at_ + 4 > text_.size()) Fail("short \\u");
    unsigned unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      unit <<= 4;
      if (h >= '0' && h <= '9') unit |= h - '0';
      else if (h >= 'a' && h <= 'f') unit |= h - 'a' + 10;
      else if (h >= 'A' && h <= 'F') unit |= h - 'A' + 10;
      else Fail("bad hex digit");
    }
    return unit;
  }
  std::string String() {
    Expect('"');
    std::u16string units;  // escapes, gathered so that pairs join
    std::string out;
    const auto flush = [&] {
      out += common::Utf16ToWtf8(units);
      units.clear();
    };
    for (;;) {
      const auto c = static_cast<unsigned char>(Peek());
      if (c == '"') {
        ++at_;
        flush();
        return out;
      }
      // RFC 8259 forbids unescaped characters below U+0020 inside strings.
      if (c < 0x20) Fail("raw control character");
      if (c == '\\') {
        ++at_;
        const char e = Peek();
        ++at_;
        // The two views run in parallel: an escape letter's index in `simple` picks its character
        // in `meaning`. For example, 'n' at index 5 gives '\n'.
        const std::string_view simple = "\"\\/bfnrt";
        const std::string_view meaning = "\"\\/\b\f\n\r\t";
        if (e == 'u') {
          units.push_back(static_cast<char16_t>(Hex4()));
        } else if (simple.find(e) != std::string_view::npos) {
          units.push_back(static_cast<char16_t>(meaning[simple.find(e)]));
        } else {
          Fail("bad escape");
        }
        continue;
      }
      // Pending escapes are converted first, so escaped and raw text keep their order.
      flush();
      const std::size_t start = at_;
      // Copies one whole UTF-8 sequence unchanged. Bytes that do not form one fail the read.
      if (!common::utf_detail::NextCodePoint(text_, &at_, false)) Fail("not UTF-8");
      out.append(text_.substr(start, at_ - start));
    }
  }

  // A view only: the text passed to the constructor must outlive the reader.
  std::string_view text_;
  std::size_t at_ = 0;
};

// Every field but `repaired` is required: a missing member throws, and `stoi`/`stoul` throw on
// digits they cannot read.
inline console::ProblemRecord ReadProblemRecord(const Json& object) {
  console::ProblemRecord r{object["location"].text, object["value_name"].text,
                           object["value_data"].text, object["reason"].text,
                           std::stoi(object["reason_id"].text),
                           static_cast<std::uint32_t>(std::stoul(object["registry_type"].text)),
                           object["area"].text, std::nullopt};
  // `repaired` is optional. When absent it stays `std::nullopt`; when present it takes the
  // member's `boolean`.
  for (const auto& [key, value] : object.members) {
    if (key == "repaired") r.repaired = value.boolean;
  }
  return r;
}

// The records of JSON lines, one a line.
inline std::vector<console::ProblemRecord> ReadJsonLines(std::string_view text) {
  std::vector<console::ProblemRecord> records;
  // Values may be separated by any white space, not only newlines. Empty or all-blank text yields
  // no records.
  JsonReader reader(text);
  while (!reader.AtEnd()) records.push_back(ReadProblemRecord(reader.Next()));
  return records;
}

}  // namespace fakes
