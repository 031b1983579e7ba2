// The main window as repair and the exclusion editing see it, held in plain
// data, with the problem list it shows and its message boxes. Message boxes
// all give `answer`; the exclusion dialog gives the
// next of `dialog_answers` (a cancel when none is left) and remembers what
// it was filled with. Window calls are logged as one line each.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_source.h"
#include "fakes/shown_message.h"
#include "repair/exclusion_window.h"
#include "repair/repair_window.h"
#include "platform/message_boxes.h"
#include "scan/problem_list.h"

namespace scan {

inline void PrintTo(const ExcludeRule& rule, std::ostream* out) {
  *out << "{" << rule.text << " | " << rule.must_begin_column << " | " << rule.enabled << " | "
       << (rule.must_begin ? "must begin" : "anywhere") << "}";
}

}  // namespace scan

namespace fakes {

// Every text is its own ID unless set otherwise, so tests see which text
// went where.
class EchoTextSource : public common::TextSource {
 public:
  std::string GetText(std::string_view id) override {
    const auto it = std::find_if(overrides.begin(), overrides.end(),
                                 [id](const auto& entry) { return entry.first == id; });
    return it == overrides.end() ? std::string(id) : it->second;
  }
  std::vector<std::pair<std::string, std::string>> overrides;
};

struct ListedProblem {
  scan::ProblemEntry entry;
  bool selected = false;
};

class ScriptedRepairWindow : public repair::RepairWindow,
                             public repair::ExclusionWindow,
                             public platform::MessageBoxes {
 public:
  scan::ProblemList problems;
  std::vector<bool> selected;  // by position in problems
  std::optional<int> selected_problem;
  std::vector<scan::ExcludeRule> rules;
  std::optional<int> selected_rule;
  int answer = platform::kIdYes;
  // Answers to the yes/no questions in turn; `answer` once they run out.
  std::deque<int> answers;
  std::deque<repair::ExcludeDialogResult> dialog_answers;
  std::vector<repair::ExcludeDialogResult> dialog_inputs;
  std::vector<ShownMessage> messages;
  std::vector<void*> owners;  // what each message was shown over
  std::vector<std::string> log;
  int yields = 0;
  backup::Moment now{{12, 12, 2026}, 14, 3, 27};
  std::function<void()> on_yield;   // a handler the user's click runs in a yield
  bool repair_stopped = false;

  // Shows `rows` in place of the list's rows.
  void SetRows(const std::vector<ListedProblem>& rows) {
    problems.Clear();
    selected.clear();
    for (const ListedProblem& row : rows) {
      problems.Append(row.entry);
      selected.push_back(row.selected);
    }
  }
  // The rows shown, with their selection.
  std::vector<ListedProblem> Rows() const {
    std::vector<ListedProblem> rows;
    for (int i = 0; i < problems.size(); ++i) rows.push_back({problems[i].Entry(), selected[i]});
    return rows;
  }

  std::vector<int> SelectedProblemRows() override {
    std::vector<int> rows;
    for (std::size_t i = 0; i < selected.size(); ++i) {
      if (selected[i]) rows.push_back(static_cast<int>(i));
    }
    return rows;
  }
  void RemoveProblemRows(const std::vector<int>& positions) override {
    std::string line = "RemoveProblemRows";
    const std::vector<int> moved = problems.Remove(positions);
    std::vector<bool> kept(problems.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
      if (moved[i] >= 0) kept[moved[i]] = selected[i];
    }
    selected = kept;
    for (int position : positions) line += " " + std::to_string(position);
    log.push_back(line);
  }
  std::optional<int> SelectedProblemRow() override { return selected_problem; }

  std::vector<scan::ExcludeRule>& ExcludeRulesModel() override { return rules; }
  void ShowExcludeRules() override { log.push_back("ShowExcludeRules"); }
  std::optional<int> SelectedExcludeRule() override { return selected_rule; }
  void ScrollExcludeRuleIntoView(int index) override {
    log.push_back("ScrollExcludeRuleIntoView " + std::to_string(index));
  }
  repair::ExcludeDialogResult ShowExcludeDialog(
      const repair::ExcludeDialogResult& initial) override {
    dialog_inputs.push_back(initial);
    if (dialog_answers.empty()) return {};
    repair::ExcludeDialogResult result = dialog_answers.front();
    dialog_answers.pop_front();
    return result;
  }

  void PumpMessages() override {
    ++yields;
    if (on_yield) on_yield();
  }
  backup::Moment Now() override { return now; }
  bool RepairStopped() override { return repair_stopped; }
  void* MessageOwner() override { return this; }
  int Show(void* owner, const std::string& text, const std::string& title,
           unsigned style) override {
    owners.push_back(owner);
    messages.push_back({text, title, style});
    log.push_back("ShowMessage " + text);
    if ((style & platform::kMbYesNo) == 0) return platform::kIdOk;
    if (answers.empty()) return answer;
    const int next = answers.front();
    answers.pop_front();
    return next;
  }
  void SetCountLabel(const std::string& text) override { log.push_back("SetCountLabel " + text); }
  void HideMainWindow() override { log.push_back("HideMainWindow"); }
  void ShowStartPage() override { log.push_back("ShowStartPage"); }
};

}  // namespace fakes
