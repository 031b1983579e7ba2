/*
 * Holds a scan's found problems as compact rows and turns them into the list's cell texts. A
 * ProblemRow copies a ProblemEntry's three texts into one buffer addressed by offsets, keeps its
 * area as a small index into AreaCodes(), and rebuilds the entry on demand through Entry().
 * ProblemCellText reads either form through one template, so both render alike. ProblemList
 * reorders and thins its rows in place, and Remove reports each row's new position.
 */
#include "scan/problem_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "scan/scan_area.h"
#include "scan/scan_engine.h"

namespace scan {

namespace {

// Maps a code to 1 + its index in AreaCodes(), so "HKLM" (third) gives 3; an unknown or empty code
// gives 0, which area() reads back as empty.
std::uint8_t AreaIndexOf(const std::string& code) {
  const std::vector<std::string>& codes = AreaCodes();
  const auto found = std::find(codes.begin(), codes.end(), code);
  return found == codes.end() ? 0 : static_cast<std::uint8_t>(found - codes.begin() + 1);
}

// A reason outside the table, negative included, shows as empty text rather than indexing past the
// array.
const std::string& ReasonOf(int reason, const ReasonTable& reasons) {
  static const std::string kNone;
  return reason >= 0 && reason < static_cast<int>(reasons.size()) ? reasons[reason] : kNone;
}

// Works for any type with the fields RowFields names, so a row and an entry render through the
// same switch; an unknown column gives empty text.
template <typename Row>
std::string CellText(const Row& row, int column, const ReasonTable& reasons) {
  switch (column) {
    case kLocationColumn: return ProblemLocation(row.root, row.key_path);
    case kValueNameColumn: return std::string(row.value_name);
    case kValueDataColumn: return std::string(row.value_data);
    case kReasonColumn: return ReasonOf(row.reason, reasons);
    case kTypeColumn: return std::to_string(row.reg_type);
    default: return {};
  }
}

// A row's fields by the names CellText reads.
struct RowFields {
  std::uint32_t root;
  std::string_view key_path;
  std::string_view value_name;
  std::string_view value_data;
  int reason;
  std::uint32_t reg_type;
};

}  // namespace

// The path is appended even when it is empty, so the location then ends in a backslash.
std::string ProblemLocation(std::uint32_t root, std::string_view key_path) {
  std::string location = HkeyText(root);
  location.reserve(location.size() + 1 + key_path.size());
  location += '\\';
  location += key_path;
  return location;
}

// Offsets follow one another: a key path of 3, a name of 1 and data of 2 give name_begin_ 3,
// data_begin_ 4 and end_ 6 in a buffer of 6 chars; the initializers rely on name_begin_ being set
// before data_begin_.
ProblemRow::ProblemRow(const ProblemEntry& entry)
    : text_(new char[entry.key_path.size() + entry.value_name.size() + entry.value_data.size()]),
      read_digest_(entry.read_digest),
      root_(entry.root),
      reg_type_(entry.reg_type),
      name_begin_(static_cast<std::uint32_t>(entry.key_path.size())),
      data_begin_(static_cast<std::uint32_t>(name_begin_ + entry.value_name.size())),
      end_(static_cast<std::uint32_t>(data_begin_ + entry.value_data.size())),
      reason_(static_cast<std::uint8_t>(entry.reason)),
      area_(AreaIndexOf(entry.area)) {
  char* at = text_.get();
  // Copies the parts in the order the offsets assume: key path, value name, value data.
  for (const std::string* part : {&entry.key_path, &entry.value_name, &entry.value_data}) {
    if (!part->empty()) std::memcpy(at, part->data(), part->size());
    at += part->size();
  }
}

const std::string& ProblemRow::area() const {
  static const std::string kNone;
  return area_ == 0 ? kNone : AreaCodes()[area_ - 1];
}

// An area code unknown when the row was built comes back as empty.
ProblemEntry ProblemRow::Entry() const {
  return {root_,    std::string(key_path()), std::string(value_name()), std::string(value_data()),
          reg_type_, reason_,                 read_digest_,              area()};
}

std::string ProblemCellText(const ProblemRow& row, int column, const ReasonTable& reasons) {
  return CellText(RowFields{row.root(), row.key_path(), row.value_name(), row.value_data(),
                            row.reason(), row.reg_type()},
                  column, reasons);
}

std::string ProblemCellText(const ProblemEntry& entry, int column, const ReasonTable& reasons) {
  return CellText(RowFields{entry.root, entry.key_path, entry.value_name, entry.value_data,
                            entry.reason, entry.reg_type},
                  column, reasons);
}

void ProblemList::Insert(int position, const ProblemEntry& entry) {
  rows_.emplace(rows_.begin() + position, entry);
}

// In place, cycle by cycle: a second vector of a hundred thousand rows
// would cost more than the order itself.
void ProblemList::Reorder(const std::vector<int>& order) {
  // The order must be a permutation of 0..size-1; placed marks each place already filled so no
  // cycle is followed twice.
  std::vector<bool> placed(rows_.size(), false);
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (placed[start]) continue;
    // The row at `start` moves out first; each place then takes the row
    // the order names for it, until the cycle comes back to `start`.
    ProblemRow first = std::move(rows_[start]);
    std::size_t at = start;
    // With order {2,0,1}, place 0 takes old row 2 and place 2 takes old row 1, and the saved old
    // row 0 lands in place 1.
    for (std::size_t from = static_cast<std::size_t>(order[at]); from != start;
         from = static_cast<std::size_t>(order[at])) {
      rows_[at] = std::move(rows_[from]);
      placed[at] = true;
      at = from;
    }
    rows_[at] = std::move(first);
    placed[at] = true;
  }
}

std::vector<int> ProblemList::Remove(const std::vector<int>& positions) {
  std::vector<int> moved(rows_.size(), 0);
  // A position out of range throws here, before any row has moved; a position listed twice is only
  // marked once.
  for (const int position : positions) moved.at(position) = -1;
  int kept = 0;
  // Kept rows slide down over the removed ones, so 4 rows without position 1 give moved =
  // {0,-1,1,2}.
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (moved[row] < 0) continue;
    moved[row] = kept;
    if (static_cast<int>(row) != kept) rows_[kept] = std::move(rows_[row]);
    ++kept;
  }
  rows_.erase(rows_.begin() + kept, rows_.end());
  return moved;
}

}  // namespace scan
