// Sorting the problem list by header clicks, on the real window: each
// column keeps its own direction, a second click reverses it, and the
// comparison ignores case as the list control's own does.
#include <algorithm>

#include "tidemark_test_window.h"

namespace tidemark_test {
namespace {

// A click on a column header of the problem list, as the mouse gives it.
void ClickHeader(HWND list, int column) {
  HWND header = ListView_GetHeader(list);
  RECT r{};
  ASSERT_TRUE(Header_GetItemRect(header, column, &r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(header, WM_LBUTTONUP, 0, at);
}

// The header's notice of a click, as the list sends it: also for the two
// columns the window keeps at zero width, which the mouse cannot reach.
void NotifyColumnClick(HWND window, HWND list, int column) {
  NMLISTVIEW click{};
  click.hdr = {list, static_cast<UINT_PTR>(shell::kLvInvalidLoc), static_cast<UINT>(LVN_COLUMNCLICK)};
  click.iItem = -1;
  click.iSubItem = column;
  SendMessageW(window, WM_NOTIFY, shell::kLvInvalidLoc, reinterpret_cast<LPARAM>(&click));
}

std::vector<std::string> Column(HWND list, int column) {
  std::vector<std::string> texts;
  for (const Row& row : Rows(list)) texts.push_back(row[column]);
  return texts;
}

class SortingTest : public MainWindowTest {};

TEST_F(SortingTest, HeaderClicksFollowEachColumnsOwnTag) {
  const scan::ProblemEntry problems[] = {
      {platform::kCurrentUser, "b-key", "Zeta", "d1", REG_SZ, 0},
      {platform::kCurrentUser, "C-key", "alpha", "d2", REG_SZ, 0},
      {platform::kCurrentUser, "a-key", "Mid", "d3", REG_SZ, 0},
  };
  for (const auto& problem : problems) window_->AppendProblem(problem);
  HWND list = control(shell::kLvInvalidLoc);
  const std::vector<std::string> up{"HKEY_CURRENT_USER\\a-key", "HKEY_CURRENT_USER\\b-key",
                                    "HKEY_CURRENT_USER\\C-key"};
  const std::vector<std::string> down(up.rbegin(), up.rend());

  const struct {
    int column;
    std::vector<std::string> location_order;
  } clicks[] = {
      {0, up},                  // first click: ascending
      {0, down},                // "A" becomes "D"
      {0, up},                  // "D" becomes "A" again
      {1, {up[2], up[0], up[1]}},  // another column starts ascending: alpha, Mid, Zeta
      {0, down},                // the first column's tag is still "A"
  };
  int step = 0;
  for (const auto& click : clicks) {
    ClickHeader(list, click.column);
    EXPECT_EQ(Column(list, 0), click.location_order) << "click " << ++step;
  }
  // A row keeps its cells together through the sorts.
  EXPECT_EQ(Rows(list).front(), (Row{"HKEY_CURRENT_USER\\C-key", "alpha", "d2",
                                     Text("HIVECARE_REGCLEANER_STRING_3"), "1", ""}));
}

// The sorting stays on the list: the rows of a later scan come in sorted,
// in the direction of the last click.
TEST_F(SortingTest, RowsAddedLaterTakeTheirPlace) {
  HWND list = control(shell::kLvInvalidLoc);
  const auto add = [this](std::vector<std::string> names) {
    for (const auto& name : names)
      window_->AppendProblem({platform::kCurrentUser, "k", name, "", REG_SZ, 0});
  };
  add({"m", "C"});
  ClickHeader(list, 1);
  add({"b", "x", "M", "a"});
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"a", "b", "C", "m", "M", "x"}));

  ClickHeader(list, 1);
  window_->ClearProblems();
  add({"b", "Z", "a", "q"});
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Z", "q", "b", "a"}));
}

// During a scan (the list disabled) the rows come in at the end; when the
// scan ends they stand where one-by-one placing would have put them.
TEST_F(SortingTest, RowsOfAScanTakeTheirPlaceWhenItEnds) {
  HWND list = control(shell::kLvInvalidLoc);
  const auto add = [this](std::vector<std::string> names) {
    for (const auto& name : names)
      window_->AppendProblem({platform::kCurrentUser, "k", name, "", REG_SZ, 0});
  };
  add({"m"});
  ClickHeader(list, 1);
  window_->EnableProblemList(false);
  add({"b", "x", "M", "a", "B"});
  window_->EnableProblemList(true);
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"a", "b", "B", "m", "M", "x"}));
}

