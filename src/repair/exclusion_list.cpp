#include "repair/exclusion_list.h"

#include <utility>

#include "common/strings.h"
#include "common/utf16.h"
#include "repair/exclude_text_check.h"
#include "repair/exclusion_file.h"
#include "repair/repair.h"

namespace repair {

namespace {

const char kMustBeginWordId[] = "HIVECARE_REGCLEANER_STRING_46";
const char kAnywhereWordId[] = "HIVECARE_REGCLEANER_STRING_47";

using Outcome = ExcludeRulesRead::Outcome;

// The file's text as UTF-8, whichever way it is written, or why not.
Outcome ReadExcludeText(platform::FileSystem& files, const std::string& path, std::string* text) {
  std::string bytes;
  if (!files.ReadFile(path, &bytes)) return Outcome::kUnreadable;
  if (std::optional<std::string> utf8 = Utf8ExcludeFileText(bytes)) {
    if (!common::Wtf8ToUtf16(*utf8)) return Outcome::kUndecodable;
    *text = std::move(*utf8);
    return Outcome::kRead;
  }
  // No byte order mark: an older version's file, in the ANSI code page.
  return files.ReadTextFile(path, text) ? Outcome::kRead : Outcome::kUnreadable;
}

}  // namespace

std::string ExcludeReadFailureText(Outcome outcome) {
  switch (outcome) {
    case Outcome::kUnreadable:
      return "it is there but cannot be read (its permissions may not let this account read "
             "it, or another program holds it open)";
    case Outcome::kUndecodable:
      return "its byte order mark says UTF-8, but its text is not";
    default:
      return {};
  }
}

ExcludeRulesRead ReadExcludeRules(platform::FileSystem& files, common::TextSource& texts,
                                  const std::string& path,
                                  const std::function<void()>& each_line) {
  ExcludeRulesRead read;
  switch (files.QueryPath(path)) {
    case platform::PathKind::kNothing:
      return read;  // no file, no rules
    case platform::PathKind::kFile:
      break;
    default:  // a folder by that name, or a place that cannot be examined
      read.outcome = Outcome::kUnreadable;
      return read;
  }
  std::string text;
  read.outcome = ReadExcludeText(files, path, &text);
  if (read.outcome != Outcome::kRead) return read;
  const std::string must_begin_word = texts.GetText(kMustBeginWordId);
  for (const std::string& line : ExcludeFileLines(text)) {
    if (!line.empty()) read.rules.push_back(ParseExcludeLine(line, must_begin_word));
    if (each_line) each_line();
  }
  return read;
}

ExclusionEditor::ExclusionEditor(platform::FileSystem& files, common::TextSource& texts,
                                 const scan::ProblemList& problems, ExclusionWindow& window,
                                 platform::MessageBoxes& boxes, const scan::KeptTexts& kept,
                                 std::string file_path)
    : files_(files),
      texts_(texts),
      problems_(problems),
      window_(window),
      boxes_(boxes),
      kept_(kept),
      file_path_(std::move(file_path)) {}

int ExclusionEditor::Ask(const std::string& text, const char* title_id, unsigned style) {
  return boxes_.Show(window_.MessageOwner(), text, texts_.GetText(title_id), style);
}

void ExclusionEditor::LoadExclude() {
  const int load = ++loads_;
  // The rules are read aside: handlers run in the yields, and until the new
  // rules are shown they must find the rules the list shows. Without a file
  // the rules stay as they are: a change that could not be saved then lasts
  // until the program ends. A file that cannot be read keeps them too.
  ExcludeRulesRead read =
      ReadExcludeRules(files_, texts_, file_path_, [this] { window_.PumpMessages(); });
  // A load started inside a yield read the file later: its rules stand.
  if (read.outcome != Outcome::kNoFile && load != loads_) return;
  if (read.outcome == Outcome::kRead) window_.ExcludeRulesModel() = std::move(read.rules);
  window_.ShowExcludeRules();
}

std::optional<int> ExclusionEditor::SelectedRule() {
  const std::optional<int> selected = window_.SelectedExcludeRule();
  const int count = static_cast<int>(window_.ExcludeRulesModel().size());
  if (!selected || *selected < 0 || *selected >= count) return std::nullopt;
  return selected;
}

bool ExclusionEditor::SaveExclude() {
  if (files_.ReplaceFileWith(file_path_, ExcludeFileBytes(window_.ExcludeRulesModel()))) {
    if (access_) access_->MakeAdministratorsOnly(file_path_);
    return true;
  }
  Ask(texts_.GetText("HIVECARE_REGCLEANER_STRING_310"), "HIVECARE_REGCLEANER_STRING_311",
      platform::kMbOk | platform::kMbIconExclamation);
  return false;
}

void ExclusionEditor::OnExcludeButton(int index) {
  switch (index) {
    case 0: AddRule(); break;
    case 1: EditRule(); break;
    case 2: RemoveRule(); break;
    default: break;
  }
}

void ExclusionEditor::OnRuleChecked() { SaveExclude(); }

void ExclusionEditor::OnAddToExcludeList() {
  if (Ask(texts_.GetText("HIVECARE_REGCLEANER_STRING_26"), "HIVECARE_REGCLEANER_STRING_27",
          platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes) {
    return;
  }
  const std::optional<int> selected = window_.SelectedProblemRow();
  if (!selected || *selected < 0 || *selected >= problems_.size()) return;
  // Rules are matched against locations below their root, so the rule
  // leaves the root name out. A row at the top of a hive ("HKEY_USERS\")
  // would give an empty must-begin rule, which covers every location.
  const std::string text(problems_[*selected].key_path());
  if (CheckExcludeText(text) != ExcludeTextProblem::kNone) {
    Ask(texts_.GetText(ExcludeTextMessageId(CheckExcludeText(text))), "HIVECARE_EXCLUDE_STRING_5",
        platform::kMbOk | platform::kMbIconInformation);
    return;
  }
  window_.ExcludeRulesModel().push_back(NewRule(text, true));
  SaveExclude();
  window_.ShowExcludeRules();
  window_.RemoveProblemRows({*selected});
}

void ExclusionEditor::AddRule() {
  const ExcludeDialogResult result = window_.ShowExcludeDialog({});
  if (!result.confirmed) return;
  std::vector<scan::ExcludeRule>& rules = window_.ExcludeRulesModel();
  rules.push_back(NewRule(common::Trim(result.text), result.must_begin));
  StoreAndReload(static_cast<int>(rules.size()) - 1);
}

void ExclusionEditor::EditRule() {
  const std::optional<int> selected = SelectedRule();
  if (!selected) return;
  const scan::ExcludeRule rule = window_.ExcludeRulesModel().at(*selected);
  const ExcludeDialogResult result =
      window_.ShowExcludeDialog({false, rule.text, rule.must_begin});
  if (!result.confirmed) return;
  if (Ask(kept_.edit_question, "HIVECARE_REGCLEANER_STRING_166", platform::kMbYesNo) !=
      platform::kIdYes) {
    return;
  }
  // The dialog and the question are modal: the rules may have changed.
  if (SelectedRule() != selected) return;
  scan::ExcludeRule& edited = window_.ExcludeRulesModel().at(*selected);
  edited = NewRule(common::Trim(result.text), result.must_begin, edited.enabled);
  StoreAndReload(*selected);
}

void ExclusionEditor::RemoveRule() {
  const std::optional<int> selected = SelectedRule();
  if (!selected) return;
  if (Ask(kept_.delete_question, "HIVECARE_REGCLEANER_STRING_166", platform::kMbYesNo) !=
      platform::kIdYes) {
    return;
  }
  if (SelectedRule() != selected) return;
  std::vector<scan::ExcludeRule>& rules = window_.ExcludeRulesModel();
  rules.erase(rules.begin() + *selected);
  SaveExclude();
  LoadExclude();
}

std::string ExclusionEditor::MustBeginText(bool must_begin) {
  return texts_.GetText(must_begin ? kMustBeginWordId : kAnywhereWordId);
}

scan::ExcludeRule ExclusionEditor::NewRule(std::string text, bool must_begin, bool enabled) {
  return {std::move(text), MustBeginText(must_begin), enabled, must_begin};
}

void ExclusionEditor::StoreAndReload(int index) {
  SaveExclude();
  LoadExclude();
  if (index < static_cast<int>(window_.ExcludeRulesModel().size())) {
    window_.ScrollExcludeRuleIntoView(index);
  }
}

}  // namespace repair
