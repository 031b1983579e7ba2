#include "scan/exclusion_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scan::ExcludeRule;

ExcludeRule Anywhere(std::string text) { return {std::move(text), "No", true, false}; }
ExcludeRule MustBegin(std::string text) { return {std::move(text), "Yes", true, true}; }

// A rule finds its text in a location as the registry finds a name: without
// letter case, in any script, by the system's upper-case table.
TEST(ExclusionMatch, IgnoresLetterCaseAsTheRegistryDoes) {
  const struct {
    ExcludeRule rule;
    const char* location;
    bool covered;
  } cases[] = {
      {MustBegin("Software\\Vendor\\App"), "software\\Vendor\\App\\Settings", true},
      {MustBegin("software\\vendor\\app"), "SOFTWARE\\VENDOR\\APP", true},
      {MustBegin("SOFTWARE\\VENDOR\\APP"), "Software\\Vendor\\App::Tool :: C:\\x.exe", true},
      {MustBegin("Vendor\\App"), "software\\Vendor\\App", false},  // must begin there
      {Anywhere("vendor\\APP"), "software\\Vendor\\App", true},
      {Anywhere("app::TOOL :: c:\\X.EXE"), "software\\Vendor\\App::Tool :: C:\\x.exe", true},
      {Anywhere("Vendor\\Other"), "software\\Vendor\\App", false},
      {MustBegin("Software\\ПРОГРАММА"), "software\\программа\\Данные", true},
      {Anywhere("программа"), "SOFTWARE\\ПРОГРАММА", true},
      {Anywhere("Ёлка"), "software\\ЁЛКА", true},
      {Anywhere("ΣΟΦΊΑ"), "software\\σοφία", true},
      {Anywhere("σοφοσ"), "software\\ΣΟΦΟΣ", true},
      // Final sigma has no capital in the table: it matches only itself.
      {Anywhere("σοφος"), "software\\ΣΟΦΟΣ", false},
      {Anywhere("σοφος"), "software\\ΣΟΦΟς", true},
      {Anywhere("\uFF53\uFF4F\uFF46\uFF54"), "\uFF33\uFF2F\uFF26\uFF34\\x", true},  // full width
      {Anywhere("soft"), "\uFF33\uFF2F\uFF26\uFF34\\x", false},  // not folded to ASCII
      {Anywhere("Straße"), "software\\STRAßE", true},
      {Anywhere("STRASSE"), "software\\Straße", false},  // sharp s stays one letter
      {Anywhere("\u1E9E"), "software\\\u00DF", false},   // capital sharp s is not its upper case
      {Anywhere("Ii"), "software\\\u0131\u0130", false},  // dotless and dotted i are other letters
      {MustBegin("Software\\中文\\App"), "SOFTWARE\\中文\\APP\\x", true},
      {MustBegin("Software\\中文\\App"), "software\\中\\App", false},
      {Anywhere("\U00010428"), "\U00010400", false},  // beyond the BMP, as Windows compares units
      {Anywhere(""), "anything", true},
  };
  for (const auto& c : cases) {
    scan::ExclusionMatch match;
    EXPECT_EQ(match.Covers({c.rule}, c.location), c.covered)
        << c.rule.text << " (" << c.rule.must_begin << ") in " << c.location;
  }
}

// The option decides, not the column's word: the file's reader turned the
// word into the option (a word of another language reads as "anywhere").
TEST(ExclusionMatch, HonoursTheCheckBoxAndTheOption) {
  const std::string location = "software\\Vendor\\App";
  const struct {
    ExcludeRule rule;
    bool covered;
  } cases[] = {
      {{"SOFTWARE\\VENDOR", "Yes", false, true}, false},  // check box cleared
      {{"VENDOR", "Yes", true, true}, false},
      {{"VENDOR", "Ja", true, false}, true},  // another language's column: anywhere
      {{"VENDOR", "Ja", true, true}, false},  // the option, whatever the word
      {{"VENDOR", "", true, false}, true},    // a line without the column: anywhere
  };
  for (const auto& c : cases) {
    scan::ExclusionMatch match;
    EXPECT_EQ(match.Covers({c.rule}, location), c.covered)
        << c.rule.text << " / " << c.rule.must_begin << " / " << c.rule.enabled;
  }
}

// The rules are kept upper-cased between calls; a rule changed in place
// (edited, its box cleared, its option changed), is seen at once.
TEST(ExclusionMatch, FollowsRulesThatChangeBetweenCalls) {
  scan::ExclusionMatch match;
  std::vector<ExcludeRule> rules = {Anywhere("other"), MustBegin("software\\vendor")};
  const std::string location = "SOFTWARE\\Vendor\\App";
  EXPECT_TRUE(match.Covers(rules, location));
  EXPECT_TRUE(match.Covers(rules, location));
  rules[1].text = "software\\vendors";
  EXPECT_FALSE(match.Covers(rules, location));
  rules[0].text = "APP";
  EXPECT_TRUE(match.Covers(rules, location));
  rules[0].enabled = false;
  EXPECT_FALSE(match.Covers(rules, location));
  rules[1] = MustBegin("vendor");
  EXPECT_FALSE(match.Covers(rules, location));
  rules[1].must_begin = false;
  EXPECT_TRUE(match.Covers(rules, location));  // the option now reads as anywhere
  EXPECT_FALSE(match.Covers({}, location));
}

}  // namespace
