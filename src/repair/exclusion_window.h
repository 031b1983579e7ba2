// What the exclusion editing needs of the main window: the rules' list and
// dialog, the problem list's selection (the rows themselves it reads in the
// problem list), its message pump. The window implements it over its
// controls; tests with plain data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scan/exclude_rule.h"

namespace repair {

// What the exclusion dialog was filled with, or gave back.
struct ExcludeDialogResult {
  bool confirmed = false;  // the dialog's Choice was taken as confirmation
  std::string text;        // txtLocation as typed
  bool must_begin = false; // chkMustBegin
};

class ExclusionWindow {
 public:
  virtual ~ExclusionWindow() = default;

  // The focused (or first selected) row of the problem list.
  virtual std::optional<int> SelectedProblemRow() = 0;
  // Takes the rows at these positions (ascending) out of the problem list
  // and the view; the rows that stay keep their selection.
  virtual void RemoveProblemRows(const std::vector<int>& positions) = 0;

  // The exclusion list (lvExclude), in list order.
  virtual std::vector<scan::ExcludeRule>& ExcludeRulesModel() = 0;
  virtual void ShowExcludeRules() = 0;  // mirror the model into lvExclude
  virtual std::optional<int> SelectedExcludeRule() = 0;
  virtual void ScrollExcludeRuleIntoView(int index) = 0;

  // The exclusion dialog (frmExcludeLocation), modal, filled with `initial`.
  virtual ExcludeDialogResult ShowExcludeDialog(const ExcludeDialogResult& initial) = 0;

  // Lets the window handle what is queued while a long file is read.
  virtual void PumpMessages() = 0;
  // What the editor's message boxes are shown over (a window handle, or null).
  virtual void* MessageOwner() = 0;
};

}  // namespace repair
