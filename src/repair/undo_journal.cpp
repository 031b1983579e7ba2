#include "repair/undo_journal.h"

#include "common/strings.h"

namespace repair {
namespace {

// The registry compares key paths and value names without case.
bool SamePlace(const SavedValue& value, std::uint32_t root, const std::string& path,
               const std::string& name) {
  return value.root == root && common::UpperAscii(value.key_path) == common::UpperAscii(path) &&
         common::UpperAscii(value.name) == common::UpperAscii(name);
}

}  // namespace

bool UndoJournal::Read(std::uint32_t root, const std::string& path, const std::string& name,
                       SavedValue* value, long* status) {
  platform::KeyHandle key = 0;
  *status = registry_.Open(root, path, platform::kDefaultAccess, &key);
  if (*status != platform::kOk) return false;
  *value = {root, path, name, 0, {}};
  *status = registry_.QueryRawValue(key, name, &value->type, &value->data);
  registry_.Close(key);
  return *status == platform::kOk;
}

UndoJournal::Entry* UndoJournal::Find(std::uint32_t root, const std::string& path,
                                      const std::string& name) {
  for (Entry& entry : saved_) {
    if (SamePlace(entry.value, root, path, name)) return &entry;
  }
  return nullptr;
}

void UndoJournal::Save(std::uint32_t root, const std::string& path, const std::string& name) {
  if (Find(root, path, name)) return;
  SavedValue value;
  long status = 0;
  if (Read(root, path, name, &value, &status) && CanSaveInRegFile(value)) {
    saved_.push_back({std::move(value), false});
  }
}

bool UndoJournal::Write(const std::string& folder, const backup::Moment& moment) {
  files_.CreateFolder(folder);  // fails harmlessly when it is there
  const std::string name = backup::FreeBackupName(files_, folder, backup::UndoName(moment));
  const std::string path = backup::BackupFile(folder, name);
  std::vector<SavedValue> values;
  for (const Entry& entry : saved_) values.push_back(entry.value);
  if (!files_.ReplaceFile(path, RegFileBytes(values))) return false;
  file_ = path;
  return true;
}

ValueState UndoJournal::Check(std::uint32_t root, const std::string& path,
                              const std::string& name) {
  SavedValue now;
  long status = 0;
  if (!Read(root, path, name, &now, &status)) {
    const bool gone = status == platform::kNotFound || status == platform::kKeyDeleted;
    return gone ? ValueState::kGone : ValueState::kOther;
  }
  const Entry* entry = Find(root, path, name);
  const bool same = entry && !entry->deleted && entry->value.type == now.type &&
                    entry->value.data == now.data;
  return same ? ValueState::kAsSaved : ValueState::kOther;
}

void UndoJournal::MarkDeleted(std::uint32_t root, const std::string& path,
                              const std::string& name) {
  if (Entry* entry = Find(root, path, name)) entry->deleted = true;
}

std::string UndoJournal::Finish() {
  if (file_.empty()) return {};
  std::vector<SavedValue> deleted;
  for (const Entry& entry : saved_) {
    if (entry.deleted) deleted.push_back(entry.value);
  }
  if (deleted.empty()) {
    files_.DeleteFile(file_);
    file_.clear();
  } else if (deleted.size() != saved_.size()) {
    // When the rewrite fails the file still holds every deleted value
    // (and some that were not): nothing is lost.
    files_.ReplaceFile(file_, RegFileBytes(deleted));
  }
  return file_;
}

}  // namespace repair
