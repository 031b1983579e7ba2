#include "repair/repair.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/strings.h"
#include "scan/scan_engine.h"
#include "scan/scan_window.h"

namespace repair {

std::uint32_t StripHkey(const std::string& location) {
  const std::string name = common::Trim(common::Before(location, "\\"));
  for (std::uint32_t root = platform::kClassesRoot; root <= platform::kDynData; ++root) {
    if (scan::HkeyText(root) == name) return root;
  }
  return 0;
}

std::string SplitSubKey(const std::string& location) {
  const std::size_t slash = location.find('\\');
  return slash == std::string::npos ? std::string() : location.substr(slash + 1);
}

long DeleteRegValue(platform::Registry& registry, std::uint32_t root, const std::string& path,
                    const std::string& name) {
  platform::OwnedKey key;
  // A key that cannot be opened cannot lose a value: its status is the answer.
  if (long status = registry.Open(root, path, platform::kDefaultAccess, &key)) return status;
  return registry.DeleteValue(key.get(), name);
}

Repairer::Repairer(platform::Registry& registry, platform::FileSystem& files,
                   common::TextSource& texts, RepairWindow& window, const scan::KeptTexts& kept,
                   std::string backup_folder)
    : registry_(registry),
      files_(files),
      texts_(texts),
      window_(window),
      kept_(kept),
      backup_folder_(std::move(backup_folder)) {}

Repairer::Place Repairer::PlaceOf(int position) {
  const scan::ProblemEntry row = window_.ProblemRow(position);
  return {position, StripHkey(row.location), SplitSubKey(row.location), row.value_name,
          row.read_digest};
}

void Repairer::TellChanged(int changed) {
  window_.ShowMessage(common::ReplaceAll(texts_.GetText(kChangedTextId), "%1",
                                         std::to_string(changed)),
                      texts_.GetText("HIVECARE_REGCLEANER_STRING_85"),
                      scan::kMbOk | scan::kMbIconExclamation);
}

std::vector<int> Repairer::ChosenRows(bool selected_only) {
  std::vector<bool> chosen(window_.ProblemRowCount(), !selected_only);
  if (selected_only) {
    for (int row : window_.SelectedProblemRows()) {
      if (row >= 0 && row < static_cast<int>(chosen.size())) chosen[row] = true;
    }
  }
  std::vector<Place> places;
  for (int position = 0; position < static_cast<int>(chosen.size()); ++position) {
    if (chosen[position]) places.push_back(PlaceOf(position));
  }
  // Key by key, whatever order the list shows: each key is opened once for
  // all its values, and the undo file names it once. Key paths compare as
  // the registry compares them, without case.
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    return a.root != b.root ? a.root < b.root : common::LessIgnoringAsciiCase(a.path, b.path);
  });
  // Only the positions are kept: the places of a large list would double
  // the memory the undo file's values already take.
  std::vector<int> rows;
  rows.reserve(places.size());
  for (const Place& place : places) rows.push_back(place.position);
  return rows;
}

RepairOutcome Repairer::Remove(bool selected_only) {
  undo_file_.clear();
  if (window_.ProblemRowCount() == 0) return RepairOutcome::kNotAsked;
  if (window_.ShowMessage(kept_.delete_question, texts_.GetText("HIVECARE_REGCLEANER_STRING_166"),
                          scan::kMbYesNo | scan::kMbIconQuestion) != scan::kIdYes) {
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
    const Place place = PlaceOf(position);
    if (journal.Save(place.root, place.path, place.name, place.read_digest) ==
        UndoJournal::SaveResult::kChanged) {
      ++changed;
    }
  }
  if (!journal.empty() && !journal.Write(backup_folder_, window_.Now())) {
    window_.ShowMessage(common::ReplaceAll(texts_.GetText("HIVECARE_REGCLEANER_STRING_312"),
                                           "%1", backup_folder_),
                        texts_.GetText("HIVECARE_REGCLEANER_STRING_85"),
                        scan::kMbOk | scan::kMbIconExclamation);
    return RepairOutcome::kUndoFailed;
  }
  // The window keeps its rows still while a repair runs (the scan, the
  // links and sorting wait), so positions hold until the repaired rows
  // leave in one pass. A row whose value could not be deleted stays, so the
  // list shows what was not repaired.
  std::vector<int> repaired;
  bool stopped = false;
  for (std::size_t next = 0; !stopped && next < rows.size(); ++next) {
    const Place place = PlaceOf(rows[next]);
    // Only what the undo file holds may go. A value that is gone (deleted
    // by an earlier row naming the same value, or by someone else since
    // the scan) is as repaired as one deleted now.
    if (journal.DeleteIfAsSaved(place.root, place.path, place.name) != ValueState::kOther) {
      repaired.push_back(place.position);
    }
    window_.Yield();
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
  window_.ShowMessage(common::ReplaceAll(texts_.GetText("HIVECARE_REGCLEANER_STRING_315"), "%1",
                                         undo_file_),
                      texts_.GetText("HIVECARE_REGCLEANER_STRING_85"),
                      scan::kMbOk | scan::kMbIconExclamation);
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
  window_.ShowMessage(RepairDoneText(texts_.GetText(done_id), undo_file_),
                      texts_.GetText("HIVECARE_REGCLEANER_STRING_85"),
                      scan::kMbOk | scan::kMbIconInformation);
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
