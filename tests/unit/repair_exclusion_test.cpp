/*
 * Tests the exclusion list from its file format up to the editor that changes it.
 * FormatExcludeFile and ParseExcludeFile turn rules into lines of fields split by ";;" and back.
 * CheckExcludeText refuses texts that such a line could not hold, and ReadExcludeRules reports why
 * a file gave no rules. ExclusionEditor loads, adds, edits and removes rules through a scripted
 * window that records its messages, log, dialog inputs and yields. The window also supplies the
 * answers, and the editor saves the file as UTF-8 after a byte order mark. The echo text source
 * returns each message ID as its text, so the expected words are IDs.
 */
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "fakes/scripted_repair_window.h"
#include "platform/memory_file_system.h"
#include "platform/registry.h"
#include "repair/exclude_text_check.h"
#include "repair/exclusion_file.h"
#include "repair/exclusion_list.h"

namespace {

using scan::ExcludeRule;

// The last ExcludeRule field is never written; the parser sets it only when the option equals the
// word it is given.
TEST(ExclusionFile, RoundTripKeepsTextsAsTheyAre) {
  const std::vector<ExcludeRule> rules = {
      {"software\\Vendor, Inc", "Yes", true, true},
      {" leading blank", "No", false},
      {"say \"hi\"", "Ja", true},  // must-begin column of another language
      {"", "", false},
  };
  // Each rule becomes text, option and a True or False flag, joined by ";;" and ended by CR LF; an
  // empty rule still gets both separators.
  const std::string text = repair::FormatExcludeFile(rules);
  EXPECT_EQ(text,
            "software\\Vendor, Inc;;Yes;;True\r\n"
            " leading blank;;No;;False\r\n"
            "say \"hi\";;Ja;;True\r\n"
            ";;;;False\r\n");
  EXPECT_EQ(repair::ParseExcludeFile(text, "Yes"), rules);
  // No rules give an empty text, and an empty text gives no rules.
  EXPECT_EQ(repair::FormatExcludeFile({}), "");
  EXPECT_TRUE(repair::ParseExcludeFile("", "Yes").empty());
}

TEST(ExclusionFile, ReadsEveryLineShape) {
  const struct {
    const char* line;
    ExcludeRule rule;
  } cases[] = {
      {"a;;Yes;;True", {"a", "Yes", true, true}},
      {"a;;Yes;;tRUE", {"a", "Yes", true, true}},
      {"a;;Yes;;FALSE", {"a", "Yes", false, true}},
      {"a;;Yes;;1", {"a", "Yes", true, true}},
      {"a;;Yes;;-1", {"a", "Yes", true, true}},
      {"a;;Yes;;0", {"a", "Yes", false, true}},
      {"a;;Yes;;maybe", {"a", "Yes", false, true}},
      {"a;;Yes", {"a", "Yes", false, true}},
      {"a", {"a", "", false}},
      {"a;;Yes;;True;;more;;fields", {"a", "Yes", true, true}},
      {"a;b;;No;;True", {"a;b", "No", true}},
      {"x;;y;;No;;True", {"x", "y", false}},  // ";;" in a text moves the fields along
      {";;Yes;;True", {"", "Yes", true, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(repair::ParseExcludeLine(c.line, "Yes"), c.rule) << c.line;
}

// A file read and written back reads as the same rules, also where a field
// the reader ends at the line's end ends in ";".
TEST(ExclusionFile, RulesReadFromAFileAreWrittenBackAsRead) {
  // Lines that end in ";" are written back as they stood. Lines with too few fields, such as "a"
  // or ";;", gain the missing separators and a False flag. The second parse shows that both forms
  // read as the same rules.
  const struct {
    const char* file;
    const char* written;
  } cases[] = {
      {"a;;Yes;;True\r\n", "a;;Yes;;True\r\n"},
      {"a;;;b;;True\r\n", "a;;;b;;True\r\n"},
      {"%;\r\n", "%;\r\n"},
      {"a;;b;\r\n", "a;;b;\r\n"},
      {"a;;;\r\n", "a;;;\r\n"},
      {";;\r\n", ";;;;False\r\n"},
      {"a\r\n", "a;;;;False\r\n"},
  };
  for (const auto& c : cases) {
    const std::vector<ExcludeRule> rules = repair::ParseExcludeFile(c.file, "Yes");
    EXPECT_EQ(repair::FormatExcludeFile(rules), c.written) << c.file;
    EXPECT_EQ(repair::ParseExcludeFile(c.written, "Yes"), rules) << c.file;
  }
}

TEST(ExclusionFile, LinesEndAtCrLfOrLf) {
  // Blank lines give no rule, CR LF and a lone LF both end a line, and the last line needs no
  // ending.
  EXPECT_EQ(repair::ParseExcludeFile("a;;Yes;;True\r\n\r\nb;;No;;False\nc\r\n\nd", "Yes"),
            (std::vector<ExcludeRule>{{"a", "Yes", true, true}, {"b", "No", false}, {"c", "", false},
                                      {"d", "", false}}));
}

TEST(ExcludeTextCheck, RefusesWhatTheFileCannotHold) {
  using enum repair::ExcludeTextProblem;
  // A text is blank when empty or only spaces; a single ";" inside it is allowed. A text ending in
  // ";", counted after its blanks are trimmed as the editor trims them, would be written as "a;;;"
  // and read back as "a", because the reader splits at the first ";;".
  const std::pair<const char*, repair::ExcludeTextProblem> cases[] = {
      {"software\\Vendor", kNone}, {"  a;b ", kNone},   {"", kBlank},
      {"    ", kBlank},             {"a\r\nb", kLineBreak}, {"a\nb", kLineBreak},
      {"a\r", kLineBreak},          {"a;;b", kSeparator}, {"a;", kSeparator},
      {"a;  ", kSeparator},
  };
  for (const auto& [text, problem] : cases) {
    EXPECT_EQ(repair::CheckExcludeText(text), problem) << text;
  }
  // Only kNone has no message; each refusal maps to its own message ID.
  EXPECT_EQ(repair::ExcludeTextMessageId(kNone), nullptr);
  EXPECT_STREQ(repair::ExcludeTextMessageId(kBlank), "HIVECARE_EXCLUDE_STRING_4");
  EXPECT_STREQ(repair::ExcludeTextMessageId(kLineBreak), "HIVECARE_EXCLUDE_STRING_7");
  EXPECT_STREQ(repair::ExcludeTextMessageId(kSeparator), "HIVECARE_EXCLUDE_STRING_8");
}

// ChoiceConfirms compares the choice exactly, letter case included, with the two texts looked up
// by their IDs.
TEST(ExcludeTextCheck, ChoiceConfirmsWithEitherAcceptedText) {
  fakes::EchoTextSource texts;
  texts.overrides = {{"HIVECARE_REGCLEANER_STRING_44", "OK"},
                     {"HIVECARE_REGCLEANER_STRING_43", "Accept"}};
  EXPECT_TRUE(repair::ChoiceConfirms(texts, "OK"));
  EXPECT_TRUE(repair::ChoiceConfirms(texts, "Accept"));
  EXPECT_FALSE(repair::ChoiceConfirms(texts, "Cancel"));
  EXPECT_FALSE(repair::ChoiceConfirms(texts, "ok"));
}

constexpr char kFile[] = "C:\\Program Files\\Suite\\Exclude.lst";
// The echo source hands these IDs back as the words for yes and no, so the rules the editor writes
// hold them.
constexpr char kYes[] = "HIVECARE_REGCLEANER_STRING_46";
constexpr char kNo[] = "HIVECARE_REGCLEANER_STRING_47";

// The UTF-8 byte order mark that the editor writes before the rules.
constexpr char kBom[] = "\xEF\xBB\xBF";

// A file system whose files exist but cannot be read.
class UnreadableTexts : public platform::MemoryFileSystem {
 public:
  // Both reads fail while AddFile still makes the file exist, so a file that cannot be read can be
  // told from one that is missing.
  bool ReadFile(const std::string&, std::string*) override { return false; }
  bool ReadTextFile(const std::string&, std::string*) override { return false; }
};

class ExclusionEditorTest : public testing::Test {
 protected:
  // The file's text after its byte order mark, which it must have.
  std::string FileText() {
    std::string bytes;
    EXPECT_TRUE(files.ReadFile(kFile, &bytes));
    EXPECT_TRUE(bytes.starts_with(kBom)) << bytes;
    return bytes.substr(std::string(kBom).size());
  }
  // The answer the window gives to every yes/no question.
  void Question(int answer) { window.answer = answer; }

  platform::MemoryFileSystem files;
  fakes::EchoTextSource texts;
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);
  fakes::ScriptedRepairWindow window;
  // The editor holds references to the members declared above it; kept is loaded from texts, which
  // is declared before it.
  repair::ExclusionEditor editor{files, texts, window.problems, window, window, kept, kFile};
};

TEST_F(ExclusionEditorTest, LoadReplacesTheRulesOnlyWhenTheFileExists) {
  window.rules = {{"kept", kNo, true}};
  // With no file, the load leaves the rows shown untouched.
  editor.LoadExclude();
  EXPECT_EQ(window.rules, (std::vector<ExcludeRule>{{"kept", kNo, true}}));

  files.AddFile(kFile, "a;;Yes;;True\r\n\r\nb;;No;;False\r\n");
  editor.LoadExclude();
  // "Yes" is not the word of this language (the echoed ID): not a must-begin rule.
  EXPECT_EQ(window.rules, (std::vector<ExcludeRule>{{"a", "Yes", true}, {"b", "No", false}}));
  EXPECT_EQ(window.yields, 3);  // one for every line, the empty one too
  EXPECT_EQ(window.log.back(), "ShowExcludeRules");
}

// A file that is there but cannot be read never reads as "no rules".
TEST_F(ExclusionEditorTest, AFileThatCannotBeReadKeepsTheRulesShown) {
  UnreadableTexts unreadable;
  unreadable.AddFile(kFile, "a;;Yes;;True\r\n");
  // A second editor reads through the failing file system but shows its rules in the same window.
  repair::ExclusionEditor reader{unreadable, texts, window.problems, window, window, kept, kFile};
  window.rules = {{"old", kNo, true}};
  reader.LoadExclude();
  EXPECT_EQ(window.rules, (std::vector<ExcludeRule>{{"old", kNo, true}}));
}

// A file reads with or without the mark. A missing file is kNoFile, which is not a failure. Bytes
// after the mark that are not valid UTF-8 give kUndecodable. A folder, a file in an unreadable
// folder, or a failed read give kUnreadable. failed() is true for those last two outcomes only,
// and every failing case yields no rules.
TEST(ReadExcludeRules, TellsWhyAFileGivesNoRules) {
  using Outcome = repair::ExcludeRulesRead::Outcome;
  fakes::EchoTextSource texts;
  platform::MemoryFileSystem files;
  files.AddFile("C:\\rules\\ansi.lst", "a;;x;;True\r\n");
  files.AddFile("C:\\rules\\utf8.lst", "\xEF\xBB\xBF" "a;;x;;True\r\n");
  files.AddFile("C:\\rules\\broken.lst", "\xEF\xBB\xBF" "a\xFF\xFE;;x;;True\r\n");
  files.AddFolder("C:\\rules\\folder.lst");
  files.AddFile("C:\\locked\\Exclude.lst", "a;;x;;True\r\n");
  files.AddUnreadable("C:\\locked");
  UnreadableTexts held;
  held.AddFile("C:\\Exclude.lst", "a;;x;;True\r\n");
  const struct {
    platform::FileSystem& files;
    const char* path;
    Outcome outcome;
    std::size_t rules;
  } cases[] = {
      {files, "C:\\rules\\ansi.lst", Outcome::kRead, 1},
      {files, "C:\\rules\\utf8.lst", Outcome::kRead, 1},
      {files, "C:\\rules\\none.lst", Outcome::kNoFile, 0},
      {files, "C:\\rules\\broken.lst", Outcome::kUndecodable, 0},
      {files, "C:\\rules\\folder.lst", Outcome::kUnreadable, 0},
      {files, "C:\\locked\\Exclude.lst", Outcome::kUnreadable, 0},
      {held, "C:\\Exclude.lst", Outcome::kUnreadable, 0},
  };
  for (const auto& c : cases) {
    const repair::ExcludeRulesRead read = repair::ReadExcludeRules(c.files, texts, c.path);
    EXPECT_EQ(read.outcome, c.outcome) << c.path;
    EXPECT_EQ(read.rules.size(), c.rules) << c.path;
    EXPECT_EQ(read.failed(), c.outcome == Outcome::kUnreadable || c.outcome == Outcome::kUndecodable);
  }
}

// A rule in any script is written in UTF-8 after a byte order mark and
// reads back as it was; through the ANSI code page its letters were lost.
TEST_F(ExclusionEditorTest, RulesInAnyScriptSurviveTheFile) {
  const std::string cjk = "Software\\\u4E2D\u6587\\App";
  const std::string cyrillic = "\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0430";
  // Each answer is the dialog confirmed, the text, and must-begin; must-begin picks the yes
  // option, and button 0 adds an enabled rule.
  window.dialog_answers = {{true, cjk, true}, {true, cyrillic, false}};
  editor.OnExcludeButton(0);
  editor.OnExcludeButton(0);

  // Only the first rule carries the yes word, so only its last field is set after the load.
  const std::vector<ExcludeRule> expected = {{cjk, kYes, true, true}, {cyrillic, kNo, true}};
  EXPECT_EQ(FileText(), cjk + ";;" + kYes + ";;True\r\n" + cyrillic + ";;" + kNo + ";;True\r\n");
  window.rules.clear();
  editor.LoadExclude();
  EXPECT_EQ(window.rules, expected);

  // What the ANSI code page makes of the same rules.
  ASSERT_TRUE(files.ReplaceTextFile(kFile, repair::FormatExcludeFile(expected)));
  editor.LoadExclude();
  EXPECT_EQ(window.rules[0].text, "Software\\??\\App");
  EXPECT_EQ(window.rules[1].text, "?????????");
}

// A file without the mark is an older version's, in the ANSI code page: it
// is read as such, and the next save writes it in UTF-8 with its letters.
TEST_F(ExclusionEditorTest, AnOlderAnsiFileIsStillRead) {
  // Bytes above 127 in an unmarked file go through the ANSI code page into the UTF-8 letters of
  // the expected rules.
  files.AddFile(kFile, "software\\Caf\xE9\\Men\xFC;;No;;True\r\n\x80uro;;No;;False\r\n");
  editor.LoadExclude();
  const std::vector<ExcludeRule> expected = {{"software\\Caf\u00E9\\Men\u00FC", "No", true},
                                             {"\u20ACuro", "No", false}};
  EXPECT_EQ(window.rules, expected);

  // A check box change saves the file, which writes the mark and UTF-8.
  editor.OnRuleChecked();
  EXPECT_EQ(FileText(), repair::FormatExcludeFile(expected));
  window.rules.clear();
  editor.LoadExclude();
  EXPECT_EQ(window.rules, expected);
}

// The mark is not part of the first rule; CR LF and LF end lines as before.
TEST_F(ExclusionEditorTest, AFileWithTheMarkReadsAsUtf8) {
  const struct {
    std::string bytes;
    std::vector<ExcludeRule> rules;
  } cases[] = {
      {std::string(kBom) + "a;;Yes;;True\r\n\u03C3\u03BF\u03C6\u03AF\u03B1;;No;;False\r\n",
       {{"a", "Yes", true}, {"\u03C3\u03BF\u03C6\u03AF\u03B1", "No", false}}},
      {std::string(kBom) + "\r\nb;;No;;True\nc", {{"b", "No", true}, {"c", "", false}}},
      {std::string(kBom) + "Caf\u00E9", {{"Caf\u00E9", "", false}}},
      {kBom, {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    files.AddFile(kFile, c.bytes);
    window.rules = {{"old", kNo, true}};
    editor.LoadExclude();
    EXPECT_EQ(window.rules, c.rules) << c.bytes;
  }
}

TEST_F(ExclusionEditorTest, AddStoresTheTrimmedTextAndShowsTheNewRow) {
  files.AddFile(kFile, "first;;No;;False\r\n");
  editor.LoadExclude();
  // The first add is confirmed with padded text; the second dialog is cancelled and must store
  // nothing.
  window.dialog_answers = {{true, "  software\\Vendor  ", true}, {false, "cancelled", false}};
  editor.OnExcludeButton(0);
  editor.OnExcludeButton(0);

  EXPECT_EQ(window.dialog_inputs.size(), 2u);
  // An add dialog opens empty with must-begin off.
  EXPECT_EQ(window.dialog_inputs[0].text, "");
  EXPECT_FALSE(window.dialog_inputs[0].must_begin);
  EXPECT_EQ(FileText(), std::string("first;;No;;False\r\nsoftware\\Vendor;;") + kYes +
                            ";;True\r\n");
  EXPECT_EQ(window.rules.size(), 2u);
  // The new rule is appended and scrolled into view at index 1.
  EXPECT_EQ(window.log.back(), "ScrollExcludeRuleIntoView 1");
}

TEST_F(ExclusionEditorTest, FirstAddCreatesTheFile) {
  window.dialog_answers = {{true, "x", false}};
  editor.OnExcludeButton(0);
  // The first save creates the file, mark included, and a new rule is enabled.
  EXPECT_EQ(FileText(), std::string("x;;") + kNo + ";;True\r\n");
}

// Button 1 edits the selected rule. The dialog opens with the rule's text, and must-begin is set
// only when its option is this language's yes word. After a yes to the question, the rule is
// stored with the trimmed text and the option in the current language, keeping its flag.
TEST_F(ExclusionEditorTest, EditReadsTheOptionInTheCurrentLanguage) {
  files.AddFile(kFile, std::string("a;;") + kYes + ";;False\r\nb;;Ja;;True\r\n");
  editor.LoadExclude();
  window.selected_rule = 1;
  window.dialog_answers = {{true, " c ", true}};
  editor.OnExcludeButton(1);

  ASSERT_EQ(window.dialog_inputs.size(), 1u);
  EXPECT_EQ(window.dialog_inputs[0].text, "b");
  EXPECT_FALSE(window.dialog_inputs[0].must_begin);  // "Ja" is not this language's text
  EXPECT_EQ(window.messages.back(),
            (fakes::ShownMessage{"HIVECARE_REGCLEANER_STRING_23",
                                 "HIVECARE_REGCLEANER_STRING_166", platform::kMbYesNo}));
  EXPECT_EQ(FileText(), std::string("a;;") + kYes + ";;False\r\nc;;" + kYes + ";;True\r\n");
  EXPECT_EQ(window.log.back(), "ScrollExcludeRuleIntoView 1");

  // The "a" rule carries the yes word, so its dialog opens with must-begin set.
  window.selected_rule = 0;
  window.dialog_answers = {{true, "changed", false}};
  editor.OnExcludeButton(1);
  EXPECT_TRUE(window.dialog_inputs.back().must_begin);
  EXPECT_EQ(window.dialog_inputs.back().text, "a");
  EXPECT_EQ(window.rules[0], (ExcludeRule{"changed", kNo, false}));  // check box as it was
}

TEST_F(ExclusionEditorTest, EditAndRemoveNeedASelectionAndAYes) {
  const std::string text = std::string("a;;") + kNo + ";;True\r\n";
  files.AddFile(kFile, kBom + text);
  editor.LoadExclude();

  // Without a selection, neither edit nor remove opens a dialog or asks anything.
  editor.OnExcludeButton(1);
  editor.OnExcludeButton(2);
  EXPECT_TRUE(window.dialog_inputs.empty());
  EXPECT_TRUE(window.messages.empty());

  window.selected_rule = 0;
  // A No to each question leaves the file and rows as they were; the remove question comes last.
  Question(platform::kIdNo);
  window.dialog_answers = {{true, "b", false}};
  editor.OnExcludeButton(1);
  editor.OnExcludeButton(2);
  EXPECT_EQ(window.messages.size(), 2u);
  EXPECT_EQ(window.messages.back().text, "HIVECARE_REGCLEANER_STRING_24");
  EXPECT_EQ(FileText(), text);
  EXPECT_EQ(window.rules.size(), 1u);

  window.dialog_answers = {{false, "b", false}};
  editor.OnExcludeButton(1);
  EXPECT_EQ(window.messages.size(), 2u);  // a cancelled dialog asks nothing
}

TEST_F(ExclusionEditorTest, RemovingTheLastRuleEmptiesTheFile) {
  files.AddFile(kFile, "a;;No;;True\r\n");
  editor.LoadExclude();
  window.selected_rule = 0;
  // The default answer confirms the removal, and the file stays, holding only the mark.
  editor.OnExcludeButton(2);
  EXPECT_EQ(FileText(), "");
  EXPECT_TRUE(window.rules.empty());
}

TEST_F(ExclusionEditorTest, CheckBoxChangesAreStoredAtOnce) {
  files.AddFile(kFile, "a;;No;;True\r\n");
  editor.LoadExclude();
  // OnRuleChecked takes the check states from the rows shown and saves them at once.
  window.rules[0].enabled = false;
  editor.OnRuleChecked();
  EXPECT_EQ(FileText(), "a;;No;;False\r\n");
}

TEST_F(ExclusionEditorTest, AFailedSaveKeepsTheFileAndSaysSo) {
  const std::string text = "a;;No;;True\r\n";
  files.AddFile(kFile, kBom + text);
  editor.LoadExclude();
  // The save of the added rule "b" fails; the warning is shown and the rows return to what the
  // file still holds.
  files.FailWrites(true);
  window.dialog_answers = {{true, "b", false}};
  editor.OnExcludeButton(0);

  EXPECT_EQ(FileText(), text);
  EXPECT_EQ(window.messages,
            (std::vector<fakes::ShownMessage>{{"HIVECARE_REGCLEANER_STRING_310",
                                               "HIVECARE_REGCLEANER_STRING_311",
                                               platform::kMbOk | platform::kMbIconExclamation}}));
  EXPECT_EQ(window.rules, (std::vector<ExcludeRule>{{"a", "No", true}}));  // as the file holds
}

// After a yes, the selected row's key path without its root becomes an enabled must-begin rule.
// That row leaves the problem list and the other row stays.
TEST_F(ExclusionEditorTest, AProblemBecomesARuleBelowItsRoot) {
  window.SetRows({{{platform::kCurrentUser, "software\\Vendor", "Tool", "", 1}, true},
                  {{platform::kUsers, "x", "", "", 1}, false}});
  window.selected_problem = 0;
  editor.OnAddToExcludeList();

  EXPECT_EQ(window.messages.front(),
            (fakes::ShownMessage{"HIVECARE_REGCLEANER_STRING_26", "HIVECARE_REGCLEANER_STRING_27",
                                 platform::kMbYesNo | platform::kMbIconQuestion}));
  EXPECT_EQ(window.rules, (std::vector<ExcludeRule>{{"software\\Vendor", kYes, true, true}}));
  EXPECT_EQ(FileText(), std::string("software\\Vendor;;") + kYes + ";;True\r\n");
  ASSERT_EQ(window.problems.size(), 1u);
  EXPECT_EQ(window.problems[0].root(), platform::kUsers);
  EXPECT_EQ(window.problems[0].key_path(), "x");
}

// A No, and then a missing selection, lead to two messages in all; no rule is made, no row goes
// and no file is written.
TEST_F(ExclusionEditorTest, AddToExcludeListNeedsAYesAndASelection) {
  window.SetRows({{{platform::kUsers, "x", "", "", 1}, false}});
  Question(platform::kIdNo);
  window.selected_problem = 0;
  editor.OnAddToExcludeList();
  Question(platform::kIdYes);
  window.selected_problem.reset();
  editor.OnAddToExcludeList();

  EXPECT_EQ(window.messages.size(), 2u);
  EXPECT_TRUE(window.rules.empty());
  EXPECT_EQ(window.problems.size(), 1u);
  EXPECT_FALSE(files.FileExists(kFile));
}

// A row at the top of a hive has no path below its root: its rule would be
// empty and cover every location, so it is refused as a blank text is.
TEST_F(ExclusionEditorTest, ARowAtTheTopOfAHiveBecomesNoRule) {
  window.SetRows({{{platform::kUsers, "", "Tool", "C:\\gone.exe", 1}, true}});
  window.selected_problem = 0;
  editor.OnAddToExcludeList();

  // The question comes first; the refusal is the second message.
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[1],
            (fakes::ShownMessage{"HIVECARE_EXCLUDE_STRING_4", "HIVECARE_EXCLUDE_STRING_5",
                                 platform::kMbOk | platform::kMbIconInformation}));
  EXPECT_TRUE(window.rules.empty());
  EXPECT_EQ(window.problems.size(), 1u);
  EXPECT_FALSE(files.FileExists(kFile));
}

// Handlers the user's clicks run inside the yields of a load find the rules
// the list still shows; the file keeps every rule.
TEST_F(ExclusionEditorTest, HandlersInsideALoadFindTheShownRules) {
  const std::string whole = std::string("a;;") + kNo + ";;True\r\nb;;" + kNo + ";;True\r\nc;;" +
                            kNo + ";;True\r\n";
  const std::vector<ExcludeRule> shown = {{"a", kNo, true}, {"b", kNo, true}, {"c", kNo, true}};
  struct Case {
    const char* name;
    std::function<void()> click;
    std::vector<ExcludeRule> rules;
  };
  // The selection and dialog answers are set inside each click, because the window is reset before
  // every load.
  const Case cases[] = {
      {"check box", [&] { editor.OnRuleChecked(); }, shown},
      {"edit the last rule",
       [&] {
         window.selected_rule = 2;
         window.dialog_answers = {{true, "c2", false}};
         editor.OnExcludeButton(1);
       },
       {{"a", kNo, true}, {"b", kNo, true}, {"c2", kNo, true}}},
      {"remove the last rule",
       [&] {
         window.selected_rule = 2;
         editor.OnExcludeButton(2);
       },
       {{"a", kNo, true}, {"b", kNo, true}}},
      {"a row the list shows no more", [&] {
         // Index 7 is past the three rows shown, so neither edit nor remove may change anything.
         window.selected_rule = 7;
         editor.OnExcludeButton(1);
         editor.OnExcludeButton(2);
       },
       shown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.AddFile(kFile, whole);
    // Each case starts from a fresh window and a full file, so the earlier cases leave nothing
    // behind.
    window = {};
    editor.LoadExclude();
    ASSERT_EQ(window.rules, shown);
    // After the reset the click runs during the first yield of the second load, while the list
    // still shows the three rules from the first load.
    window.yields = 0;
    window.on_yield = [&] {
      if (window.yields == 1) c.click();
    };
    editor.LoadExclude();
    // The callback is cleared so that the checking loads below run no click.
    window.on_yield = nullptr;

    EXPECT_EQ(window.rules, c.rules);
    editor.LoadExclude();
    EXPECT_EQ(window.rules, c.rules) << "the file holds what the list shows";
  }
}

}  // namespace
