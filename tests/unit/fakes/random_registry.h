// A random registry tree, the same for the same seed on every platform:
// keys up to kMaxDepth deep below a base key, values of every type with
// names and data of every kind a repair meets (spaces, NULs, letters
// beyond ASCII, default values, strings with and without terminators) and
// texts that name sound or missing files in each way the file check reads
// them. Plain data: the tests seed it into a registry of their own.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/strings.h"
#include "common/utf16.h"
#include "platform/registry.h"
#include "repair/undo_file.h"

namespace fakes {

// What the platform can hold: the in-memory registry keeps string data as
// text (no odd byte counts) and takes names with NULs; the Win32 API takes
// no NUL inside a name.
struct RandomRegistryOptions {
  std::string base;                        // the key everything goes below
  std::vector<std::string> sound_paths;    // files and folders that exist
  bool names_with_nul = true;
  bool odd_string_bytes = false;
  int max_keys = 24;
  int max_values = 60;
};

struct RandomRegistry {
  std::vector<std::string> keys;           // full paths below the root, parents first
  std::vector<repair::SavedValue> values;  // data as the registry stores it
};

class RandomRegistryMaker {
 public:
  static constexpr int kMaxDepth = 64;  // steps below the base key

  RandomRegistryMaker(std::uint64_t seed, RandomRegistryOptions options)
      : random_(seed), options_(std::move(options)) {}

  RandomRegistry Make() {
    RandomRegistry made;
    MakeKeys(&made);
    const int count = static_cast<int>(Below(options_.max_values + 1));
    for (int i = 0; i < count; ++i) AddValue(made.keys[Below(made.keys.size())], &made);
    return made;
  }

  // A number below `bound` (> 0): the modulo keeps the sequence the same on
  // every standard library, which the distributions do not promise.
  std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }
  bool OneIn(std::uint64_t n) { return Below(n) == 0; }
  template <class T>
  const T& Pick(const std::vector<T>& items) { return items[Below(items.size())]; }

 private:
  struct Key {
    std::string path;
    int depth;
  };

  void MakeKeys(RandomRegistry* made) {
    std::vector<Key> keys = {{options_.base, 0}};
    std::set<std::string> seen = {common::UpperAscii(options_.base)};
    const int count = 1 + static_cast<int>(Below(options_.max_keys));
    for (int i = 0; i < count; ++i) {
      if (keys.size() > 1 && OneIn(8)) {
        // A sibling the scan reads as another key: spaces around its name,
        // another letter case.
        const Key& other = keys[1 + Below(keys.size() - 1)];
        const std::size_t leaf = other.path.rfind('\\') + 1;
        Key alias{other.path.substr(0, leaf) + " " + common::UpperAscii(other.path.substr(leaf)),
                  other.depth};
        if (seen.insert(common::UpperAscii(alias.path)).second) keys.push_back(alias);
        continue;
      }
      // Now and then a long chain, so that some registries reach the full depth.
      const Key parent = OneIn(4) ? keys.back() : Pick(keys);
      const int steps = OneIn(6) ? 1 + static_cast<int>(Below(kMaxDepth)) : 1;
      Key key = parent;
      for (int step = 0; step < steps && key.depth < kMaxDepth; ++step) {
        key = {key.path + "\\" + KeyName(), key.depth + 1};
        if (seen.insert(common::UpperAscii(key.path)).second) keys.push_back(key);
      }
    }
    for (const Key& key : keys) made->keys.push_back(key.path);
  }

  std::string KeyName() {
    static const std::vector<std::string> kNames = {
        "Vendor", "App 1.0", " lead", "trail ", "\xC3\xBC\xC3\xA9\xD0\xB6", "\xE6\x97\xA5\xE6\x9C\xAC",
        "[br]acket]", "a=b", "quote\"", "Classes", "x", "Tool", "%SystemRoot%", "dot.ted", "@",
        "new\nline", "\xED\xA0\x80lone"};  // the last one holds an unpaired surrogate (WTF-8)
    std::string name = Pick(kNames);
    if (!OneIn(3)) name += std::to_string(Below(100));
    return name;
  }

  std::string ValueName(const std::vector<repair::SavedValue>& in_key) {
    static const std::vector<std::string> kNames = {
        "",          "Tool",          "with space",           " lead",
        "trail ",    "  ",            "\xC3\xBC\xC3\xA9\xD0\xB6\xE6\x97\xA5", "quote\"back\\slash=eq",
        "[br]",      "tab\there",     "new\nline",            "cr\rhere",
        "@",         "Path",          "%x%",                  "semi;colon",
        "\xED\xB0\x80lone"};  // an unpaired surrogate (WTF-8)
    // Now and then a name the scan reads as another: spaces around it, a NUL inside.
    if (!in_key.empty() && OneIn(5)) {
      // In another letter case now and then: the scan lists the name it reads.
      const std::string other = OneIn(3) ? common::UpperAscii(Pick(in_key).name)
                                         : Pick(in_key).name;
      if (options_.names_with_nul && OneIn(2)) return other + std::string("\0tail", 5);
      return OneIn(2) ? " " + other : other + " ";
    }
    std::string name = Pick(kNames);
    if (options_.names_with_nul && OneIn(12)) name += std::string("\0nul", 4);
    if (!name.empty() && OneIn(2)) name += std::to_string(Below(1000));
    return name;
  }

