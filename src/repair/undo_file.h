// The undo file: the registry values a repair deletes, saved before it
// deletes them as a file the registry editor imports ("regedit file.reg")
// to put them back byte for byte, on Windows and under Wine alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace repair {

// One registry value exactly as stored.
struct SavedValue {
  std::uint32_t root = 0;   // a predefined root handle, platform::kClassesRoot .. kDynData
  std::string key_path;     // UTF-8, below the root, no leading "\\" ("" = the root itself)
  std::string name;         // UTF-8; "" is the key's default value
  std::uint32_t type = 0;   // any type number, 0 .. 0xFFFFFFFF
  std::string data;         // the raw bytes as stored; string types are UTF-16 LE bytes as
                            // the registry holds them (may lack a terminator, hold NULs,
                            // have an odd length)
  bool operator==(const SavedValue&) const = default;
};

// Whether importing the undo file puts `value` back exactly. A caller must
// not delete a value it could not save. Not saved are:
// - values below HKEY_PERFORMANCE_DATA or a handle that is no root: regedit
//   names no such key;
// - a key path or name that is not WTF-8 or holds NUL, CR or LF (the file
//   has no way to write them), and a key path with an empty step;
// - REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ data that is not empty and does
//   not end in a whole NUL unit: regedit gives such data a terminator on
//   import, written over the last byte of an odd count (and Wine's regedit
//   crashes on a single byte, losing every value after it).
bool CanSaveInRegFile(const SavedValue& value);

// Writes a .reg file that puts values back when imported, as it goes, in
// pieces to a sink: UTF-16 LE with BOM, "Windows Registry Editor Version
// 5.00", CR LF line ends, a [key] line (root and path) before each key's
// values, laid out as regedit exports them. It writes what it is given:
// only values CanSaveInRegFile accepts, each key once.
class RegFileWriter {
 public:
  // Writes the header.
  explicit RegFileWriter(platform::ByteSink sink);
  RegFileWriter(const RegFileWriter&) = delete;
  RegFileWriter& operator=(const RegFileWriter&) = delete;

  // The values that follow are the key `root`\`key_path`'s.
  void Key(std::uint32_t root, std::string_view key_path);
  void Value(std::string_view name, std::uint32_t type, std::string_view data);
  // Writes the rest; false when a piece could not be written (nothing is
  // written after that).
  bool Finish();

 private:
  void Append(std::u16string_view units);
  void Pass();

  platform::ByteSink sink_;
  std::string buffer_;  // what the sink has not had yet
  bool in_block_ = false;
  bool written_ = true;
};

// The bytes RegFileWriter writes for `values`: one block per key (root and
// path spelled alike) in the order keys first appear, values in the given
// order. Values CanSaveInRegFile refuses are left out.
std::string RegFileBytes(const std::vector<SavedValue>& values);

}  // namespace repair
