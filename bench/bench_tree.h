// The synthetic registry the bench measures, under
// HKEY_CURRENT_USER\Software\SuiteBench\tree: keys in a tree, eight
// children a key, breadth first; values of the kinds a real software hive
// holds, spread evenly over the keys; a chosen number of them name files
// that do not exist (the rows a scan lists and a repair deletes).
#pragma once

#include <windows.h>

#include <string>

namespace bench {

inline constexpr wchar_t kBenchKey[] = L"Software\\SuiteBench";
inline constexpr wchar_t kTreeKey[] = L"Software\\SuiteBench\\tree";

struct TreeShape {
  int keys = 50000;
  int values = 250000;
  int broken = 5000;  // at most `values`
};

// True when value number `value` names a missing file: `broken` of the
// values are, evenly spaced.
bool IsBroken(const TreeShape& shape, int value);
// The path of key number `key` below HKEY_CURRENT_USER (0 is the tree's top).
std::wstring KeyPath(int key);
// The key and the name of value number `value`.
int KeyOf(const TreeShape& shape, int value);
std::wstring ValueName(int value);

// Makes the registry hold the tree of `shape`. A complete tree of another
// shape with the same keys and values has only the values that change
// written again; anything else is seeded anew. Returns the seconds it took
// (0 when the tree was already there).
double EnsureSeeded(const TreeShape& shape);
// Marks the tree incomplete until RestoreBroken: a run that ends while
// broken values are deleted leaves a tree the next run seeds again.
void MarkIncomplete();
// Writes every broken value again and marks the tree complete.
void RestoreBroken(const TreeShape& shape);

}  // namespace bench