  void AddValue(const std::string& key, RandomRegistry* made) {
    std::vector<repair::SavedValue> in_key;
    for (const repair::SavedValue& value : made->values) {
      if (value.key_path == key) in_key.push_back(value);
    }
    repair::SavedValue value{platform::kCurrentUser, key, ValueName(in_key), 0, {}};
    for (const repair::SavedValue& other : in_key) {
      if (common::EqualIgnoringAsciiCase(other.name, value.name)) return;  // taken
    }
    FillData(&value);
    made->values.push_back(std::move(value));
  }

  void FillData(repair::SavedValue* value) {
    static const std::vector<std::uint32_t> kTypes = {
        // Mostly text, which is what the scan judges.
        platform::kRegSz, platform::kRegSz, platform::kRegSz, platform::kRegSz, platform::kRegSz,
        platform::kRegSz, platform::kRegSz, platform::kRegExpandSz, platform::kRegExpandSz,
        platform::kRegMultiSz, platform::kRegMultiSz, platform::kRegNone, platform::kRegBinary, platform::kRegDword,
        5 /* REG_DWORD_BIG_ENDIAN */, 6 /* REG_LINK */, 11 /* REG_QWORD */, 8, 10, 0x1234,
        0x80000001u, 0xFFFFFFFFu};
    value->type = Pick(kTypes);
    switch (value->type) {
      case platform::kRegSz:
      case platform::kRegExpandSz:
        value->data = StringData(Reference());
        break;
      case platform::kRegMultiSz:
        value->data = StringData(Reference() + std::string("\0", 1) + Reference() +
                                 std::string("\0", 1));
        break;
      case platform::kRegDword:
        value->data = Bytes(OneIn(4) ? Below(9) : 4);
        break;
      case 5:
        value->data = Bytes(4);
        break;
      case 6:
        value->data = common::Utf16LeBytes(u"\\Registry\\Machine\\Software\\Vendor");
        break;
      case 11:
        value->data = Bytes(8);
        break;
      default:
        value->data = Bytes(OneIn(10) ? Below(2000) : Below(40));
    }
  }

  std::string Bytes(std::uint64_t count) {
    std::string bytes;
    for (std::uint64_t i = 0; i < count; ++i) bytes += static_cast<char>(Below(256));
    return bytes;
  }

  // UTF-16 LE bytes of `text`: mostly with one terminator, else none, more,
  // a tail after a NUL, nothing at all, or an odd byte count.
  std::string StringData(const std::string& text) {
    std::u16string units = common::Wtf8ToUtf16(text).value_or(u"?");
    if (OneIn(10)) units += static_cast<char16_t>(0xD800 + Below(0x800));  // unpaired
    switch (Below(10)) {
      case 0: break;                                        // no terminator
      case 1: units += u'\0'; units += u"tail"; units += u'\0'; break;
      case 2: units.clear(); break;                         // empty data
      case 3: units += std::u16string(2, u'\0'); break;     // two terminators
      default: units += u'\0';
    }
    std::string bytes = common::Utf16LeBytes(units);
    if (options_.odd_string_bytes && OneIn(8)) {
      bytes += OneIn(2) ? std::string(1, '\0') : std::string(1, 'A');
    }
    return bytes;
  }

  std::string MissingPath() {
    static const std::vector<std::string> kNames = {
        "gone.exe", "with space.dll", "\xC3\xBC\xC3\xA9.exe", "\xE6\x97\xA5\xE6\x9C\xAC.ocx",
        "noext", "a.b.c", "x.exe"};
    return "C:\\missing\\rand " + std::to_string(Below(3)) + "\\" + Pick(kNames);
  }

  std::string Path() { return OneIn(3) ? Pick(options_.sound_paths) : MissingPath(); }

  // A text naming a file, a folder or a list of them, read in one of the
  // ways the file check knows; or a text naming nothing.
  std::string Reference() {
    switch (Below(26)) {
      case 0: case 22: case 23: case 24: case 25: return Path();
      case 1: return "\"" + Path() + "\" /s";
      case 2: return "\"" + Path() + "\"";
      case 3: return Path() + " -x";
      case 4: return Path() + " arg";
      case 5: return Path() + ",0";
      case 6: return "Rundll32 " + Path() + ",Entry";
      case 7: return "C:\\WINDOWS\\system32\\RunDll32.exe " + Path() + ",Entry";
      case 8: return "%SYSTEMROOT%\\" + std::string(OneIn(2) ? "notepad.exe" : "gone.exe");
      case 9: return "C:\\NoSuch %SYSTEMROOT%\\notepad.exe";
      case 10: return "%SystemRoot%\\system32;" + Path();
      case 11: return Path() + ";" + Path();
      case 12: return Path() + ";";
      case 13: return "C:\\missing\\rand folder " + std::to_string(Below(3));
      case 14: return std::string(1, static_cast<char>('A' + Below(26))) + ":\\tool.exe";
      case 15: return Path() + " " + Path();
      case 16: return "@" + Path() + ",-101";
      case 17: return "{\"image\":\"C:\\\\Users\\\\me\\\\a.jpg\"}";
      case 18: return Path() + (OneIn(2) ? "|more" : "\tTab");
      case 19: return OneIn(2) ? "plain text " + std::to_string(Below(100)) : std::string();
      case 20: return "\xC3\x9F" + Path();  // a letter before the drive
      default: return Path() + " %1";
    }
  }

  std::mt19937_64 random_;
  RandomRegistryOptions options_;
};

}  // namespace fakes
