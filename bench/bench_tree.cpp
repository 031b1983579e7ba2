/*
 * Builds the synthetic registry tree under HKEY_CURRENT_USER and records its shape, so a later run
 * can skip seeding. EnsureSeeded compares the stored shape text with the wanted one. If they are
 * equal it does nothing. If only the broken count differs it rewrites just the values whose broken
 * state changes. Otherwise it deletes everything and seeds anew. The shape value is removed before
 * partial work and written only at the end, so an interrupted run leaves no shape behind. KeyOf,
 * KeyPath and IsBroken depend only on the shape, so seeding, rewriting and repair agree on where
 * each value lives.
 */
#include "bench/bench_tree.h"

#include <chrono>
#include <cstdint>
#include <cwchar>
#include <vector>

namespace bench {

namespace {

constexpr wchar_t kShapeValue[] = L"shape";

void SetText(HKEY key, const std::wstring& name, DWORD type, const std::wstring& text) {
  // The size counts the terminator: "ab" gives (2 + 1) * 2 = 6 bytes.
  RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// The data of value number i: a path to a file that is not there when it is
// one of the broken values; otherwise mostly plain settings, some paths to
// files that exist (many values name the same few files, as in a real
// hive), resource references and paths on drives a scan does not judge.
void SetBenchValue(HKEY key, const TreeShape& shape, int i) {
  const std::wstring name = ValueName(i);
  // This is checked before the switch, so a broken value gets a missing-file path whatever i % 50
  // is; the number in the path makes each one distinct.
  if (IsBroken(shape, i)) {
    SetText(key, name, REG_SZ,
            L"C:\\Program Files\\Gone Vendor\\app" + std::to_wstring(i) + L".exe");
    return;
  }
  // Of every 50 values, 21 get the special kinds and 29 fall to default; for example, i = 57 gives
  // 7, a REG_DWORD holding 57.
  switch (i % 50) {
    case 0: case 1: case 2:
      SetText(key, name, REG_SZ, L"C:\\windows\\system32\\kernel32.dll");
      return;
    case 3:
      SetText(key, name, REG_SZ, L"\"C:\\windows\\notepad.exe\" /s %1");
      return;
    case 4:
      SetText(key, name, REG_SZ, L"@C:\\windows\\system32\\shell32.dll,-" + std::to_wstring(i));
      return;
    case 5:
      SetText(key, name, REG_SZ, L"Z:\\usr\\share\\doc\\readme" + std::to_wstring(i) + L".txt");
      return;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15: {
      const DWORD number = static_cast<DWORD>(i);
      RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                     sizeof number);
      return;
    }
    case 16: case 17: case 18: case 19: {
      BYTE bytes[24];
      // The cast wraps modulo 256, so large i still gives valid bytes.
      for (int b = 0; b < 24; ++b) bytes[b] = static_cast<BYTE>(i + b);
      RegSetValueExW(key, name.c_str(), 0, REG_BINARY, bytes, sizeof bytes);
      return;
    }
    case 20:
      SetText(key, name, REG_EXPAND_SZ,
              L"%SystemRoot%\\system32\\shell32.dll,-" + std::to_wstring(i));
      return;
    default:
      SetText(key, name, REG_SZ,
              L"Setting " + std::to_wstring(i) + L" of a program that keeps plain text here");
      return;
  }
}

// Gives, for example, "50000;250000;5000"; EnsureSeeded compares this as text and StoredShape
// parses it back.
std::wstring ShapeText(const TreeShape& shape) {
  return std::to_wstring(shape.keys) + L";" + std::to_wstring(shape.values) + L";" +
         std::to_wstring(shape.broken);
}

// The shape of the complete tree in the registry; false when there is none.
bool StoredShape(TreeShape* shape) {
  wchar_t stored[64] = {};
  // The size is in bytes (128); a longer stored value fails the read and counts as no complete
  // tree.
  DWORD size = sizeof stored;
  if (RegGetValueW(HKEY_CURRENT_USER, kBenchKey, kShapeValue, RRF_RT_REG_SZ, nullptr, stored,
                   &size) != ERROR_SUCCESS) {
    return false;
  }
  // A text with fewer than three numbers also counts as no complete tree.
  return std::swscanf(stored, L"%d;%d;%d", &shape->keys, &shape->values, &shape->broken) == 3;
}

void MarkComplete(const TreeShape& shape) {
  const std::wstring text = ShapeText(shape);
  RegSetKeyValueW(HKEY_CURRENT_USER, kBenchKey, kShapeValue, REG_SZ, text.c_str(),
                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void SeedAll(const TreeShape& shape) {
  // Deleting the whole bench key removes the shape value too, so a seed cut short leaves nothing a
  // later run would take as complete.
  RegDeleteTreeW(HKEY_CURRENT_USER, kBenchKey);
  std::vector<HKEY> keys;
  keys.reserve(shape.keys);
  HKEY root = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kTreeKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root,
                  nullptr);
  keys.push_back(root);
  // Key k's parent is (k - 1) / 8: keys 1 to 8 go under 0 and keys 9 to 16 under 1. The parent is
  // always created earlier, and KeyPath must use the same rule.
  for (int k = 1; k < shape.keys; ++k) {
    HKEY child = nullptr;
    const std::wstring name = L"Key " + std::to_wstring(k);
    RegCreateKeyExW(keys[(k - 1) / 8], name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &child, nullptr);
    keys.push_back(child);
  }
  // Every key handle stays open until all values are written; value v goes to key v % keys.
  for (int v = 0; v < shape.values; ++v) SetBenchValue(keys[KeyOf(shape, v)], shape, v);
  for (HKEY key : keys) RegCloseKey(key);
}

// Writes value number `value` again, in its own key.
void Rewrite(const TreeShape& shape, int value) {
  HKEY key = nullptr;
  // If the key cannot be opened, the value is skipped without a write.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(KeyOf(shape, value)).c_str(), 0, KEY_SET_VALUE,
                    &key) != ERROR_SUCCESS) {
    return;
  }
  SetBenchValue(key, shape, value);
  RegCloseKey(key);
}

}  // namespace

