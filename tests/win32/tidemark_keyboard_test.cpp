// tidemark by keyboard alone: every step a user takes from the start page
// to a repair, with keys posted to whatever has the focus and handled by
// the programs' own message routine, and no mouse message at all. Each step
// is checked by what it did.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "keyboard.h"
#include "shell/exclude_dialog.h"
#include "stand_in.h"
#include "tidemark_test_window.h"

namespace {

namespace fs = std::filesystem;
using keyboard::Press;
using keyboard::PressAlt;
using keyboard::TabTo;

constexpr wchar_t kTestKey[] = L"Software\\SuiteTest\\keyboard";
constexpr char kExcludedRow[] = "HKEY_CURRENT_USER\\Software\\SuiteTest\\keyboard\\exclude me";
constexpr char kRepairedRow[] = "HKEY_CURRENT_USER\\Software\\SuiteTest\\keyboard\\repair me";

using tidemark_test::WhenDialogShows;

// Key names compare as the registry compares them (the prefix's own keys
// may be spelt "software").
std::string LocationOf(const scan::ProblemRow& row) {
  return scan::ProblemLocation(row.root(), row.key_path());
}

bool SameKey(const std::string& a, const std::string& b) {
  return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

bool ValueExists(const wchar_t* subkey, const wchar_t* name) {
  const std::wstring key = std::wstring(kTestKey) + L"\\" + subkey;
  return RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY, nullptr, nullptr,
                      nullptr) == ERROR_SUCCESS;
}

class TidemarkKeyboardTest : public tidemark_test::MainWindowTest {
 protected:
  void SetUp() override {
    stay_on_start_page_ = true;
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    tidemark_test::SeedValues(kTestKey, {
        {L"exclude me", L"gone", REG_SZ, L"C:\\missing\\keyboard\\excluded.exe"},
        {L"repair me", L"gone", REG_SZ, L"C:\\missing\\keyboard\\repaired.exe"},
    });
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    keyboard::Settle();
    suite_test::RemoveTestKey(kTestKey);
    tidemark_test::RemoveUndoFiles();
    // The stand-in may still be ending: its program file goes once it can.
    const fs::path folder = platform::Utf8ToWide(platform::ProgramFolder());
    for (const wchar_t* leftover : {L"language.exe", L"language.exe.started",
                                    L"language.exe.folder"}) {
      std::error_code error;
      for (int tries = 0; tries < 100 && fs::exists(folder / leftover); ++tries) {
        if (!fs::remove(folder / leftover, error)) Sleep(100);
      }
    }
  }

