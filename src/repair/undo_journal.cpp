#include "repair/undo_journal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "backup/backup_access.h"
#include "common/strings.h"
#include "scan/value_digest.h"

namespace repair {

namespace {

// The statuses that mean the value (or its key) is no longer there.
bool IsGone(long status) {
  return status == platform::kNotFound || status == platform::kKeyDeleted;
}

}  // namespace

UndoJournal::Place UndoJournal::PlaceIndex::At(std::size_t index) const {
  const Entry& entry = journal->saved_[index];
  const SavedKey& key = journal->keys_[entry.key];
  return {key.root, key.path, entry.name()};
}

std::size_t UndoJournal::PlaceIndex::Hash(const Place& place) {
  // A NUL cannot stand in a key path, so it separates the path from the name.
  const std::size_t path = common::HashIgnoringAsciiCase(place.path) ^ place.root;
  return common::HashIgnoringAsciiCase(place.name, common::HashIgnoringAsciiCase(std::string_view("\0", 1), path));
}

bool UndoJournal::PlaceIndex::Equal(const Place& a, const Place& b) {
  return a.root == b.root && common::EqualIgnoringAsciiCase(a.path, b.path) &&
         common::EqualIgnoringAsciiCase(a.name, b.name);
}

platform::KeyHandle UndoJournal::KeyAt(std::uint32_t root, std::string_view path,
                                       long* status) {
  if (key_ && root == key_root_ && common::EqualIgnoringAsciiCase(path, key_path_)) {
    *status = platform::kOk;
    return key_.get();
  }
  CloseKey();
  std::string opened(path);
  *status = registry_.Open(root, opened, platform::kDefaultAccess, &key_);
  if (*status != platform::kOk) return 0;
  key_root_ = root;
  key_path_ = std::move(opened);
  return key_.get();
}

void UndoJournal::CloseKey() {
  // Values were kept from it: it stays open for their deletes.
  if (key_kept_for_ && key_ && !keys_[*key_kept_for_].held) {
    keys_[*key_kept_for_].held = std::move(key_);
  }
  key_kept_for_.reset();
  key_.Close();
  key_names_.clear();
  key_names_read_ = false;
  next_name_ = 0;
  file_place_ = Asked::kNot;
}

bool UndoJournal::FilePlace(std::uint32_t root, std::string_view path, std::uint32_t* file_root,
                            std::string* file_path) {
  if (root != platform::kCurrentUser && root != platform::kClassesRoot) {
    *file_root = root;
    *file_path = path;
    return true;
  }
  if (file_place_ == Asked::kNot) {
    file_place_ = PlaceOf(key_.get(), root, path, &file_root_, &file_path_) ? Asked::kKnown
                                                                            : Asked::kUnknown;
  }
  // Left unknown, the value is not saved (so not deleted): a file naming
  // HKEY_CURRENT_USER or HKEY_CLASSES_ROOT would restore it into the
  // importer's hive, which need not be the one it came from.
  if (file_place_ != Asked::kKnown) return false;
  *file_root = file_root_;
  *file_path = file_path_;
  return true;
}

bool UndoJournal::PlaceOf(platform::KeyHandle key, std::uint32_t root, std::string_view path,
                          std::uint32_t* file_root, std::string* file_path) {
  if (root != platform::kCurrentUser && root != platform::kClassesRoot) {
    *file_root = root;
    *file_path = path;
    return true;
  }
  if (registry_.KeyPlace(key, file_root, file_path) == platform::kOk) return true;
  if (root != platform::kCurrentUser) return false;
  if (!sid_) sid_ = registry_.CurrentUserSid();
  if (sid_->empty()) return false;
  *file_root = platform::kUsers;
  *file_path = path.empty() ? *sid_ : *sid_ + "\\" + std::string(path);
  return true;
}

bool UndoJournal::EnumerateTo(std::string_view name, SavedValue* value) {
  const std::string upper = common::UpperAscii(name);
  if (key_names_.contains(upper)) return false;
  // The names are read as far as needed, each once for the key: the rows
  // of one key follow one another, mostly in the order the key holds them.
  platform::RegValue read;
  while (!key_names_read_) {
    const long status = registry_.EnumRawValue(key_.get(), next_name_++, &read);
    if (status == platform::kMoreData) continue;  // a name too long to read is skipped
    if (status != platform::kOk) {
      key_names_read_ = true;
      break;
    }
    const auto [stored, added] = key_names_.emplace(common::UpperAscii(read.name), read.name);
    if (added && stored->first == upper) {
      value->name = std::move(read.name);
      value->type = read.type;
      value->data = std::move(read.data);
      return true;
    }
  }
  return false;
}

bool UndoJournal::ReadStored(std::uint32_t root, std::string_view path, std::string_view name,
                             SavedValue* value, long* status) {
  // A key deleted while it stayed open may have been made anew: look again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const platform::KeyHandle key = KeyAt(root, path, status);
    if (*status != platform::kOk) return false;
    if (EnumerateTo(name, value)) return true;
    // Passed over for an earlier row, or not met at all: asked by name.
    const auto stored = key_names_.find(common::UpperAscii(name));
    value->name = stored != key_names_.end() ? stored->second : std::string(name);
    *status = registry_.QueryRawValue(key, std::string(name), &value->type, &value->data);
    if (*status != platform::kKeyDeleted) break;
    CloseKey();
  }
  return *status == platform::kOk;
}

