// What a repair must have done, judged from outside: the tree below a key
// read raw before and after, the rows before and after, the values the undo
// file holds. Exactly the chosen values are gone (but those an undo file
// cannot carry, which stay with their rows), nothing else changed, the rows
// left are the ones whose values were not deleted, and the undo file holds
// exactly what was deleted.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "common/strings.h"
#include "common/utf16.h"
#include "fakes/random_registry.h"
#include "fakes/reg_file_reader.h"
#include "fakes/scripted_repair_window.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "repair/repair.h"
#include "repair/undo_file.h"
#include "scan/registry_reader.h"
#include "scan/scan_engine.h"
#include "scan/value_digest.h"

namespace fakes {

// A value's place as the registry compares places: without ASCII case.
// A key path holds no NUL, so a NUL ends it.
inline std::string PlaceKey(std::string_view path, std::string_view name) {
  return common::UpperAscii(path) + std::string(1, '\0') + common::UpperAscii(name);
}

// Every key and value below a key, values exactly as stored.
struct RawTree {
  std::set<std::string> keys;                        // upper-case paths
  std::map<std::string, repair::SavedValue> values;  // by PlaceKey
};

// `path` is the full path of the key `name` below the open `parent`; each
// key is opened from its parent, so a deep tree costs no walk from the root.
inline void ReadRawKey(platform::Registry& registry, std::uint32_t root,
                       platform::KeyHandle parent, const std::string& name,
                       const std::string& path, RawTree* tree) {
  platform::OwnedKey key;
  if (registry.Open(parent, name, platform::kKeyRead, &key) != platform::kOk) return;
  const std::string place_prefix = PlaceKey(path, "");  // the upper-case path once per key
  tree->keys.insert(common::UpperAscii(path));
  platform::RegValue value;
  for (std::uint32_t index = 0;
       registry.EnumValue(key.get(), index, &value) == platform::kOk; ++index) {
    repair::SavedValue raw{root, path, value.name, 0, {}};
    EXPECT_EQ(registry.QueryRawValue(key.get(), value.name, &raw.type, &raw.data), platform::kOk);
    tree->values[place_prefix + common::UpperAscii(value.name)] = std::move(raw);
  }
  std::string sub_key;
  for (std::uint32_t index = 0;
       registry.EnumKey(key.get(), index, &sub_key) == platform::kOk; ++index) {
    ReadRawKey(registry, root, key.get(), sub_key, path + "\\" + sub_key, tree);
  }
}

inline RawTree ReadRawTree(platform::Registry& registry, std::uint32_t root,
                           const std::string& path) {
  RawTree tree;
  ReadRawKey(registry, root, root, path, path, &tree);
  return tree;
}

// Text with every byte outside printable ASCII as \xNN, for failure messages.
inline std::string Escaped(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      out += std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
    }
  }
  return out;
}

inline std::string Describe(const repair::SavedValue& value) {
  return "[" + Escaped(value.key_path) + "] \"" + Escaped(value.name) + "\" type " +
         std::to_string(value.type) + " data " + Escaped(value.data);
}

inline std::string Describe(const ListedProblem& row) {
  return "{" + Escaped(scan::ProblemLocation(row.entry.root, row.entry.key_path)) + " | " +
         Escaped(row.entry.value_name) + " | " + Escaped(row.entry.value_data) + " | type " +
         std::to_string(row.entry.reg_type) +
         (row.selected ? " | selected}" : "}");
}

// Writes the values back as the registry editor imports them: each key
// made when missing, each value set to its type and bytes, except that
// string data gets a terminator when it does not end in one.
inline bool IsTextType(std::uint32_t type) {
  return type == platform::kRegSz || type == platform::kRegExpandSz ||
         type == platform::kRegMultiSz;
}

// Data as the registry interface takes and gives it: string types as text.
inline std::string InterfaceData(const repair::SavedValue& value) {
  return IsTextType(value.type)
             ? common::Utf16ToWtf8(common::Utf16FromLeBytes(value.data))
             : value.data;
}

