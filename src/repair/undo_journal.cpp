#include "repair/undo_journal.h"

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
  const RowKey& key = journal->row_keys_[entry.row_key];
  return {key.root, key.path, entry.value.name};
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

platform::KeyHandle UndoJournal::KeyAt(std::uint32_t root, const std::string& path,
                                       long* status) {
  std::string upper = common::UpperAscii(path);
  if (key_ && root == key_root_ && upper == key_path_) {
    *status = platform::kOk;
    return key_.get();
  }
  CloseKey();
  *status = registry_.Open(root, path, platform::kDefaultAccess, &key_);
  if (*status != platform::kOk) return 0;
  key_root_ = root;
  key_path_ = std::move(upper);
  return key_.get();
}

void UndoJournal::CloseKey() {
  key_.Close();
  key_names_.clear();
  key_names_read_ = false;
  file_place_ = Asked::kNot;
}

bool UndoJournal::FilePlace(std::uint32_t root, const std::string& path, std::uint32_t* file_root,
                            std::string* file_path) {
  if (root != platform::kCurrentUser && root != platform::kClassesRoot) {
    *file_root = root;
    *file_path = path;
    return true;
  }
  if (file_place_ == Asked::kNot) {
    file_place_ = registry_.KeyPlace(key_.get(), &file_root_, &file_path_) == platform::kOk
                      ? Asked::kKnown
                      : Asked::kUnknown;
  }
  if (file_place_ == Asked::kUnknown && root == platform::kCurrentUser) {
    if (!sid_) sid_ = registry_.CurrentUserSid();
    if (!sid_->empty()) {
      file_place_ = Asked::kKnown;
      file_root_ = platform::kUsers;
      file_path_ = path.empty() ? *sid_ : *sid_ + "\\" + path;
    }
  }
  // Left unknown, the value is not saved (so not deleted): a file naming
  // HKEY_CURRENT_USER or HKEY_CLASSES_ROOT would restore it into the
  // importer's hive, which need not be the one it came from.
  if (file_place_ != Asked::kKnown) return false;
  *file_root = file_root_;
  *file_path = file_path_;
  return true;
}

std::string UndoJournal::StoredName(const std::string& name) {
  if (!key_names_read_) {
    key_names_read_ = true;
    platform::RegValue value;
    for (std::uint32_t index = 0;; ++index) {
      const long status = registry_.EnumValue(key_.get(), index, &value);
      if (status == platform::kOk) key_names_.emplace(common::UpperAscii(value.name), value.name);
      else if (status != platform::kMoreData) break;  // a name too long to read is skipped
    }
  }
  const auto stored = key_names_.find(common::UpperAscii(name));
  return stored == key_names_.end() ? name : stored->second;
}

bool UndoJournal::Read(std::uint32_t root, const std::string& path, const std::string& name,
                       SavedValue* value, long* status) {
  *value = {root, path, name, 0, {}};
  // A key deleted while it stayed open may have been made anew: look again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const platform::KeyHandle key = KeyAt(root, path, status);
    if (*status != platform::kOk) return false;
    *status = registry_.QueryRawValue(key, name, &value->type, &value->data);
    if (*status != platform::kKeyDeleted) break;
    CloseKey();
  }
  return *status == platform::kOk;
}

UndoJournal::Entry* UndoJournal::Find(std::uint32_t root, const std::string& path,
                                      const std::string& name) {
  const auto found = by_place_.find(Place{root, path, name});
  return found == by_place_.end() ? nullptr : &saved_[*found];
}