bool UndoJournal::Read(std::uint32_t root, std::string_view path, std::string_view name,
                       std::uint32_t* type, std::string* data, long* status) {
  const std::string value_name(name);
  // A key deleted while it stayed open may have been made anew: look again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const platform::KeyHandle key = KeyAt(root, path, status);
    if (*status != platform::kOk) return false;
    *status = registry_.QueryRawValue(key, value_name, type, data);
    if (*status != platform::kKeyDeleted) break;
    CloseKey();
  }
  return *status == platform::kOk;
}

UndoJournal::Entry* UndoJournal::Find(std::uint32_t root, std::string_view path,
                                      std::string_view name) {
  const auto found = by_place_.find(Place{root, path, name});
  return found == by_place_.end() ? nullptr : &saved_[*found];
}

UndoJournal::SaveResult UndoJournal::Save(std::uint32_t root, std::string_view path,
                                          std::string_view name, std::uint64_t read_digest) {
  if (const Entry* entry = Find(root, path, name)) {
    return scan::RawValueDigest(entry->type, entry->data()) == read_digest
               ? SaveResult::kSaved
               : SaveResult::kChanged;
  }
  SavedValue value;
  long status = 0;
  if (!ReadStored(root, path, name, &value, &status)) {
    return IsGone(status) ? SaveResult::kGone : SaveResult::kUnsaved;
  }
  // Data the scan never listed is never deleted.
  if (scan::RawValueDigest(value.type, value.data) != read_digest) return SaveResult::kChanged;
  if (!FilePlace(root, path, &value.root, &value.key_path) || !CanSaveInRegFile(value)) {
    return SaveResult::kUnsaved;
  }
  Keep(root, path, value);
  return SaveResult::kSaved;
}

void UndoJournal::Keep(std::uint32_t root, std::string_view path, const SavedValue& value) {
  if (keys_.empty() || keys_.back().root != root ||
      !common::EqualIgnoringAsciiCase(keys_.back().path, path) ||
      keys_.back().file_root != value.root || keys_.back().file_path != value.key_path) {
    keys_.push_back({root, std::string(path), value.root, value.key_path, {}, false});
  }
  // Through HKEY_CLASSES_ROOT a path may lead to another key by the time of
  // the delete (a user's class key made since hides the machine's): such a
  // key is opened again by its path, and a value it shows instead stays.
  if (root != platform::kClassesRoot) {
    key_kept_for_ = static_cast<std::uint32_t>(keys_.size() - 1);
  }
  Entry entry{std::make_unique<char[]>(value.name.size() + value.data.size()),
              static_cast<std::uint32_t>(keys_.size() - 1), value.type,
              static_cast<std::uint32_t>(value.name.size()),
              static_cast<std::uint32_t>(value.data.size())};
  std::memcpy(entry.bytes.get(), value.name.data(), value.name.size());
  std::memcpy(entry.bytes.get() + value.name.size(), value.data.data(), value.data.size());
  saved_.push_back(std::move(entry));
  by_place_.insert(saved_.size() - 1);
}

