/*
 * Tests of the problem list's row types and container. A ProblemRow made from a ProblemEntry must
 * give the same entry back, and the same column texts as the entry itself. ProblemList must
 * insert, reorder and remove rows, and report where the surviving rows moved. A fixture scan must
 * tag each row with the area whose scanner found it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/scan_fixture.h"
#include "scan/problem_list.h"

namespace {

using platform::kClassesRoot;
using platform::kCurrentUser;
using platform::kLocalMachine;

// Reason texts exist for entries 0 to 12 only, so an entry past that, such as 60 below, shows an
// empty reason cell.
scan::ReasonTable Reasons() {
  scan::ReasonTable reasons{};
  for (std::size_t entry = 0; entry <= 12; ++entry)
    reasons[entry] = "Reason " + std::to_string(entry);
  return reasons;
}

std::vector<std::string> Cells(const scan::ProblemRow& row) {
  std::vector<std::string> cells;
  for (int column = 0; column < scan::kProblemColumnCount; ++column) {
    cells.push_back(scan::ProblemCellText(row, column, Reasons()));
  }
  return cells;
}

// A row keeps every typed field as it came, texts with NULs and empty
// parts included, and shows the columns the list always showed.
TEST(ProblemList, ARowKeepsItsFieldsAndShowsItsColumns) {
  // The sixth entry field picks the reason text, and the fifth shows in decimal. An unknown root
  // such as 0x12345 gives a location with no root name, "\a\b", while an empty key under a known
  // root still gets the separator, "HKEY_LOCAL_MACHINE\".
  const struct {
    scan::ProblemEntry entry;
    std::vector<std::string> cells;
  } cases[] = {
      {{kCurrentUser, "Software\\Vendor", "Tool", "C:\\gone.exe", 1, 0, 42, "HKCU"},
       {"HKEY_CURRENT_USER\\Software\\Vendor", "Tool", "C:\\gone.exe", "Reason 0", "1", ""}},
      {{kClassesRoot, ".empty", "", "", 1, 12, scan::kNothingRead, "IFA"},
       {"HKEY_CLASSES_ROOT\\.empty", "", "", "Reason 12", "1", ""}},
      {{kLocalMachine, "", std::string("a\0b", 3), "x", 4294967295u, 60, 7, ""},
       {"HKEY_LOCAL_MACHINE\\", std::string("a\0b", 3), "x", "", "4294967295", ""}},
      {{0x12345u, "a\\b", "", "", 4, 11, 0, "COM"}, {"\\a\\b", "", "", "Reason 11", "4", ""}},
  };
  for (const auto& c : cases) {
    const scan::ProblemRow row(c.entry);
    const scan::ProblemEntry back = row.Entry();
    EXPECT_EQ(back, c.entry);
    EXPECT_EQ(back.read_digest, c.entry.read_digest);
    EXPECT_EQ(back.area, c.entry.area);
    EXPECT_EQ(Cells(row), c.cells);
    for (int column = 0; column < scan::kProblemColumnCount; ++column) {
      // The bare entry must render through ProblemCellText exactly as the row built from it does.
      EXPECT_EQ(scan::ProblemCellText(c.entry, column, Reasons()), c.cells[column]);
    }
  }
}

TEST(ProblemList, InsertsReordersAndRemovesRows) {
  scan::ProblemList list;
  for (const char* name : {"a", "b", "c", "d"}) list.Append({kCurrentUser, "k", name});
  list.Insert(1, {kCurrentUser, "k", "new"});
  const auto names = [&list] {
    std::string all;
    for (int row = 0; row < list.size(); ++row) all += std::string(list[row].value_name()) + " ";
    return all;
  };
  EXPECT_EQ(names(), "a new b c d ");

  // Row i takes the row that stood at order[i]; this order reverses all five rows.
  list.Reorder({4, 3, 2, 1, 0});
  EXPECT_EQ(names(), "d c b new a ");

  // Remove returns, for each old index, its new index, or -1 if removed. Dropping d at 0 and new
  // at 3 from "d c b new a" maps c, b and a to 0, 1 and 2. An empty set removes nothing and gives
  // the identity.
  EXPECT_EQ(list.Remove({0, 3}), (std::vector<int>{-1, 0, 1, -1, 2}));
  EXPECT_EQ(names(), "c b a ");
  EXPECT_EQ(list.Remove({}), (std::vector<int>{0, 1, 2}));
  list.Clear();
  EXPECT_TRUE(list.empty());
}

// Reorder moves the rows in place, cycle by cycle: every order puts each
// row where the order names it, whatever cycles it is made of.
TEST(ProblemList, ReordersInEveryShapeOfOrder) {
  // The orders cover the empty list, one row, the identity, rotations both ways, swapped pairs,
  // three-cycles and a mix of cycle lengths.
  const std::vector<std::vector<int>> orders = {
      {},  {0}, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0}, {5, 0, 1, 2, 3, 4},
      {1, 0, 3, 2, 5, 4}, {2, 0, 1, 5, 3, 4}, {0, 4, 2, 5, 1, 3},
  };
  for (const std::vector<int>& order : orders) {
    scan::ProblemList list;
    for (std::size_t row = 0; row < order.size(); ++row) {
      list.Append({kCurrentUser, "k", "v" + std::to_string(row)});
    }
    list.Reorder(order);
    std::vector<std::string> names;
    std::vector<std::string> expected;
    for (std::size_t row = 0; row < order.size(); ++row) {
      names.emplace_back(list[static_cast<int>(row)].value_name());
      expected.push_back("v" + std::to_string(order[row]));
    }
    EXPECT_EQ(names, expected) << "order of " << order.size();
  }
}

// A scan's rows name the area whose scanner found them.
class ProblemAreaTest : public fakes::ScanFixture {};

TEST_F(ProblemAreaTest, RowsNameTheAreaThatFoundThem) {
  registry.SetString(kCurrentUser, "Software\\Vendor", "Tool", "C:\\Missing\\tool.exe");
  registry.SetDword(kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls",
                    "C:\\Missing\\gone.dll", 1);
  // The SharedDlls value names a missing DLL as its value name. Rows come in the order of the
  // checked areas, HKCU then DLL.
  CheckAreas({"HKCU", "DLL"});
  engine.OnScanPressed();
  std::vector<std::string> areas;
  for (const scan::ProblemEntry& row : window.problems) areas.push_back(row.area);
  EXPECT_EQ(areas, (std::vector<std::string>{"HKCU", "DLL"}));
}

}  // namespace
