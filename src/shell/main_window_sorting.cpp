// lvInvalidLoc_ColumnClick: a header click sorts the problem list by that
// column. Each column remembers how it was last sorted, so a second click
// on it reverses the order and a click on another column starts that one
// ascending. The sorting stays on: rows a later scan adds take their place
// in the order.
//
// The rows are the problem list (scan::ProblemList): they are sorted there,
// by keys made once per row from the texts the column shows, and the list
// shows the new order with its selection kept.
#include "shell/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <numeric>

#include "platform/win32/text_convert.h"

namespace shell {

namespace {

// The user's locale, ignoring case: the comparison the list control's own
// sorting made. Negative, zero or positive as `a` goes before, with or after `b`.
int Compare(const std::wstring& a, const std::wstring& b, bool descending) {
  const int result = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                                    static_cast<int>(a.size()), b.c_str(),
                                    static_cast<int>(b.size())) -
                     CSTR_EQUAL;
  return descending ? -result : result;
}

// The same comparison as bytes: sort keys compare as the texts do. One
// call into a buffer that fits most keys; only a longer key asks its size.
std::string_view SortKey(const std::wstring& text, std::vector<wchar_t>& buffer) {
  const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  const int length = static_cast<int>(text.size());
  if (buffer.size() < text.size() * 4 + 64) buffer.resize(text.size() * 4 + 64);
  int bytes = LCMapStringW(LOCALE_USER_DEFAULT, flags, text.c_str(), length, buffer.data(),
                           static_cast<int>(buffer.size() * sizeof(wchar_t)));
  if (bytes == 0) {
    bytes = LCMapStringW(LOCALE_USER_DEFAULT, flags, text.c_str(), length, nullptr, 0);
    if (bytes <= 0) return {};
    buffer.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t) + 1);
    bytes = LCMapStringW(LOCALE_USER_DEFAULT, flags, text.c_str(), length, buffer.data(), bytes);
  }
  const char* key = reinterpret_cast<const char*>(buffer.data());
  const std::size_t size = static_cast<std::size_t>(std::max(bytes, 0));
  // The key ends at its terminating zero byte.
  return std::string_view(key, std::find(key, key + size, '\0') - key);
}

// Sort keys kept in pieces of their own that never grow past what they
// reserved, so a key stays where it was put.
class SortKeys {
 public:
  std::string_view Add(std::string_view key) {
    if (pieces_.empty() || pieces_.back().capacity() - pieces_.back().size() < key.size()) {
      pieces_.emplace_back().reserve(std::max(kPieceBytes, key.size()));
    }
    std::string& piece = pieces_.back();
    const std::size_t begin = piece.size();
    piece += key;
    return std::string_view(piece).substr(begin);
  }

 private:
  static constexpr std::size_t kPieceBytes = 1 << 20;
  std::vector<std::string> pieces_;
};

}  // namespace

void MainWindow::OnColumnClick(int column) {
  if (column < 0 || column >= kProblemColumns || repair_running_) return;
  std::string& tag = sort_tags_[column];
  tag = tag == "A" ? "D" : "A";
  sort_column_ = column;
  SortProblems();
}

// Orders the model by the sorted column, in its direction.
void MainWindow::SortProblems() {
  sort_pending_ = false;
  if (sort_column_ < 0) return;
  const int column = sort_column_;
  const bool descending = sort_tags_[column] == "D";

  // The keys end to end in large pieces that never move (a buffer that
  // doubled would hold up to three times the keys while it grows); rows
  // that follow one another with the same text, as the values of one key
  // do, share one key.
  SortKeys keys;
  std::vector<std::string_view> key_of(problems_.size());
  std::vector<wchar_t> buffer;
  std::wstring text;
  std::wstring previous;
  for (int row = 0; row < problems_.size(); ++row) {
    platform::Utf8ToWide(scan::ProblemCellText(problems_[row], column, kept_.reason), &text);
    if (row > 0 && text == previous) {
      key_of[row] = key_of[row - 1];
      continue;
    }
    key_of[row] = keys.Add(SortKey(text, buffer));
    previous.swap(text);
  }
  // order[new position] = old position; equal rows keep their order.
  std::vector<int> order(problems_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return descending ? key_of[b] < key_of[a] : key_of[a] < key_of[b];
  });
  key_of = std::vector<std::string_view>();
  keys = SortKeys();

  HWND list = control(kLvInvalidLoc);
  const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
  std::vector<int> place(problems_.size());  // old position -> new position
  for (std::size_t now = 0; now < order.size(); ++now) place[order[now]] = static_cast<int>(now);
  problems_.Reorder(order);
  std::vector<int> selected;
  for (int row : SelectedProblemRows()) {
    if (row < static_cast<int>(place.size())) selected.push_back(place[row]);
  }
  std::sort(selected.begin(), selected.end());
  SelectProblemRows(selected, focused >= 0 && focused < static_cast<int>(place.size())
                                  ? place[focused]
                                  : -1);
  if (problem_count_stale_) ShowProblemCount();
  DrawProblems();
  InvalidateRect(list, nullptr, FALSE);
}

// After the rows it equals, as a sorted list control puts a new row. While
// a scan runs, rows come in at the end and the scan's end sorts them once
// (a stable sort puts each where one-by-one placing would have).
int MainWindow::ProblemRowPlace(const scan::ProblemEntry& entry) {
  if (sort_column_ >= 0 && !IsWindowEnabled(control(kLvInvalidLoc))) {
    sort_pending_ = true;
    return problems_.size();
  }
  int low = 0;
  int high = problems_.size();
  if (sort_column_ < 0) return high;
  const bool descending = sort_tags_[sort_column_] == "D";
  const std::wstring text =
      platform::Utf8ToWide(scan::ProblemCellText(entry, sort_column_, kept_.reason));
  while (low < high) {
    const int middle = low + (high - low) / 2;
    const std::wstring cell = platform::Utf8ToWide(
        scan::ProblemCellText(problems_[middle], sort_column_, kept_.reason));
    if (Compare(text, cell, descending) < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace shell
