// The exclusion dialog and the exclusions page under Wine: the real dialog,
// modal over the real main window, driven from a timer its message loop
// dispatches; its messages answered through the seam; the rules in the real
// "Exclude.lst" beside the test (put aside and back by the fixture).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "repair/exclude_text_check.h"
#include "shell/controls.h"
#include "shell/exclude_dialog.h"
#include "tidemark_test_window.h"

namespace {

using tidemark_test::Row;
using tidemark_test::Rows;
using tidemark_test::WindowText;

using tidemark_test::WhenDialogShows;

// Replaces whatever the location edit holds, so each case starts from only the given text.
void Type(HWND dialog, const std::string& text) {
  shell::SetText(GetDlgItem(dialog, shell::kTxtLocation), text);
}
// BM_CLICK is sent, not posted, so the button's handler runs before Press returns, including any
// message box it shows through the seam.
void Press(HWND dialog, int button) {
  SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

// The UTF-8 byte order mark the rules file starts with. A file left with no rules holds just these
// three bytes.
constexpr char kBom[] = "\xEF\xBB\xBF";

// The file's bytes, byte order mark and all.
std::string ReadFileText(const std::string& path) {
  // A missing file yields a marker unlike any real content, so the comparison fails and shows that
  // the file was not there.
  std::string bytes;
  HANDLE file = CreateFileW(platform::Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(no file)";
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

class TidemarkExclusionsTest : public tidemark_test::MainWindowTest {
 protected:
  // The script is registered before the dialog is shown, because ShowExcludeDialog runs the modal
  // loop and returns only after the script has closed the dialog. The result is what the dialog
  // reports on leaving.
  repair::ExcludeDialogResult RunDialog(const repair::ExcludeDialogResult& initial,
                                        std::function<void(HWND)> script) {
    WhenDialogShows(std::move(script));
    return window_->ShowExcludeDialog(initial);
  }
  // Gives each list row as its two columns plus its check state spelled as a word, so a failed
  // comparison prints readably.
  std::vector<std::vector<std::string>> RuleRows() {
    HWND list = control(shell::kLvExclude);
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < ListView_GetItemCount(list); ++r) {
      rows.push_back({shell::ItemText(list, r, 0), shell::ItemText(list, r, 1),
                      ListView_GetCheckState(list, r) ? "checked" : "cleared"});
    }
    return rows;
  }
};

TEST_F(TidemarkExclusionsTest, TheDialogIsAModalFixedDialogWithItsOwnTexts) {
  // The initial text and the true flag must appear in the edit and the must-begin check box.
  RunDialog({false, "software\\Vendor", true}, [&](HWND dialog) {
    EXPECT_EQ(WindowText(dialog), Text("HIVECARE_EXCLUDE_1"));
    EXPECT_EQ(WindowText(GetDlgItem(dialog, shell::kChkMustBegin)), Text("HIVECARE_EXCLUDE_2"));
    EXPECT_EQ(WindowText(GetDlgItem(dialog, shell::kCancelButton)), Text("HIVECARE_EXCLUDE_3"));
    EXPECT_EQ(WindowText(GetDlgItem(dialog, shell::kOKButton)), Text("HIVECARE_EXCLUDE_4"));
    EXPECT_EQ(WindowText(GetDlgItem(dialog, shell::kExcludeLabel1)), Text("HIVECARE_EXCLUDE_5"));
    EXPECT_EQ(WindowText(GetDlgItem(dialog, shell::kTxtLocation)), "software\\Vendor");
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, shell::kChkMustBegin), BM_GETCHECK, 0, 0),
              BST_CHECKED);

    const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    const LONG_PTR edit_style = GetWindowLongPtrW(GetDlgItem(dialog, shell::kTxtLocation), GWL_STYLE);
    // There is no resizing frame, no minimize or maximize box, and no taskbar button of its own.
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_FALSE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_TRUE((edit_style & (ES_MULTILINE | WS_VSCROLL | WS_HSCROLL)) ==
                (ES_MULTILINE | WS_VSCROLL | WS_HSCROLL));
    // Without ES_WANTRETURN, Enter in the multiline edit goes to the default button instead of
    // adding a line.
    EXPECT_FALSE(edit_style & ES_WANTRETURN) << "Enter presses OK";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), window_->hwnd());
    EXPECT_FALSE(IsWindowEnabled(window_->hwnd())) << "modal";

