// The undo file: the registry values a repair deletes, saved before it
// deletes them as a file the registry editor imports ("regedit file.reg")
// to put them back byte for byte, on Windows and under Wine alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The bytes of a .reg file that puts `values` back when imported: UTF-16 LE
// with BOM, "Windows Registry Editor Version 5.00", CR LF line ends, one
// [key] block per key (root and path spelled alike) in the order keys first
// appear, values in the given order, laid out as regedit exports them.
// Values CanSaveInRegFile refuses are left out.
std::string RegFileBytes(const std::vector<SavedValue>& values);
// The same, for values held elsewhere (none of them copied).
std::string RegFileBytesOf(const std::vector<const SavedValue*>& values);

}  // namespace repair