bool IsBroken(const TreeShape& shape, int value) {
  const auto n = static_cast<std::int64_t>(shape.broken);
  // Marks v when floor(v * n / values) steps up, which gives exactly `broken` marks. For values =
  // 10 and broken = 3, v = 3, 6 and 9 are broken. The 64-bit n keeps 250000 * 5000 from
  // overflowing int.
  return (value + 1) * n / shape.values > value * n / shape.values;
}

std::wstring KeyPath(int key) {
  if (key == 0) return kTreeKey;
  // Recurses up the parent chain: key 10 has parent 1, giving "...\\tree\\Key 1\\Key 10".
  return KeyPath((key - 1) / 8) + L"\\Key " + std::to_wstring(key);
}

// Round robin: 250000 values over 50000 keys puts 5 in each key.
int KeyOf(const TreeShape& shape, int value) { return value % shape.keys; }

std::wstring ValueName(int value) { return L"Value" + std::to_wstring(value); }

double EnsureSeeded(const TreeShape& shape) {
  TreeShape stored;
  const bool complete = StoredShape(&stored);
  if (complete && ShapeText(stored) == ShapeText(shape)) return 0;
  const auto start = std::chrono::steady_clock::now();
  // The keys and value placement match, so only values whose broken state differs between the old
  // and new shape need writing. MarkIncomplete goes first, so a rewrite cut short forces a full
  // seed on the next run.
  if (complete && stored.keys == shape.keys && stored.values == shape.values) {
    MarkIncomplete();
    for (int v = 0; v < shape.values; ++v) {
      if (IsBroken(stored, v) != IsBroken(shape, v)) Rewrite(shape, v);
    }
  } else {
    SeedAll(shape);
  }
  // Written only after every write above has been done.
  MarkComplete(shape);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void MarkIncomplete() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kBenchKey, kShapeValue); }

// Puts back the values a repair deleted; the shape is then marked complete again, undoing an
// earlier MarkIncomplete.
void RestoreBroken(const TreeShape& shape) {
  for (int v = 0; v < shape.values; ++v) {
    if (IsBroken(shape, v)) Rewrite(shape, v);
  }
  MarkComplete(shape);
}

}  // namespace bench