    RECT r{};
    GetWindowRect(dialog, &r);
    // The dialog is centred on the screen with integer halves. For example, a 1024-wide screen and
    // a 400-wide dialog give left = (1024 − 400) / 2 = 312.
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
    Press(dialog, shell::kCancelButton);
  });
  EXPECT_TRUE(IsWindowEnabled(window_->hwnd()));
  // After closing, no window of the dialog's class remains, so it was destroyed rather than
  // hidden.
  EXPECT_EQ(FindWindowW(shell::kExcludeDialogClass, nullptr), nullptr) << "a new dialog each time";
}

TEST_F(TidemarkExclusionsTest, OkRefusesTextsTheFileCannotHoldAndStaysOpen) {
  // Empty and blank texts, a line break, and the ";;" the file uses between fields are the texts
  // refused.
  const std::pair<std::string, const char*> refused[] = {
      {"", "HIVECARE_EXCLUDE_STRING_4"},
      {"   ", "HIVECARE_EXCLUDE_STRING_4"},
      {"software\r\nVendor", "HIVECARE_EXCLUDE_STRING_7"},
      {"software;;Vendor", "HIVECARE_EXCLUDE_STRING_8"},
  };
  const repair::ExcludeDialogResult result = RunDialog({}, [&](HWND dialog) {
    for (const auto& [text, message] : refused) {
      SCOPED_TRACE(text);
      // Cleared per case so that exactly one box is expected for each press.
      boxes_.shown.clear();
      Type(dialog, text);
      Press(dialog, shell::kOKButton);
      ASSERT_EQ(boxes_.shown.size(), 1u);
      EXPECT_EQ(boxes_.shown[0].text, Text(message));
      EXPECT_FALSE(boxes_.shown[0].text.empty()) << message << " in the language file";
      EXPECT_EQ(boxes_.shown[0].title, Text("HIVECARE_EXCLUDE_STRING_5"));
      EXPECT_EQ(boxes_.shown[0].style, unsigned{platform::kMbOk | platform::kMbIconInformation});
      EXPECT_TRUE(IsWindowVisible(dialog)) << "stays open";
      // After the box, focus returns to the edit so the text can be corrected.
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, shell::kTxtLocation));
    }
    boxes_.shown.clear();
    // A valid text with surrounding spaces. The box starts unchecked with the default initial, so
    // one press makes must_begin true.
    Type(dialog, " software\\Vendor ");
    Press(dialog, shell::kChkMustBegin);
    Press(dialog, shell::kOKButton);
  });
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_TRUE(result.confirmed);
  EXPECT_EQ(result.text, " software\\Vendor ") << "as typed; the caller trims";
  EXPECT_TRUE(result.must_begin);
}