inline void RestoreValues(platform::Registry& registry,
                          const std::vector<repair::SavedValue>& values) {
  for (const repair::SavedValue& value : values) {
    platform::OwnedKey key;
    ASSERT_EQ(registry.Create(value.root, value.key_path, &key), platform::kOk);
    const bool text = IsTextType(value.type);
    std::u16string units = common::Utf16FromLeBytes(value.data);
    if (text && !value.data.empty() && (value.data.size() % 2 != 0 || units.back() != u'\0')) {
      units += u'\0';
    }
    const std::string data = text ? common::Utf16ToWtf8(units) : value.data;
    EXPECT_EQ(registry.SetValue(key.get(), value.name, value.type, data), platform::kOk);
  }
}

// Lines saying how `actual` differs from `expected`.
inline std::vector<std::string> TreeDifferences(const RawTree& expected, const RawTree& actual) {
  std::vector<std::string> lines;
  if (expected.keys != actual.keys) lines.push_back("the keys differ");
  for (const auto& [place, value] : expected.values) {
    const auto found = actual.values.find(place);
    if (found == actual.values.end()) {
      lines.push_back("missing " + Describe(value));
    } else if (!(found->second.name == value.name && found->second.type == value.type &&
                 found->second.data == value.data)) {
      lines.push_back("changed " + Describe(value) + " to " + Describe(found->second));
    }
  }
  for (const auto& [place, value] : actual.values) {
    if (!expected.values.contains(place)) lines.push_back("added " + Describe(value));
  }
  return lines;
}

inline void ExpectSameTree(const RawTree& expected, const RawTree& actual, const char* what) {
  const std::vector<std::string> lines = TreeDifferences(expected, actual);
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < 20; ++i) text += "\n  " + lines[i];
  EXPECT_TRUE(lines.empty()) << what << ":" << text;
}

class RepairExpectation {
 public:
  // `rows`: the list when the repair started; all of them are chosen
  // unless `selected_only`. With `users_sid`, HKEY_USERS\<users_sid> names
  // the tree of HKEY_CURRENT_USER too.
  RepairExpectation(const RawTree& before, std::uint32_t root, std::vector<ListedProblem> rows,
                    bool selected_only, std::string users_sid = {})
      : before_(before),
        root_(root),
        rows_(std::move(rows)),
        selected_only_(selected_only),
        users_sid_(std::move(users_sid)) {
    for (const ListedProblem& row : rows_) {
      if (Chosen(row)) Judge(row);
    }
  }

  // The tree after the repair: every chosen value that could be saved is
  // gone, the rest as it was.
  void ExpectTreeAfter(const RawTree& after) {
    EXPECT_EQ(after.keys, before_.keys) << "keys were added or removed";
    for (const auto& [place, value] : after.values) {
      EXPECT_TRUE(before_.values.contains(place)) << "added " << Describe(value);
    }
    for (const auto& [place, value] : before_.values) {
      const auto found = after.values.find(place);
      const auto fate = fates_.find(place);
      const Fate expected = fate == fates_.end() ? Fate::kStays : fate->second;
      if (found == after.values.end()) {
        deleted_.insert(place);
        EXPECT_NE(expected, Fate::kStays) << "deleted " << Describe(value);
      } else {
        EXPECT_NE(expected, Fate::kGoes) << "not deleted " << Describe(value);
        EXPECT_TRUE(found->second == value)
            << "changed " << Describe(value) << " to " << Describe(found->second);
      }
    }
  }

  // The rows left: every row but the chosen ones whose value is gone now.
  void ExpectRowsAfter(const std::vector<ListedProblem>& left) const {
    std::vector<std::string> expected;
    for (const ListedProblem& row : rows_) {
      const std::string place = PlaceOf(row);
      const bool gone = !before_.values.contains(place) || deleted_.contains(place);
      if (!Chosen(row) || !gone) expected.push_back(Describe(row));
    }
    std::vector<std::string> actual;
    for (const ListedProblem& row : left) actual.push_back(Describe(row));
    EXPECT_EQ(actual, expected) << "the rows left";
  }

