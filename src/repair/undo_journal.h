// The undo file of one repair: every value the repair is about to delete,
// read exactly as stored and written to disk before the first delete; after
// the repair it holds exactly the values that were deleted. The file names
// each key where it really is, below HKEY_LOCAL_MACHINE or HKEY_USERS, so
// that importing it restores the values into the hive they came from
// whoever imports it; rows keep naming HKEY_CURRENT_USER and
// HKEY_CLASSES_ROOT, and the journal finds its values by the rows' places.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backup/backup_names.h"
#include "common/strings.h"
#include "platform/file_access.h"
#include "platform/file_system.h"
#include "platform/registry.h"
#include "repair/undo_file.h"

namespace repair {

// What stands at a value's place just before it would be deleted.
enum class ValueState {
  kAsSaved,  // exactly what the undo file holds: it may be deleted
  kGone,     // no such value (or key) any more
  kOther,    // never saved, or changed since: it must stay
};

class UndoJournal {
 public:
  UndoJournal(platform::Registry& registry, platform::FileSystem& files)
      : registry_(registry), files_(files) {}
  UndoJournal(const UndoJournal&) = delete;
  UndoJournal& operator=(const UndoJournal&) = delete;

  // What Save found at a value's place.
  enum class SaveResult {
    kSaved,    // kept for the file: it may be deleted
    kGone,     // no such value (or key) any more
    kChanged,  // it no longer holds what the scan listed
    kUnsaved,  // it cannot be read, or a .reg file cannot carry it
  };
  // Reads the value raw and keeps it for the file when it still holds what
  // the scan read (`read_digest`, scan::ValueDigest); a value named twice is
  // kept once. Nothing is kept for a value that is gone, changed, or cannot
  // be read or saved, or whose key's real place is unknown (see FilePlace),
  // so it can never be deleted.
  SaveResult Save(std::uint32_t root, std::string_view path, std::string_view name,
                  std::uint64_t read_digest);
  bool empty() const { return saved_.empty(); }

  // An elevated program gives the undo file, and a folder Write makes for
  // it, to the administrators through `access`; null leaves them as made.
  void GiveFilesToAdministrators(platform::FileAccess* access) { access_ = access; }

  // Writes the saved values into a new file of `folder` (made when missing)
  // named for `moment`, flushed and put in place at once. False when it
  // could not be written completely; then there is no file.
  bool Write(const std::string& folder, const backup::Moment& moment);

  ValueState Check(std::uint32_t root, std::string_view path, std::string_view name);
  // Deletes the value when it still holds exactly what was saved and keeps
  // it for the file: kAsSaved when it was deleted, kGone when it was not
  // there (any more), kOther when it stays.
  ValueState DeleteIfAsSaved(std::uint32_t root, std::string_view path, std::string_view name);
  // Rewrites the file to hold exactly the deleted values, or removes it
  // when nothing was deleted. Returns the file's path, empty for none.
  std::string Finish();
  // True when Finish could neither rewrite nor remove the file: it then
  // also holds values that were not deleted.
  bool holds_undeleted() const { return holds_undeleted_; }