bool UndoJournal::Write(const std::string& folder, const backup::Moment& moment) {
  CloseKey();  // the last key saved from is held for its deletes too
  if (access_) {
    backup::MakeBackupFolder(files_, *access_, true, folder);
  } else {
    files_.CreateFolder(folder);  // fails harmlessly when it is there
  }
  const std::optional<std::string> name =
      backup::ReserveBackupName(files_, folder, backup::UndoName(moment));
  if (!name) return false;
  const std::string path = backup::BackupFile(folder, *name);
  if (!Put(path, false)) {
    files_.RemoveFile(path);  // the empty file that reserved the name
    return false;
  }
  file_ = path;
  return true;
}

// Each key's place once, keys in the order their first value written was
// saved, values in the order they were saved: only indices are gathered.
std::vector<std::uint32_t> UndoJournal::FileOrder(bool deleted_only) const {
  constexpr std::uint32_t kNoBlock = ~std::uint32_t{0};
  std::vector<std::uint32_t> block_of_key(keys_.size(), kNoBlock);
  std::map<std::pair<std::uint32_t, std::string_view>, std::uint32_t> blocks;
  std::vector<std::uint32_t> starts;  // the sizes of the blocks, then where each begins
  for (const Entry& entry : saved_) {
    if (deleted_only && !entry.deleted) continue;
    std::uint32_t& block = block_of_key[entry.key];
    if (block == kNoBlock) {
      const SavedKey& key = keys_[entry.key];
      block = blocks.try_emplace({key.file_root, key.file_path}, blocks.size()).first->second;
      if (block == starts.size()) starts.push_back(0);
    }
    ++starts[block];
  }
  std::uint32_t total = 0;
  for (std::uint32_t& start : starts) total += std::exchange(start, total);
  std::vector<std::uint32_t> order(total);
  for (std::uint32_t at = 0; at < saved_.size(); ++at) {
    const Entry& entry = saved_[at];
    if (!deleted_only || entry.deleted) order[starts[block_of_key[entry.key]]++] = at;
  }
  return order;
}

// The text goes to the file as it is made.
bool UndoJournal::Put(const std::string& path, bool deleted_only) {
  const std::vector<std::uint32_t> order = FileOrder(deleted_only);
  const auto write = [&](const platform::ByteSink& sink) {
    RegFileWriter writer(sink);
    const SavedKey* block = nullptr;
    for (const std::uint32_t at : order) {
      const Entry& entry = saved_[at];
      const SavedKey& key = keys_[entry.key];
      if (!block || key.file_root != block->file_root || key.file_path != block->file_path) {
        block = &key;
        writer.Key(key.file_root, key.file_path);
      }
      writer.Value(entry.name(), entry.type, entry.data());
    }
    return writer.Finish();
  };
  if (!files_.ReplaceFileFrom(path, write)) return false;
  // A replaced file is a new file: it takes what the folder passes on, so
  // the administrators' list is given again after each write.
  if (access_) backup::KeepForAdministrators(*access_, true, path);
  return true;
}

void UndoJournal::MoveHeldTo(std::uint32_t key) {
  if (deleting_in_ && *deleting_in_ != key) keys_[*deleting_in_].held.Close();
  deleting_in_ = key;
}