TEST_F(TidemarkExclusionsTest, EachWayOutButOkIsNoConfirmation) {
  struct Case {
    const char* name;
    std::function<void(HWND)> leave;
    bool confirmed;
  };
  const Case cases[] = {
      {"Cancel", [](HWND d) { Press(d, shell::kCancelButton); }, false},
      {"close box", [](HWND d) { SendMessageW(d, WM_CLOSE, 0, 0); }, false},
      {"Escape", [](HWND d) {
         // Posted rather than sent, so the key arrives through the modal loop as a real key press
         // would. Escape leaves unconfirmed and Enter confirms.
         PostMessageW(GetDlgItem(d, shell::kTxtLocation), WM_KEYDOWN, VK_ESCAPE, 0);
       }, false},
      {"Enter", [](HWND d) {
         PostMessageW(GetDlgItem(d, shell::kTxtLocation), WM_KEYDOWN, VK_RETURN, 0);
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const repair::ExcludeDialogResult result = RunDialog({}, [&](HWND dialog) {
      Type(dialog, "software\\Vendor");
      c.leave(dialog);
    });
    EXPECT_EQ(result.confirmed, c.confirmed);
    // The typed text is valid, so no way out raises a box.
    EXPECT_TRUE(boxes_.shown.empty());
  }
}

TEST_F(TidemarkExclusionsTest, ThePageAddsChecksEditsAndRemovesRulesInTheFile) {
  // The fourth link opens the exclusions page.
  tidemark_test::ClickLink(link(3));
  ASSERT_TRUE(IsWindowVisible(control(shell::kPicTab2)));
  // The second-column text for a rule whose must-begin box is clear.
  const std::string no = Text("HIVECARE_REGCLEANER_STRING_47");

  WhenDialogShows([](HWND dialog) {
    // Leading spaces are trimmed, while the comma and quotes are kept as typed.
    Type(dialog, "  software\\Vendor, \"x\"");
    Press(dialog, shell::kOKButton);
  });
  SendMessageW(control(shell::kCmdExclude0), BM_CLICK, 0, 0);
  EXPECT_EQ(RuleRows(), (std::vector<std::vector<std::string>>{
                            {"software\\Vendor, \"x\"", no, "checked"}}));
  // Each rule is one line: text, second-column text, and check state joined by ";;", ending in
  // CRLF after the mark.
  EXPECT_EQ(ReadFileText(ExcludeFile()), kBom + ("software\\Vendor, \"x\";;" + no + ";;True\r\n"));

  // Clearing the check rewrites the file at once, with no separate save.
  ListView_SetCheckState(control(shell::kLvExclude), 0, FALSE);
  EXPECT_EQ(ReadFileText(ExcludeFile()), kBom + ("software\\Vendor, \"x\";;" + no + ";;False\r\n"));
  // The page is rebuilt from the file, so the cleared state must come back from disk.
  Reopen();
  EXPECT_EQ(RuleRows(), (std::vector<std::vector<std::string>>{
                            {"software\\Vendor, \"x\"", no, "cleared"}}));
  EXPECT_EQ(window_->ExcludeRules().size(), 1u) << "the scan sees what the page shows";

  // Edit: the dialog comes filled with the rule; its check box stays as it was.
  const std::string yes = Text("HIVECARE_REGCLEANER_STRING_46");
  // The edit button acts on the selected row.
  ListView_SetItemState(control(shell::kLvExclude), 0, LVIS_SELECTED, LVIS_SELECTED);
  WhenDialogShows([](HWND dialog) {
    EXPECT_EQ(WindowText(GetDlgItem(dialog, shell::kTxtLocation)), "software\\Vendor, \"x\"");
    EXPECT_EQ(SendMessageW(GetDlgItem(dialog, shell::kChkMustBegin), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
    Type(dialog, "software\\Other ");
    Press(dialog, shell::kChkMustBegin);
    Press(dialog, shell::kOKButton);
  });
  boxes_.shown.clear();
  // Confirming the edit shows one information box.
  SendMessageW(control(shell::kCmdExclude1), BM_CLICK, 0, 0);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, Text("HIVECARE_REGCLEANER_STRING_23"));
  // The trailing space is trimmed and the second column switches to the must-begin text. The row's
  // check stays cleared.
  EXPECT_EQ(RuleRows(), (std::vector<std::vector<std::string>>{{"software\\Other", yes, "cleared"}}));
  EXPECT_EQ(ReadFileText(ExcludeFile()), kBom + ("software\\Other;;" + yes + ";;False\r\n"));

  ListView_SetItemState(control(shell::kLvExclude), 0, LVIS_SELECTED, LVIS_SELECTED);
  // Removing the selected rule leaves a file holding only the mark.
  SendMessageW(control(shell::kCmdExclude2), BM_CLICK, 0, 0);
  EXPECT_TRUE(RuleRows().empty());
  EXPECT_EQ(ReadFileText(ExcludeFile()), kBom);
}

// A rule in letters the ANSI code page lacks is written in UTF-8 after a
// byte order mark and comes back whole at the next start; a file an older
// version wrote, in the ANSI code page, is still read.
TEST_F(TidemarkExclusionsTest, RulesInAnyScriptSurviveTheFile) {
  // Letters from scripts outside the ANSI code page, which only UTF-8 can store here.
  const std::string rule = "Software\\\u4E2D\u6587\\App \u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0430";
  tidemark_test::ClickLink(link(3));
  WhenDialogShows([&](HWND dialog) {
    Type(dialog, rule);
    Press(dialog, shell::kChkMustBegin);
    Press(dialog, shell::kOKButton);
  });
  SendMessageW(control(shell::kCmdExclude0), BM_CLICK, 0, 0);
  const std::string yes = Text("HIVECARE_REGCLEANER_STRING_46");
  EXPECT_EQ(ReadFileText(ExcludeFile()), kBom + (rule + ";;" + yes + ";;True\r\n"));

  Reopen();
  EXPECT_EQ(RuleRows(), (std::vector<std::vector<std::string>>{{rule, yes, "checked"}}));
  EXPECT_EQ(window_->ExcludeRules(), (std::vector<scan::ExcludeRule>{{rule, yes, true, true}}));

  // An older file: written through the ANSI code page, no mark.
  ASSERT_TRUE(files_.ReplaceTextFile(ExcludeFile(), "software\\Caf\u00E9;;" + yes + ";;False\r\n"));
  // Byte count: "software\" is 9 bytes, "Caf" 3, é one byte in code page 1252, then ';', giving
  // 14. In UTF-8, é would take two bytes.
  ASSERT_EQ(ReadFileText(ExcludeFile()).substr(0, 14), "software\\Caf\xE9;") << "code page 1252";
  Reopen();
  EXPECT_EQ(RuleRows(),
            (std::vector<std::vector<std::string>>{{"software\\Caf\u00E9", yes, "cleared"}}));
}

TEST_F(TidemarkExclusionsTest, AddToExcludeListTurnsTheProblemIntoARule) {
  constexpr wchar_t kTestKey[] = L"Software\\SuiteTest\\exclude";
  // Earlier runs' leftovers are removed so the scan finds only this seeded value.
  RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
  tidemark_test::SeedValues(kTestKey, {{L"", L"gone", REG_SZ, L"C:\\missing\\exclude\\x.exe"}});
  // Scans only the HKEY_CURRENT_USER area.
  CheckOnly(0);
  PressScan();
  const std::vector<Row> rows = Rows(control(shell::kLvInvalidLoc));
  int ours = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The location shows "software" in lower case, as the scan names the area's first key.
    if (rows[i][0] == "HKEY_CURRENT_USER\\software\\SuiteTest\\exclude") ours = static_cast<int>(i);
  }
  ASSERT_GE(ours, 0);
  // Adding to the list acts on the selected, focused problem row.
  ListView_SetItemState(control(shell::kLvInvalidLoc), ours, LVIS_SELECTED | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED);
  boxes_.shown.clear();

  tidemark_test::ClickLink(link(4));

  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, Text("HIVECARE_REGCLEANER_STRING_26"));
  // The rule is the location without the hive prefix, with must-begin checked.
  EXPECT_EQ(RuleRows(), (std::vector<std::vector<std::string>>{
                            {"software\\SuiteTest\\exclude",
                             Text("HIVECARE_REGCLEANER_STRING_46"), "checked"}}));
  // The excluded problem's row leaves the results at once.
  EXPECT_EQ(ListView_GetItemCount(control(shell::kLvInvalidLoc)),
            static_cast<int>(rows.size()) - 1);
  // The next scan leaves the location alone.
  PressScan();
  // Re-scanning shows the rule is applied: no row for the location appears.
  for (const Row& row : Rows(control(shell::kLvInvalidLoc))) {
    EXPECT_NE(row[0], "HKEY_CURRENT_USER\\software\\SuiteTest\\exclude");
  }
  suite_test::RemoveTestKey(kTestKey);
}

}  // namespace