  // The undo file holds each deleted value once, exactly as it was stored.
  void ExpectUndoValues(const std::vector<repair::SavedValue>& undo) const {
    std::set<std::string> saved;
    for (const repair::SavedValue& value : undo) {
      const std::optional<std::string> path = PathBelowRoot(value.root, value.key_path);
      if (!path) {
        ADD_FAILURE() << "saved a value of another tree: " << Describe(value);
        continue;
      }
      const std::string place = PlaceKey(*path, value.name);
      EXPECT_TRUE(saved.insert(place).second) << "saved twice: " << Describe(value);
      const auto found = before_.values.find(place);
      if (!deleted_.contains(place) || found == before_.values.end()) {
        ADD_FAILURE() << "saved but not deleted: " << Describe(value);
        continue;
      }
      EXPECT_TRUE(value.name == found->second.name && value.type == found->second.type &&
                  value.data == found->second.data)
          << "saved " << Describe(value) << " of " << Describe(found->second);
    }
    for (const std::string& place : deleted_) {
      EXPECT_TRUE(saved.contains(place)) << "deleted, not saved: "
                                         << Describe(before_.values.at(place));
    }
  }

  const std::set<std::string>& deleted() const { return deleted_; }

 private:
  enum class Fate { kStays, kGoes, kEither };

  bool Chosen(const ListedProblem& row) const { return !selected_only_ || row.selected; }

  // The path below root_ of a key path below `root`; nothing when it lies
  // in another tree.
  std::optional<std::string> PathBelowRoot(std::uint32_t root, const std::string& path) const {
    if (root == root_) return path;
    const std::string sid = users_sid_ + "\\";
    if (users_sid_.empty() || root != platform::kUsers || root_ != platform::kCurrentUser ||
        !common::EqualIgnoringAsciiCase(std::string_view(path).substr(0, sid.size()), sid)) {
      return std::nullopt;
    }
    return path.substr(sid.size());
  }

  // The root and key path a row names.
  static std::pair<std::uint32_t, std::string> KeyOf(const ListedProblem& row) {
    return {row.entry.root, row.entry.key_path};
  }

  // The place a row names; one that holds nothing when it lies elsewhere.
  std::string PlaceOf(const ListedProblem& row) const {
    const auto [root, path] = KeyOf(row);
    const std::optional<std::string> below = PathBelowRoot(root, path);
    return below ? PlaceKey(*below, row.entry.value_name) : std::string(1, '\0');
  }

  // A chosen row's value goes when the undo file can carry it. Whether it
  // goes when it no longer holds what the row shows (a row naming it under
  // another name's reading) is the repair's choice: either is sound.
  void Judge(const ListedProblem& row) {
    const std::string place = PlaceOf(row);
    const auto found = before_.values.find(place);
    if (found == before_.values.end()) return;
    repair::SavedValue saved = found->second;
    std::tie(saved.root, saved.key_path) = KeyOf(row);
    saved.name = row.entry.value_name;
    Fate& fate = fates_.try_emplace(place, Fate::kEither).first->second;
    if (!repair::CanSaveInRegFile(saved)) {
      fate = Fate::kStays;
    } else if (fate == Fate::kEither && HoldsWhatWasRead(row, found->second)) {
      fate = Fate::kGoes;
    }
  }

  // Whether the value holds what the scan read for the row: only then may
  // the repair delete it (a row may name a value other than the one read,
  // through spaces or letter case around its name).
  static bool HoldsWhatWasRead(const ListedProblem& row, const repair::SavedValue& value) {
    return scan::RawValueDigest(value.type, value.data) == row.entry.read_digest;
  }