  HWND page(int id) const { return control(id); }
  bool Covered(HWND control) const {
    for (int id : {+shell::kLvInvalidLoc, shell::LinkId(6), shell::LinkId(5), shell::LinkId(4),
                   shell::LinkId(1), shell::LinkId(3)}) {
      if (this->control(id) == control) return true;
    }
    return false;
  }
  // Moves the list's selection with the arrow keys until the row at
  // `location` is the one selected.
  bool ArrowTo(const std::string& location) {
    Press(VK_HOME);
    const scan::ProblemList& problems = window_->problems();
    for (int row = 0; row <= problems.size(); ++row) {
      const std::optional<int> selected = window_->SelectedProblemRow();
      if (selected && SameKey(LocationOf(problems[*selected]), location)) return true;
      Press(VK_DOWN);
    }
    return false;
  }
};

TEST_F(TidemarkKeyboardTest, FromTheStartPageToARepairWithoutTheMouse) {
  HWND main = window_->hwnd();
  ASSERT_NE(window_->start_page(), nullptr);
  HWND start = window_->start_page()->hwnd();
  SetForegroundWindow(start);
  keyboard::Settle();

  // The start page: the focus on "&Next >", whose Enter shows the main window.
  ASSERT_EQ(GetFocus(), window_->start_page()->control(shell::kStartOKButton));
  Press(VK_RETURN);
  ASSERT_EQ(window_->start_page(), nullptr) << "Next closed the start page";
  ASSERT_TRUE(IsWindowVisible(main));
  ASSERT_EQ(GetFocus(), control(shell::kCmdScan)) << "the default button has the focus";

  // Tab goes round the window in reading order, past the disabled repair
  // links and never into a hidden page; the buttons below the window's
  // visible area stay reachable, as designed.
  EXPECT_EQ(keyboard::TabRound(),
            (std::vector<HWND>{control(shell::kCmdRemoveSel), control(shell::kCmdRemoveAll),
                               control(shell::kCmdAddtoExcludeList),
                               control(shell::kLvInvalidLoc), link(1), link(3), link(9), link(10),
                               control(shell::kCmdScan)}));
  // The default look follows Enter: on a push button with the focus, else
  // on the scan button.
  const auto looks_default = [](HWND button) {
    return (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), control(shell::kCmdRemoveSel));
  EXPECT_TRUE(looks_default(control(shell::kCmdRemoveSel)));
  EXPECT_FALSE(looks_default(control(shell::kCmdScan)));
  ASSERT_FALSE(TabTo(link(1)).empty());
  EXPECT_FALSE(looks_default(control(shell::kCmdRemoveSel)));
  EXPECT_TRUE(looks_default(control(shell::kCmdScan)));

  // Scan options: Enter on the link opens the page with the focus in it; Tab
  // stays off what the page covers; the check boxes take Space; "< Back"
  // takes the focus back to the link.
  {
    SCOPED_TRACE("scan options");
    ASSERT_FALSE(TabTo(link(1)).empty());
    Press(VK_RETURN);
    ASSERT_TRUE(IsWindowVisible(page(shell::kPicTab0)));
    EXPECT_FALSE(IsWindowEnabled(control(shell::kCmdScan)));
    EXPECT_EQ(GetFocus(), control(shell::kLvLocations)) << "the focus went into the page";
    const std::vector<HWND> round = keyboard::TabRound();
    EXPECT_TRUE(std::none_of(round.begin(), round.end(), [&](HWND c) { return Covered(c); }));
    EXPECT_NE(std::find(round.begin(), round.end(), control(shell::kChkSkipCDLan)), round.end());
    // Only the first area (this user's settings) stays checked.
    Press(VK_HOME);
    for (int area = 1; area < ListView_GetItemCount(control(shell::kLvLocations)); ++area) {
      Press(VK_DOWN);
      Press(VK_SPACE);
    }
    const std::vector<scan::ScanArea> areas = window_->ScanAreas();
    for (size_t i = 0; i < areas.size(); ++i) EXPECT_EQ(areas[i].checked, i == 0) << i;
    ASSERT_FALSE(TabTo(link(7)).empty());
    Press(VK_SPACE);
    EXPECT_FALSE(IsWindowVisible(page(shell::kPicTab0)));
    EXPECT_TRUE(IsWindowEnabled(control(shell::kCmdScan)));
    EXPECT_EQ(GetFocus(), link(1)) << "back where the page was opened";
  }
  {
    SCOPED_TRACE("exclusions");
    ASSERT_FALSE(TabTo(link(3)).empty());
    Press(VK_SPACE);
    ASSERT_TRUE(IsWindowVisible(page(shell::kPicTab2)));
    EXPECT_EQ(GetFocus(), control(shell::kLvExclude));
    ASSERT_FALSE(TabTo(link(8)).empty());
    Press(VK_RETURN);
    EXPECT_FALSE(IsWindowVisible(page(shell::kPicTab2)));
    EXPECT_EQ(GetFocus(), link(3));
  }

  // Alt+S: the scan, which finds both seeded values.
  PressAlt('S');
  ASSERT_EQ(boxes_.Count(Text("HIVECARE_REGCLEANER_STRING_91")), 1) << "the scan ran and ended";

  // A row chosen with the arrows goes to the exclusion list by its link.
  ASSERT_FALSE(TabTo(control(shell::kLvInvalidLoc)).empty());
  ASSERT_TRUE(ArrowTo(kExcludedRow));
  ASSERT_FALSE(TabTo(link(4)).empty());
  Press(VK_RETURN);
  ASSERT_EQ(window_->ExcludeRules().size(), 1u);
  EXPECT_TRUE(SameKey(window_->ExcludeRules()[0].text, "Software\\SuiteTest\\keyboard\\exclude me"));
  for (int row = 0; row < window_->problems().size(); ++row) {
    EXPECT_FALSE(SameKey(LocationOf(window_->problems()[row]), kExcludedRow)) << "the row left";
  }

  // The exclusion dialog: Alt+E edits the rule, Esc cancels it; Alt+A adds
  // one, typed in and confirmed with Enter. Each time the main window gets
  // the activation back.
  {
    SCOPED_TRACE("exclusion dialog");
    ASSERT_FALSE(TabTo(link(3)).empty());
    Press(VK_RETURN);
    ASSERT_EQ(GetFocus(), control(shell::kLvExclude));
    Press(VK_HOME);
    std::string shown_for_edit;
    WhenDialogShows([&](HWND dialog) {
      shown_for_edit = tidemark_test::WindowText(GetDlgItem(dialog, shell::kTxtLocation));
      Press(VK_ESCAPE);
    });
    PressAlt('E');
    EXPECT_TRUE(SameKey(shown_for_edit, "Software\\SuiteTest\\keyboard\\exclude me"));
    EXPECT_EQ(window_->ExcludeRules().size(), 1u) << "Esc changed nothing";
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_TRUE(IsWindowEnabled(main));

    bool added_from_the_text_box = false;
    WhenDialogShows([&](HWND dialog) {
      added_from_the_text_box = GetFocus() == GetDlgItem(dialog, shell::kTxtLocation);
      keyboard::Type(L"Software\\SuiteTest\\keyboard\\typed");
      Press(VK_RETURN);
    });
    PressAlt('A');
    EXPECT_TRUE(added_from_the_text_box);
    ASSERT_EQ(window_->ExcludeRules().size(), 2u) << "Enter confirmed the dialog";
    EXPECT_EQ(window_->ExcludeRules()[1].text, "Software\\SuiteTest\\keyboard\\typed");
    EXPECT_EQ(GetActiveWindow(), main);
    ASSERT_FALSE(TabTo(link(8)).empty());
    Press(VK_RETURN);
  }

  // "Repair selected" with Space: while it runs its link is disabled and the
  // focus waits on the list; then it comes back.
  ASSERT_FALSE(TabTo(control(shell::kLvInvalidLoc)).empty());
  ASSERT_TRUE(ArrowTo(kRepairedRow));
  ASSERT_FALSE(TabTo(link(6)).empty());
  Press(VK_SPACE);
  EXPECT_FALSE(ValueExists(L"repair me", L"gone")) << "repaired";
  EXPECT_TRUE(ValueExists(L"exclude me", L"gone")) << "excluded, so never listed for repair";
  EXPECT_EQ(GetFocus(), link(6)) << "the focus came back to the link";

  // "Change Language" starts the language changer and ends the program.
  const fs::path changer =
      fs::path(platform::Utf8ToWide(platform::ProgramFolder())) / L"language.exe";
  fs::copy_file(stand_in::Binary(), changer, fs::copy_options::overwrite_existing);
  ASSERT_FALSE(TabTo(link(10)).empty());
  Press(VK_RETURN);
  EXPECT_EQ(stand_in::Starts(changer, 1).size(), 1u) << "the changer started";
  EXPECT_EQ(window_->hwnd(), nullptr) << "the program ended";
}

}  // namespace
