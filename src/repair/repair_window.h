// What a repair needs of the main window: its selection, its message pump
// and the views it changes (the rows themselves it reads in the problem
// list). The window implements it over its controls; tidescan and tests
// with plain data.
#pragma once

#include <string>
#include <vector>

#include "backup/backup_names.h"

namespace repair {

class RepairWindow {
 public:
  virtual ~RepairWindow() = default;

  // The problem list's selection, by 0-based positions in the problem list
  // (scan::ProblemList) the window shows, ascending.
  virtual std::vector<int> SelectedProblemRows() = 0;
  // Takes the rows at these positions (ascending) out of the problem list
  // and the view in one pass; the rows that stay keep their selection.
  virtual void RemoveProblemRows(const std::vector<int>& positions) = 0;

  // Lets the window handle what is queued (repaint, a click on close, ...).
  virtual void PumpMessages() = 0;
  // True once the user asked to close the window while a repair runs: the
  // repair ends after its current row and tells nothing more.
  virtual bool RepairStopped() = 0;
  // Local time now; names the undo file of a repair.
  virtual backup::Moment Now() = 0;
  // What the repair's message boxes are shown over (a window handle, or null).
  virtual void* MessageOwner() = 0;
  virtual void SetCountLabel(const std::string& text) = 0;
  // "Repair all" hides the main window and shows the start page.
  virtual void HideMainWindow() = 0;
  virtual void ShowStartPage() = 0;
};

}  // namespace repair