 private:
  // A key some saved values are in: as the rows name it, and its real place
  // for the file (FilePlace). A repair saves key by key, so a key is kept
  // once for all its values. The handle they were read through stays open
  // until their deletes move on to another key: the deletes need not open
  // the key again, and the key they delete from is the very one they saved
  // (not for HKEY_CLASSES_ROOT: see Keep).
  struct SavedKey {
    std::uint32_t root;
    std::string path;
    std::uint32_t file_root;
    std::string file_path;
    platform::OwnedKey held;
    bool place_checked = false;  // held is known to be still at the file's place
    bool IsFilePlace(std::uint32_t root, std::string_view path) const {
      return root == file_root && common::EqualIgnoringAsciiCase(path, file_path);
    }
  };
  // A saved value. An undo file may hold a hundred thousand values, so its
  // name and raw data share one allocation beside its small fields.
  struct Entry {
    std::unique_ptr<char[]> bytes;  // the name as stored, then the data
    std::uint32_t key;              // in keys_
    std::uint32_t type;
    std::uint32_t name_size;
    std::uint32_t data_size;
    bool deleted = false;
    std::string_view name() const { return {bytes.get(), name_size}; }
    std::string_view data() const { return {bytes.get() + name_size, data_size}; }
  };
  // A value's place as the registry compares places: key path and name
  // without case.
  struct Place {
    std::uint32_t root;
    std::string_view path;
    std::string_view name;
  };
  // Hashes and compares indices of saved_ by the places rows name, and
  // places themselves: the index holds no copy of any text.
  struct PlaceIndex {
    using is_transparent = void;
    const UndoJournal* journal;
    Place At(std::size_t index) const;
    Place At(const Place& place) const { return place; }
    std::size_t operator()(const auto& key) const { return Hash(At(key)); }
    bool operator()(const auto& a, const auto& b) const { return Equal(At(a), At(b)); }
    static std::size_t Hash(const Place& place);
    static bool Equal(const Place& a, const Place& b);
  };
  // The raw value at a place; false when it cannot be read.
  bool Read(std::uint32_t root, std::string_view path, std::string_view name,
            std::uint32_t* type, std::string* data, long* status);
  Entry* Find(std::uint32_t root, std::string_view path, std::string_view name);
  // The saved entry the value at a place still matches exactly (Check),
  // and the open key it was read through now; null, with the state, when
  // there is none.
  Entry* AsSaved(std::uint32_t root, std::string_view path, std::string_view name,
                 ValueState* state, platform::KeyHandle* key);
  // AsSaved through the key `entry` was saved from, while its handle is
  // held; false when there is none (any more) and the key must be opened.
  bool AsSavedThroughHeld(Entry& entry, std::string_view name, ValueState* state);
  // Closes the held handle of the key the deletes were at before `key`.
  void MoveHeldTo(std::uint32_t key);
  // The key at `path`, opened with the default access; the last one stays
  // open for the next value, as rows of one key follow one another.
  platform::KeyHandle KeyAt(std::uint32_t root, std::string_view path, long* status);
  void CloseKey();
  // Where the values of the open key `root`\`path` go back on import:
  // a key of HKEY_CURRENT_USER or HKEY_CLASSES_ROOT by its real place
  // (the registry's answer, else HKEY_USERS\<SID> for HKEY_CURRENT_USER);
  // other keys as the rows name them. False when the place is unknown.
  bool FilePlace(std::uint32_t root, std::string_view path, std::uint32_t* file_root,
                 std::string* file_path);
  // Where the open `key` (`root`\`path`) goes back on import, as FilePlace
  // tells it, asked anew.
  bool PlaceOf(platform::KeyHandle key, std::uint32_t root, std::string_view path,
               std::uint32_t* file_root, std::string* file_path);
  // The value at a place, its name as the key spells it and its data as
  // stored; false, with the status, when it cannot be read. A row may name
  // a value in another letter case (the scan lists the name it read through
  // spaces or a NUL around another), and the file must bring back the
  // stored spelling, so the name comes from the key's own list.
  bool ReadStored(std::uint32_t root, std::string_view path, std::string_view name,
                  SavedValue* value, long* status);
  // Enumerates the open key on from next_name_ until a value is named `name`
  // (in any case) and takes it; false when no value read now is.
  bool EnumerateTo(std::string_view name, SavedValue* value);
  // Keeps `value` (read from the open key `root`\`path`) for the file.
  void Keep(std::uint32_t root, std::string_view path, const SavedValue& value);
  // The indices in saved_ of the values the file holds (only the deleted
  // ones when `deleted_only`), in the file's order.
  std::vector<std::uint32_t> FileOrder(bool deleted_only) const;
  // Writes the saved values (only the deleted ones when `deleted_only`) as
  // the undo file at `path`, a piece at a time, the administrators' when
  // they are to have it.
  bool Put(const std::string& path, bool deleted_only);

  platform::Registry& registry_;
  platform::FileSystem& files_;
  platform::FileAccess* access_ = nullptr;
  std::vector<Entry> saved_;
  std::vector<SavedKey> keys_;  // one for each run of saved values of one key
  // saved_ by place.
  std::unordered_set<std::size_t, PlaceIndex, PlaceIndex> by_place_{
      0, PlaceIndex{this}, PlaceIndex{this}};
  platform::OwnedKey key_;
  // The entry of keys_ that values were kept from through key_: CloseKey
  // hands key_ to it instead of closing it.
  std::optional<std::uint32_t> key_kept_for_;
  std::optional<std::uint32_t> deleting_in_;  // the key of keys_ the deletes are at
  std::uint32_t key_root_ = 0;
  std::string key_path_;
  // The value names of key_ read so far, by their upper case; EnumerateTo
  // reads on from next_name_ until it finds the name, or all are read.
  std::unordered_map<std::string, std::string> key_names_;
  std::uint32_t next_name_ = 0;
  bool key_names_read_ = false;
  // key_'s place for the file, asked at the first value saved from it.
  enum class Asked { kNot, kKnown, kUnknown } file_place_ = Asked::kNot;
  std::uint32_t file_root_ = 0;
  std::string file_path_;
  std::optional<std::string> sid_;  // the current user's, asked once
  std::string file_;  // the written file, empty before Write
  bool holds_undeleted_ = false;
};

}  // namespace repair
