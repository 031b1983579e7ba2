// The problem list: the rows a scan found, in the order the list shows
// them. The list view, the repair, the exclusion editing and tidescan read
// it; the view orders it and takes out what the repair or a new rule
// removed. A list may hold a hundred thousand rows, so a row keeps its
// three texts in one allocation beside its small typed fields.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scan/kept_texts.h"
#include "scan/problem_entry.h"

namespace scan {

class ProblemRow {
 public:
  explicit ProblemRow(const ProblemEntry& entry);

  std::uint32_t root() const { return root_; }
  std::string_view key_path() const { return {text_.get(), name_begin_}; }
  std::string_view value_name() const {
    return {text_.get() + name_begin_, data_begin_ - name_begin_};
  }
  std::string_view value_data() const { return {text_.get() + data_begin_, end_ - data_begin_}; }
  std::uint32_t reg_type() const { return reg_type_; }
  int reason() const { return reason_; }
  std::uint64_t read_digest() const { return read_digest_; }
  // The area's code; empty when the scan named none.
  const std::string& area() const;
  ProblemEntry Entry() const;

 private:
  std::unique_ptr<char[]> text_;  // key path, value name, value data end to end
  std::uint64_t read_digest_;
  std::uint32_t root_;
  std::uint32_t reg_type_;
  std::uint32_t name_begin_;
  std::uint32_t data_begin_;
  std::uint32_t end_;
  std::uint8_t reason_;
  std::uint8_t area_;  // 1 + its index in AreaCodes(); 0 for none
};

using ReasonTable = std::array<std::string, kReasonCount>;

// The text a row shows in `column` (ProblemColumn), with the reasons of `reasons`.
std::string ProblemCellText(const ProblemRow& row, int column, const ReasonTable& reasons);
std::string ProblemCellText(const ProblemEntry& entry, int column, const ReasonTable& reasons);

class ProblemList {
 public:
  int size() const { return static_cast<int>(rows_.size()); }
  bool empty() const { return rows_.empty(); }
  const ProblemRow& operator[](int position) const { return rows_[position]; }
  const ProblemRow& at(int position) const { return rows_.at(position); }

  void Clear() { rows_.clear(); }
  void Insert(int position, const ProblemEntry& entry);
  void Append(const ProblemEntry& entry) { rows_.emplace_back(entry); }
  // Puts the rows in a new order: order[new position] = old position.
  void Reorder(const std::vector<int>& order);
  // Takes the rows at `positions` (ascending) out in one pass. Returns where
  // each row went: its new position, or -1 for the rows taken out.
  std::vector<int> Remove(const std::vector<int>& positions);

 private:
  std::vector<ProblemRow> rows_;
};

}  // namespace scan
