/*
 * Gives a baseline scan and repair in bare Win32 calls. LeastScan walks depth first from the given
 * key, reusing one caller-owned data buffer and skipping any key whose path looks like a class
 * registration. For each string value holding a drive path on A: to P:, it calls
 * GetFileAttributesW once and ignores the answer. LeastRepair deletes exactly the values IsBroken
 * picks, opening each key by its KeyPath.
 */
#include "bench/least_work.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace bench {

namespace {

// The text from the drive letter of the first drive path on, or null.
const wchar_t* DrivePath(const wchar_t* text) {
  // Tries each ":\\" in turn, and the first one preceded by a letter A to P wins; "x c:\\a"
  // returns a pointer to the 'c'.
  for (const wchar_t* colon = std::wcsstr(text, L":\\"); colon != nullptr;
       colon = std::wcsstr(colon + 1, L":\\")) {
    if (colon == text) continue;
    // Clearing bit 0x20 turns 'c' (0x63) into 'C' (0x43).
    const wchar_t letter = colon[-1] & ~L' ';  // upper case
    if (letter >= L'A' && letter <= L'P') return colon - 1;
  }
  return nullptr;
}

bool IsClassRegistration(const std::wstring& path) {
  std::wstring upper = path;
  for (wchar_t& c : upper) c = std::towupper(c);
  // The whole path is checked, so a match skips that key and everything below it.
  return upper.find(L"SOFTWARE\\CLASSES") != std::wstring::npos ||
         upper.find(L"WOW6432NODE\\CLASSES") != std::wstring::npos;
}

// The key `name` below the open `parent`, whose path from the root is `path`.
void Walk(HKEY parent, const wchar_t* name, const std::wstring& path, WalkCounts& counts,
          std::vector<BYTE>& buffer) {
  if (IsClassRegistration(path)) return;
  HKEY key = nullptr;
  if (RegOpenKeyExW(parent, name, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  ++counts.keys;
  DWORD subkeys = 0;
  DWORD values = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                   nullptr, nullptr, nullptr);
  wchar_t child[261];
  for (DWORD i = 0; i < values; ++i) {
    DWORD name_length = 261;
    DWORD type = 0;
    // Room for a terminator the data may lack.
    DWORD size = static_cast<DWORD>(buffer.size() - sizeof(wchar_t));
    // Names longer than 260 characters, or data too large for the buffer, make the call fail, and
    // such values are not counted.
    if (RegEnumValueW(key, i, child, &name_length, nullptr, &type, buffer.data(), &size) !=
        ERROR_SUCCESS) {
      continue;
    }
    ++counts.values;
    if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
    auto* text = reinterpret_cast<wchar_t*>(buffer.data());
    // With a 64 KiB buffer the size is at most 65534 bytes, so the index is at most 32767, the
    // slot kept free above.
    text[size / sizeof(wchar_t)] = L'\0';
    if (const wchar_t* drive_path = DrivePath(text)) {
      ++counts.drive_paths;
      GetFileAttributesW(drive_path);
    }
  }
  for (DWORD i = 0; i < subkeys; ++i) {
    DWORD name_length = 261;
    if (RegEnumKeyExW(key, i, child, &name_length, nullptr, nullptr, nullptr, nullptr) ==
        ERROR_SUCCESS) {
      // The open key is passed as the parent, so the child is opened by its relative name.
      Walk(key, child, path + L"\\" + child, counts, buffer);
    }
  }
  RegCloseKey(key);
}

}  // namespace

void LeastScan(HKEY root, const std::wstring& path, WalkCounts& counts,
               std::vector<BYTE>& buffer) {
  Walk(root, path.c_str(), path, counts, buffer);
}

long LeastRepair(const TreeShape& shape) {
  long deleted = 0;
  for (int v = 0; v < shape.values; ++v) {
    if (!IsBroken(shape, v)) continue;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(KeyOf(shape, v)).c_str(), 0, KEY_SET_VALUE,
                      &key) != ERROR_SUCCESS) {
      continue;
    }
    // Adds 1 for each delete that succeeds.
    deleted += RegDeleteValueW(key, ValueName(v).c_str()) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  return deleted;
}

}  // namespace bench
