// Repair: deletes the registry values that the problem list names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/text_source.h"
#include "platform/file_access.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/registry.h"
#include "repair/repair_window.h"
#include "repair/undo_journal.h"
#include "scan/kept_texts.h"
#include "scan/problem_list.h"

namespace repair {

// The message after a repair: `text` with "%1" replaced by the undo file's
// path, or without the paragraph (after a blank line) that holds "%1" when
// there is no undo file.
std::string RepairDoneText(const std::string& text, const std::string& undo_file);
// Deletes one value; the status of the delete (a key that cannot be opened
// fails the delete).
long DeleteRegValue(platform::Registry& registry, std::uint32_t root, const std::string& path,
                    const std::string& name);

// The message after a repair that kept values which changed since the scan;
// "%1" is their number.
inline constexpr char kChangedTextId[] = "HIVECARE_REGCLEANER_STRING_313";

// How a repair ended.
enum class RepairOutcome {
  kDone,        // asked, and deleted what could be deleted (perhaps nothing)
  kNotAsked,    // the list was empty
  kUndoFailed,  // the undo file could not be written: nothing was deleted
  kStopped,     // the window is closing: ended after the current row
};

// The handlers of "Repair selected" and "Repair all": they delete the
// values of rows of `problems`, the list `window` shows.
class Repairer {
 public:
  // `backup_folder`: where the undo files go, beside the backups.
  Repairer(platform::Registry& registry, platform::FileSystem& files, common::TextSource& texts,
           const scan::ProblemList& problems, RepairWindow& window, platform::MessageBoxes& boxes,
           const scan::KeptTexts& kept, std::string backup_folder);

  // Asks first, saves every chosen value (the selected rows', or all) into
  // an undo file, then deletes them. A row leaves the list when its value
  // was deleted or is gone; a row whose value still exists and could not be
  // deleted, or no longer holds what the scan read (the user is told how
  // many), or changed since it was saved, stays. Nothing is deleted when
  // the undo file cannot be written; the user is told so.
  RepairOutcome Remove(bool selected_only);
  // The undo file of the last repair; empty when it deleted nothing.
  const std::string& undo_file() const { return undo_file_; }
  // An elevated program keeps its undo files to the administrators.
  void GiveFilesToAdministrators(platform::FileAccess* access) { access_ = access; }
  void OnRemoveSelected();
  // Also hides the main window and goes back to the start page.
  void OnRemoveAll();

 private:
  // A message box over the window; returns the answer (platform::MessageAnswer).
  int Ask(const std::string& text, const char* title_id, unsigned style);
  // An elevated repair writes its undo file into the Backups folder: one
  // that others may read or change is reported once, and kept to the
  // administrators only when the user agrees.
  void OfferToTightenFolder();
  // Tells that `changed` chosen values changed since the scan and stay.
  void TellChanged(int changed);
  // The undo file could not be rewritten after the repair: importing it
  // would also bring back values that were not deleted.
  void TellUndoHoldsUndeleted();
  // The positions of the rows to repair, grouped by key.
  std::vector<int> ChosenRows(bool selected_only);
  // Remove, then the message `done_id`; false when the repair did not run
  // (an empty list, or no undo file).
  bool RemoveAndTell(bool selected_only, const char* done_id);

  platform::Registry& registry_;
  platform::FileSystem& files_;
  common::TextSource& texts_;
  const scan::ProblemList& problems_;
  RepairWindow& window_;
  platform::MessageBoxes& boxes_;
  const scan::KeptTexts& kept_;
  std::string backup_folder_;
  platform::FileAccess* access_ = nullptr;
  bool folder_reported_ = false;
  std::string undo_file_;
};

}  // namespace repair