// Repair reads the rows by their position in the list: after a sort, the
// selected row is the one the user sees selected.
TEST_F(SortingTest, RepairSeesTheSortedRows) {
  window_->AppendProblem({platform::kCurrentUser, "b", "", "", REG_SZ, 0});
  window_->AppendProblem({platform::kCurrentUser, "a", "", "", REG_SZ, 0});
  HWND list = control(shell::kLvInvalidLoc);
  ClickHeader(list, 0);
  ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_EQ(window_->SelectedProblemRow(), std::optional<int>(0));
  EXPECT_EQ(window_->problems()[0].key_path(), "a");
}

// Sorting is by the model, so any starting order comes out right: eight rows
// whose cells stand in a different scrambled order in every column of free
// text or number, each column sorted up and down; the selected row stays
// selected as it moves. (The reason column shows the reason table's texts,
// the attributes column nothing.)
TEST_F(SortingTest, AnyOrderSortsByEveryColumnBothWays) {
  const int scrambled[] = {2, 5, 4, 1, 3, 8, 6, 7};
  const auto cell = [&](int column, int row) {
    // Letter case mixed in: the comparison ignores it.
    const int n = scrambled[(row + 3 * column) % 8];
    return std::string(n % 2 ? "C" : "c") + std::to_string(n);
  };
  for (int row = 0; row < 8; ++row) {
    window_->AppendProblem({platform::kCurrentUser, cell(0, row), cell(1, row), cell(2, row),
                            static_cast<std::uint32_t>(std::stoul(cell(4, row).substr(1))), 0});
  }
  HWND list = control(shell::kLvInvalidLoc);
  ListView_SetItemState(list, 4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const Row chosen = Rows(list)[4];

  for (int column : {0, 1, 2, 4}) {
    for (bool descending : {false, true}) {
      NotifyColumnClick(window_->hwnd(), list, column);
      std::vector<int> numbers;
      for (const std::string& text : Column(list, column)) numbers.push_back(text.back() - '0');
      std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8};
      if (descending) std::reverse(expected.begin(), expected.end());
      EXPECT_EQ(numbers, expected) << "column " << column << (descending ? " down" : " up");
      const std::optional<int> selected = window_->SelectedProblemRow();
      ASSERT_TRUE(selected.has_value());
      EXPECT_EQ(Rows(list)[*selected], chosen) << "the selection moves with its row";
    }
  }
}

// A few thousand rows: the list shows the model, a sort orders them all, and
// a repair takes every repaired row out in one pass (these name values that
// are not in the registry, so each counts as repaired).
TEST_F(SortingTest, AFewThousandRowsListSortAndLeave) {
  constexpr int kRows = 3000;
  for (int i = 0; i < kRows; ++i) {
    const int n = (i * 7919) % kRows;  // scrambled, every number once
    window_->AppendProblem(
        {platform::kCurrentUser, "Software\\SuiteTest\\none\\k" + std::to_string(i),
         (n % 3 ? "v" : "V") + std::to_string(100000 + n), "C:\\gone.exe", REG_SZ, 0});
  }
  HWND list = control(shell::kLvInvalidLoc);
  const std::vector<Row> rows = Rows(list);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
  for (int i = 0; i < kRows; i += 97) {
    const scan::ProblemEntry model = window_->problems()[i].Entry();
    EXPECT_EQ(rows[i], (Row{scan::ProblemLocation(model.root, model.key_path), model.value_name,
                            model.value_data, Text("HIVECARE_REGCLEANER_STRING_3"), "1", ""}));
  }

  ClickHeader(list, 1);
  std::vector<std::string> names = Column(list, 1);
  for (std::string& name : names) name = name.substr(1);  // the numbers, without the letter
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

  ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
  SendMessageW(control(shell::kCmdRemoveSel), BM_CLICK, 0, 0);
  EXPECT_EQ(ListView_GetItemCount(list), 0);
  EXPECT_TRUE(window_->problems().empty());
}

}  // namespace
}  // namespace tidemark_test
