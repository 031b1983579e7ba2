// The exclusions page: its rules, their file, the add/edit/remove buttons
// and "Add to exclude list" below the problem list.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/text_source.h"
#include "platform/file_access.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "repair/exclusion_window.h"
#include "scan/kept_texts.h"
#include "scan/problem_list.h"

namespace repair {

// What reading the exclusion file gave. A file that is there but cannot be
// read or decoded is an error, never "no rules": the values it excludes
// would be listed, and a repair would delete them.
struct ExcludeRulesRead {
  enum class Outcome {
    kRead,         // `rules` are the file's
    kNoFile,       // there is no such file: no rules
    kUnreadable,   // it is there (or may be) but could not be read
    kUndecodable,  // its byte order mark says UTF-8 and its text is not
  };
  Outcome outcome = Outcome::kNoFile;
  std::vector<scan::ExcludeRule> rules;

  bool failed() const { return outcome == Outcome::kUnreadable || outcome == Outcome::kUndecodable; }
};

// Why a read failed, in English (tidescan's messages are built in).
std::string ExcludeReadFailureText(ExcludeRulesRead::Outcome outcome);

// The rules of the exclusion file at `path`. A rule's option reads as
// "must begin" when its column is the word of `texts`' language.
// `each_line` runs after every line (a window lets itself be redrawn).
// Reading writes nothing.
ExcludeRulesRead ReadExcludeRules(
    platform::FileSystem& files, common::TextSource& texts, const std::string& path,
    const std::function<void()>& each_line = {});

class ExclusionEditor {
 public:
  // `file_path` is the program folder followed by "\Exclude.lst".
  // "Add to exclude list" turns a row of `problems`, the list `window`
  // shows, into a rule.
  ExclusionEditor(platform::FileSystem& files, common::TextSource& texts,
                  const scan::ProblemList& problems, ExclusionWindow& window,
                  platform::MessageBoxes& boxes, const scan::KeptTexts& kept,
                  std::string file_path);

  // Replaces the rules with the file's; without a file the rules stay.
  void LoadExclude();
  // Puts the rules in the file; false (after telling the user) when the
  // file could not be replaced, which keeps it as it was.
  bool SaveExclude();
  // An elevated program keeps the file it writes to the administrators.
  void GiveFilesToAdministrators(platform::FileAccess* access) { access_ = access; }
  // cmdExclude: 0 add, 1 edit, 2 remove.
  void OnExcludeButton(int index);
  // A rule's check box was ticked or cleared.
  void OnRuleChecked();
  // Turns the selected problem into a rule.
  void OnAddToExcludeList();

 private:
  void AddRule();
  void EditRule();
  void RemoveRule();
  // A message box over the window; returns the answer (platform::MessageAnswer).
  int Ask(const std::string& text, const char* title_id, unsigned style);
  // The rule selected in the list, when it is one of the rules.
  std::optional<int> SelectedRule();
  // The must-begin column for the dialog's option, in the current language.
  std::string MustBeginText(bool must_begin);
  // A rule as the dialog gives it, its column in the current language.
  scan::ExcludeRule NewRule(std::string text, bool must_begin, bool enabled = true);
  // Save, load back, and show the row at `index` when there is one.
  void StoreAndReload(int index);

  platform::FileSystem& files_;
  common::TextSource& texts_;
  const scan::ProblemList& problems_;
  ExclusionWindow& window_;
  platform::MessageBoxes& boxes_;
  const scan::KeptTexts& kept_;
  std::string file_path_;
  platform::FileAccess* access_ = nullptr;
  int loads_ = 0;  // LoadExclude calls begun, to tell a nested one
};

}  // namespace repair