  const RawTree& before_;
  std::uint32_t root_;
  std::vector<ListedProblem> rows_;
  bool selected_only_;
  std::string users_sid_;
  std::map<std::string, Fate> fates_;  // of the chosen places that hold a value
  std::set<std::string> deleted_;      // places gone after the repair
};

// The reason the rows of the other scanners give: one no walker row gives.
inline constexpr int kOtherScannersReason = 10;

// Rows as the other scanners list them, put among `rows`: values of any
// type below the tree, now and then one that is not there.
inline void AddRowsOfOtherScanners(RandomRegistryMaker& maker, const RawTree& tree,
                                   std::vector<scan::ProblemEntry>* rows) {
  const int count = static_cast<int>(maker.Below(4));
  for (int i = 0; i < count && !tree.values.empty(); ++i) {
    const repair::SavedValue& named =
        std::next(tree.values.begin(), maker.Below(tree.values.size()))->second;
    scan::ProblemEntry row{named.root,
                           named.key_path,
                           named.name,
                           scan::ValueDataText(named.type, InterfaceData(named)),
                           named.type,
                           kOtherScannersReason,
                           scan::ValueDigest(named.type, InterfaceData(named))};
    if (maker.OneIn(4)) row.value_name += " not there";
    rows->insert(rows->begin() + maker.Below(rows->size() + 1), row);
  }
}

// Now and then the rows in the order of a column, as a click on its
// header sorts the list: the rows of one key need not follow one another.
inline void SortByRandomColumn(RandomRegistryMaker& maker, std::vector<scan::ProblemEntry>* rows) {
  if (!maker.OneIn(3)) return;
  const int column = static_cast<int>(maker.Below(scan::kProblemColumnCount));
  const scan::ReasonTable reasons{};
  std::stable_sort(rows->begin(), rows->end(), [&](const auto& a, const auto& b) {
    return scan::ProblemCellText(a, column, reasons) < scan::ProblemCellText(b, column, reasons);
  });
}

// The undo file a repair wrote, read back, and where it is.
struct UndoFile {
  std::string path;  // empty for none
  std::vector<repair::SavedValue> values;
};

// Repairs `rows` (a random part of them selected) with the Repairer over
// `registry` and judges what it did against `before`, the tree below
// `base` when the repair started (rows may name it below HKEY_USERS\<users_sid>). The undo file is the only file it
// leaves in `backups`.
inline UndoFile RepairAndJudge(platform::Registry& registry, platform::FileSystem& files,
                               RandomRegistryMaker& maker, const RawTree& before,
                               std::uint32_t root, const std::string& base,
                               const std::vector<scan::ProblemEntry>& rows, bool selected_only,
                               const std::string& backups, const std::string& users_sid = {}) {
  SCOPED_TRACE(selected_only ? "Repair selected" : "Repair all");
  EchoTextSource texts;
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);
  ScriptedRepairWindow window;
  std::vector<ListedProblem> listed;
  for (const scan::ProblemEntry& row : rows) listed.push_back({row, maker.OneIn(2)});
  window.SetRows(listed);
  RepairExpectation expectation(before, root, listed, selected_only, users_sid);
  repair::Repairer repairer(registry, files, texts, window.problems, window, window, kept, backups);
  repairer.Remove(selected_only);

  expectation.ExpectTreeAfter(ReadRawTree(registry, root, base));
  expectation.ExpectRowsAfter(window.Rows());
  UndoFile undo{repairer.undo_file(), {}};
  EXPECT_EQ(undo.path.empty(), expectation.deleted().empty()) << "an undo file";
  EXPECT_EQ(files.ListFolder(backups).size(), undo.path.empty() ? 0u : 1u)
      << "files in the backup folder";
  std::string bytes;
  if (!undo.path.empty() && files.ReadFile(undo.path, &bytes)) undo.values = ReadRegFile(bytes);
  expectation.ExpectUndoValues(undo.values);
  return undo;
}

}  // namespace fakes