UndoJournal::SaveResult UndoJournal::Save(std::uint32_t root, const std::string& path,
                                          const std::string& name, std::uint64_t read_digest) {
  const auto listed = [read_digest](const SavedValue& value) {
    return scan::RawValueDigest(value.type, value.data) == read_digest;
  };
  if (const Entry* entry = Find(root, path, name)) {
    return listed(entry->value) ? SaveResult::kSaved : SaveResult::kChanged;
  }
  SavedValue value;
  long status = 0;
  if (!Read(root, path, name, &value, &status)) {
    return IsGone(status) ? SaveResult::kGone : SaveResult::kUnsaved;
  }
  value.name = StoredName(name);
  // Data the scan never listed is never deleted.
  if (!listed(value)) return SaveResult::kChanged;
  if (!FilePlace(root, path, &value.root, &value.key_path) || !CanSaveInRegFile(value)) {
    return SaveResult::kUnsaved;
  }
  if (row_keys_.empty() || row_keys_.back().root != root ||
      !common::EqualIgnoringAsciiCase(row_keys_.back().path, path)) {
    row_keys_.push_back({root, path});
  }
  saved_.push_back({std::move(value), row_keys_.size() - 1, false});
  by_place_.insert(saved_.size() - 1);
  return SaveResult::kSaved;
}

bool UndoJournal::Write(const std::string& folder, const backup::Moment& moment) {
  if (access_) {
    backup::MakeBackupFolder(files_, *access_, true, folder);
  } else {
    files_.CreateFolder(folder);  // fails harmlessly when it is there
  }
  const std::optional<std::string> name =
      backup::ReserveBackupName(files_, folder, backup::UndoName(moment));
  if (!name) return false;
  const std::string path = backup::BackupFile(folder, *name);
  std::vector<const SavedValue*> values;
  values.reserve(saved_.size());
  for (const Entry& entry : saved_) values.push_back(&entry.value);
  if (!Put(path, RegFileBytesOf(values))) {
    files_.RemoveFile(path);  // the empty file that reserved the name
    return false;
  }
  file_ = path;
  return true;
}

// A replaced file is a new file: it takes what the folder passes on, so
// the administrators' list is given again after each write.
bool UndoJournal::Put(const std::string& path, const std::string& bytes) {
  if (!files_.ReplaceFileWith(path, bytes)) return false;
  if (access_) backup::KeepForAdministrators(*access_, true, path);
  return true;
}

ValueState UndoJournal::Check(std::uint32_t root, const std::string& path,
                              const std::string& name) {
  SavedValue now;
  long status = 0;
  if (!Read(root, path, name, &now, &status)) {
    return IsGone(status) ? ValueState::kGone : ValueState::kOther;
  }
  const Entry* entry = Find(root, path, name);
  // The key must still be the one the file names: through HKEY_CLASSES_ROOT
  // a user's class key made since the save hides the machine's.
  const bool same = entry && !entry->deleted && entry->value.type == now.type &&
                    entry->value.data == now.data &&
                    FilePlace(root, path, &now.root, &now.key_path) &&
                    now.root == entry->value.root &&
                    common::EqualIgnoringAsciiCase(now.key_path, entry->value.key_path);
  return same ? ValueState::kAsSaved : ValueState::kOther;
}

ValueState UndoJournal::DeleteIfAsSaved(std::uint32_t root, const std::string& path,
                                        const std::string& name) {
  const ValueState state = Check(root, path, name);
  if (state != ValueState::kAsSaved) return state;
  long status = 0;
  const platform::KeyHandle key = KeyAt(root, path, &status);  // the key Check opened
  if (status == platform::kOk) status = registry_.DeleteValue(key, name);
  if (status == platform::kOk) {
    Find(root, path, name)->deleted = true;
    return ValueState::kAsSaved;
  }
  return IsGone(status) ? ValueState::kGone : ValueState::kOther;
}

std::string UndoJournal::Finish() {
  CloseKey();
  if (file_.empty()) return {};
  std::vector<const SavedValue*> deleted;
  for (const Entry& entry : saved_) {
    if (entry.deleted) deleted.push_back(&entry.value);
  }
  // When the rewrite or the delete fails the file still holds every deleted
  // value (and some that were not): nothing is lost, and the caller tells.
  if (deleted.empty()) {
    if (files_.RemoveFile(file_)) file_.clear();
    else holds_undeleted_ = true;
  } else if (deleted.size() != saved_.size()) {
    holds_undeleted_ = !Put(file_, RegFileBytesOf(deleted));
  }
  return file_;
}

}  // namespace repair