bool UndoJournal::AsSavedThroughHeld(Entry& entry, std::string_view name, ValueState* state) {
  SavedKey& key = keys_[entry.key];
  if (!key.held) return false;
  std::uint32_t type = 0;
  std::string data;
  const long status = registry_.QueryRawValue(key.held.get(), std::string(name), &type, &data);
  if (status == platform::kKeyDeleted) {
    // Deleted since the save, and perhaps made anew: it is opened again.
    key.held.Close();
    return false;
  }
  *state = status == platform::kOk || !IsGone(status) ? ValueState::kOther : ValueState::kGone;
  if (status != platform::kOk || entry.type != type || entry.data() != data) return true;
  // A key that was renamed since is no longer where the file puts it back.
  if (!key.place_checked) {
    std::uint32_t file_root = 0;
    std::string file_path;
    key.place_checked = PlaceOf(key.held.get(), key.root, key.path, &file_root, &file_path) &&
                        key.IsFilePlace(file_root, file_path);
    if (!key.place_checked) return true;
  }
  *state = ValueState::kAsSaved;
  return true;
}

UndoJournal::Entry* UndoJournal::AsSaved(std::uint32_t root, std::string_view path,
                                         std::string_view name, ValueState* state,
                                         platform::KeyHandle* through) {
  Entry* entry = Find(root, path, name);
  if (entry && !entry->deleted) {
    MoveHeldTo(entry->key);
    if (AsSavedThroughHeld(*entry, name, state)) {
      *through = keys_[entry->key].held.get();
      return *state == ValueState::kAsSaved ? entry : nullptr;
    }
  }
  std::uint32_t type = 0;
  std::string data;
  long status = 0;
  if (!Read(root, path, name, &type, &data, &status)) {
    *state = IsGone(status) ? ValueState::kGone : ValueState::kOther;
    return nullptr;
  }
  *state = ValueState::kOther;
  if (!entry || entry->deleted || entry->type != type || entry->data() != data) return nullptr;
  // The key must still be the one the file names: through HKEY_CLASSES_ROOT
  // a user's class key made since the save hides the machine's.
  const SavedKey& key = keys_[entry->key];
  std::uint32_t file_root = 0;
  std::string file_path;
  if (!FilePlace(root, path, &file_root, &file_path) || !key.IsFilePlace(file_root, file_path)) {
    return nullptr;
  }
  *state = ValueState::kAsSaved;
  *through = key_.get();
  return entry;
}

ValueState UndoJournal::Check(std::uint32_t root, std::string_view path, std::string_view name) {
  ValueState state = ValueState::kOther;
  platform::KeyHandle key = 0;
  AsSaved(root, path, name, &state, &key);
  return state;
}

ValueState UndoJournal::DeleteIfAsSaved(std::uint32_t root, std::string_view path,
                                        std::string_view name) {
  ValueState state = ValueState::kOther;
  platform::KeyHandle key = 0;
  Entry* entry = AsSaved(root, path, name, &state, &key);
  if (!entry) return state;
  const long status = registry_.DeleteValue(key, std::string(name));
  if (status == platform::kOk) {
    entry->deleted = true;
    return ValueState::kAsSaved;
  }
  return IsGone(status) ? ValueState::kGone : ValueState::kOther;
}

std::string UndoJournal::Finish() {
  CloseKey();
  for (SavedKey& key : keys_) key.held.Close();
  if (file_.empty()) return {};
  const std::size_t deleted = static_cast<std::size_t>(
      std::count_if(saved_.begin(), saved_.end(), [](const Entry& entry) { return entry.deleted; }));
  // When the rewrite or the delete fails the file still holds every deleted
  // value (and some that were not): nothing is lost, and the caller tells.
  if (deleted == 0) {
    if (files_.RemoveFile(file_)) file_.clear();
    else holds_undeleted_ = true;
  } else if (deleted != saved_.size()) {
    holds_undeleted_ = !Put(file_, true);
  }
  return file_;
}

}  // namespace repair
