#include "repair/repair.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "backup/backup_access.h"
#include "common/strings.h"

namespace repair {

long DeleteRegValue(platform::Registry& registry, std::uint32_t root, const std::string& path,
                    const std::string& name) {
  platform::OwnedKey key;
  // A key that cannot be opened cannot lose a value: its status is the answer.
  if (long status = registry.Open(root, path, platform::kDefaultAccess, &key)) return status;
  return registry.DeleteValue(key.get(), name);
}

Repairer::Repairer(platform::Registry& registry, platform::FileSystem& files,
                   common::TextSource& texts, const scan::ProblemList& problems,
                   RepairWindow& window, platform::MessageBoxes& boxes,
                   const scan::KeptTexts& kept, std::string backup_folder)
    : registry_(registry),
      files_(files),
      texts_(texts),
      problems_(problems),
      window_(window),
      boxes_(boxes),
      kept_(kept),
      backup_folder_(std::move(backup_folder)) {}

int Repairer::Ask(const std::string& text, const char* title_id, unsigned style) {
  return boxes_.Show(window_.MessageOwner(), text, texts_.GetText(title_id), style);
}

void Repairer::OfferToTightenFolder() {
  // A folder the journal is about to make is made for the administrators.
  if (access_ == nullptr || folder_reported_ ||
      files_.QueryFolder(backup_folder_) != platform::FolderState::kExists ||
      !backup::OpenToOthers(*access_, backup_folder_, registry_.CurrentUserSid())) {
    return;
  }
  folder_reported_ = true;
  const std::string text =
      common::ReplaceAll(texts_.GetText(backup::kOpenFolderId), "%1", backup_folder_);
  if (Ask(text, "HIVECARE_REGCLEANER_STRING_85",
          platform::kMbYesNo | platform::kMbIconExclamation | platform::kMbDefButton2) ==
      platform::kIdYes) {
    access_->MakeAdministratorsOnly(backup_folder_);
  }
}

void Repairer::TellChanged(int changed) {
  Ask(common::ReplaceAll(texts_.GetText(kChangedTextId), "%1", std::to_string(changed)),
      "HIVECARE_REGCLEANER_STRING_85", platform::kMbOk | platform::kMbIconExclamation);
}

std::vector<int> Repairer::ChosenRows(bool selected_only) {
  std::vector<int> rows;
  if (selected_only) {
    for (int row : window_.SelectedProblemRows()) {
      if (row >= 0 && row < problems_.size()) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  } else {
    rows.resize(problems_.size());
    for (int row = 0; row < problems_.size(); ++row) rows[row] = row;
  }
  // Key by key, whatever order the list shows: each key is opened once for
  // all its values, and the undo file names it once. Key paths compare as
  // the registry compares them, without case.
  std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
    const scan::ProblemRow& first = problems_[a];
    const scan::ProblemRow& second = problems_[b];
    return first.root() != second.root()
               ? first.root() < second.root()
               : common::LessIgnoringAsciiCase(first.key_path(), second.key_path());
  });
  return rows;
}

RepairOutcome Repairer::Remove(bool selected_only) {
  undo_file_.clear();
  if (problems_.empty()) return RepairOutcome::kNotAsked;
  if (Ask(kept_.delete_question, "HIVECARE_REGCLEANER_STRING_166",
          platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes) {
    return RepairOutcome::kDone;
  }
  // Everything chosen is saved and on disk before the first delete; no
  // handler runs in between, so the rows are the ones the user confirmed.
  if (window_.RepairStopped()) return RepairOutcome::kStopped;
  // The rows chosen now: the list holds still while the repair runs.
  const std::vector<int> rows = ChosenRows(selected_only);
  UndoJournal journal(registry_, files_);
  journal.GiveFilesToAdministrators(access_);
  int changed = 0;
  for (const int position : rows) {
    const scan::ProblemRow& row = problems_[position];
    if (journal.Save(row.root(), row.key_path(), row.value_name(), row.read_digest()) ==
        UndoJournal::SaveResult::kChanged) {
      ++changed;
    }
  }
  if (!journal.empty()) OfferToTightenFolder();
  if (!journal.empty() && !journal.Write(backup_folder_, window_.Now())) {
    Ask(common::ReplaceAll(texts_.GetText("HIVECARE_REGCLEANER_STRING_312"), "%1",
                           backup_folder_),
        "HIVECARE_REGCLEANER_STRING_85", platform::kMbOk | platform::kMbIconExclamation);
    return RepairOutcome::kUndoFailed;
  }
  // The window keeps its rows still while a repair runs (the scan, the
  // links and sorting wait), so positions hold until the repaired rows
  // leave in one pass. A row whose value could not be deleted stays, so the
  // list shows what was not repaired.
  std::vector<int> repaired;
  bool stopped = false;
  for (std::size_t next = 0; !stopped && next < rows.size(); ++next) {
    const scan::ProblemRow& row = problems_[rows[next]];
    // Only what the undo file holds may go. A value that is gone (deleted
    // by an earlier row naming the same value, or by someone else since
    // the scan) is as repaired as one deleted now.
    if (journal.DeleteIfAsSaved(row.root(), row.key_path(), row.value_name()) !=
        ValueState::kOther) {
      repaired.push_back(rows[next]);
    }
    window_.PumpMessages();
    stopped = window_.RepairStopped();
  }
  std::sort(repaired.begin(), repaired.end());
  window_.RemoveProblemRows(repaired);
  // Also when stopped: the file keeps exactly what was deleted so far.
  undo_file_ = journal.Finish();
  if (journal.holds_undeleted()) TellUndoHoldsUndeleted();
  if (stopped) return RepairOutcome::kStopped;
  if (changed > 0) TellChanged(changed);
  return RepairOutcome::kDone;
}

void Repairer::TellUndoHoldsUndeleted() {
  Ask(common::ReplaceAll(texts_.GetText("HIVECARE_REGCLEANER_STRING_315"), "%1", undo_file_),
      "HIVECARE_REGCLEANER_STRING_85", platform::kMbOk | platform::kMbIconExclamation);
}

std::string RepairDoneText(const std::string& text, const std::string& undo_file) {
  const std::size_t mark = text.find("%1");
  if (mark == std::string::npos) return text;
  if (!undo_file.empty()) return common::ReplaceAll(text, "%1", undo_file);
  // Nothing was deleted: the paragraph that names the undo file goes.
  const std::size_t paragraph = text.rfind("\n\n", mark);
  return text.substr(0, paragraph == std::string::npos ? 0 : paragraph);
}

bool Repairer::RemoveAndTell(bool selected_only, const char* done_id) {
  const RepairOutcome outcome = Remove(selected_only);
  if (outcome != RepairOutcome::kDone) return false;
  // The same message whatever was answered or repaired, naming the undo file.
  Ask(RepairDoneText(texts_.GetText(done_id), undo_file_), "HIVECARE_REGCLEANER_STRING_85",
      platform::kMbOk | platform::kMbIconInformation);
  return true;
}

void Repairer::OnRemoveSelected() { RemoveAndTell(true, "HIVECARE_REGCLEANER_STRING_84"); }

void Repairer::OnRemoveAll() {
  if (!RemoveAndTell(false, "HIVECARE_REGCLEANER_STRING_81")) return;
  window_.HideMainWindow();
  window_.SetCountLabel(texts_.GetText("HIVECARE_REGCLEANER_STRING_83"));
  window_.ShowStartPage();
}

}  // namespace repair
