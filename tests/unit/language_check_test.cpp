// The translator's checker's rules: what it reports of a language held
// against English, and what it lets pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language_check.h"

namespace {

using language_check::CheckLanguage;
using language_check::Fault;
using phrasebook::TextTable;

// Keeps only the fault of each finding, in the order CheckLanguage returns them, so a case pins
// the kinds of fault and their order but not the IDs the findings name.
std::vector<Fault> FaultsOf(const TextTable& english, const TextTable& texts) {
  std::vector<Fault> faults;
  for (const auto& finding : CheckLanguage(english, texts)) faults.push_back(finding.fault);
  return faults;
}

// Concatenates piece `times` times; zero times gives an empty text. The length cases count UTF-16
// units, not bytes: the four-byte character after 254 letters adds two units and makes 256.
std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Each case puts its English and translated text under one shared ID, so only the rules that hold
// a text against its own English text can fire; an empty expected list means the pair passes.
TEST(LanguageCheck, ComparesEachTextWithItsEnglishOne) {
  const struct {
    const char* what;
    std::string english, text;
    std::vector<Fault> faults;
  } cases[] = {
      {"a plain translation", "Hello", "Hallo", {}},
      {"placeholders in another order", "%1 of %2", "%2 von %1", {}},
      {"a placeholder lost", "%1 of %2", "%1 erledigt", {Fault::kPlaceholders}},
      {"a placeholder added", "Done", "%1 fertig", {Fault::kPlaceholders}},
      {"another number", "%1 left", "%2 übrig", {Fault::kPlaceholders}},
      {"the same line breaks", "one\ntwo", "eins\nzwei", {}},
      {"a line break lost", "one\n\ntwo", "eins\nzwei", {Fault::kLineBreaks}},
      {"a line break added", "one line", "eine\nZeile", {Fault::kLineBreaks}},
      {"an access key kept", "&Edit", "B&earbeiten", {}},
      {"an access key lost", "&Edit", "Bearbeiten", {Fault::kAccessKey}},
      {"an access key added", "Edit", "&Bearbeiten", {Fault::kAccessKey}},
      {"an ampersand is no key", "Fixes && tools", "Korrekturen && Werkzeuge", {}},
      {"255 units of Cyrillic (510 bytes)", "Text", Repeated("\xD0\x96", 255), {}},
      {"256 units", "Text", Repeated("\xD0\x96", 256), {Fault::kTooLong}},
      {"a pair counts two units", "Text", Repeated("a", 254) + "\xF0\x9F\x98\x80", {Fault::kTooLong}},
      {"an empty text for a text", "Text", "", {Fault::kMissing}},
      {"empty as in English", "", "", {}},
  };
  // `what` labels a failing case, since every case uses the same ID.
  for (const auto& c : cases) {
    EXPECT_EQ(FaultsOf({{"ID", c.english}}, {{"ID", c.text}}), c.faults) << c.what;
  }
}

// The translation lacks GONE and adds EXTRA; the expected findings put the unknown ID first and
// the missing one second, so this order is part of what the checker must keep.
TEST(LanguageCheck, ReportsIdsMissingOrUnknownByName) {
  const auto findings = CheckLanguage({{"KEPT", "Kept"}, {"GONE", "Gone"}}, {{"KEPT", "Da"}, {"EXTRA", "Neu"}});
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].fault, Fault::kUnknown);
  EXPECT_EQ(findings[0].id, "EXTRA");
  EXPECT_EQ(findings[1].fault, Fault::kMissing);
  EXPECT_EQ(findings[1].id, "GONE");
}

// The keys of one window: the controls tidemark's main window shows at
// rest, the three captions of its scan button counting as one control.
TEST(LanguageCheck, ReportsAKeyTwoControlsOfAWindowShare) {
  // Three of these captions share the key S and pass only because they belong to one control;
  // every other caption here has a key of its own.
  const TextTable english{{"HIVECARE_REGCLEANER_4", "&Remove"},
                          {"HIVECARE_REGCLEANER_5", "&Edit"},
                          {"HIVECARE_REGCLEANER_30", "&Search for problems >"},
                          {"HIVECARE_REGCLEANER_STRING_305", "&Search for problems >"},
                          {"HIVECARE_REGCLEANER_STRING_306", "&Search again >"},
                          {"HIVECARE_REGCLEANER_STRING_341", "Remove Selec&ted"},
                          {"HIVECARE_EXCLUDE_STRING_1", "&Ok"}};
  // The untouched table must pass, so any fault a case below reports comes only from the texts
  // that case changes.
  EXPECT_EQ(FaultsOf(english, english), std::vector<Fault>{});

  const struct {
    const char* what;
    TextTable changes;
    std::vector<Fault> faults;
  } cases[] = {
      {"two buttons", {{"HIVECARE_REGCLEANER_5", "&Rename"}}, {Fault::kDuplicateAccessKey}},
      {"in another letter case", {{"HIVECARE_REGCLEANER_5", "&rename"}}, {Fault::kDuplicateAccessKey}},
      {"beyond ASCII, in any case",
       {{"HIVECARE_REGCLEANER_4", "&\xD0\xB6"}, {"HIVECARE_REGCLEANER_5", "&\xD0\x96"}},  // ж, Ж
       {Fault::kDuplicateAccessKey}},
      {"one control's own captions", {{"HIVECARE_REGCLEANER_STRING_306", "&Search, but again >"}}, {}},
      {"one control, two captions, two keys", {{"HIVECARE_REGCLEANER_STRING_306", "Search &again >"}}, {}},
      {"another window", {{"HIVECARE_EXCLUDE_STRING_1", "&Remove"}}, {}},
  };
  for (const auto& c : cases) {
    TextTable texts = english;
    // Each case copies the English table and overwrites only its changed IDs, so every other
    // caption keeps its English key.
    for (const auto& [id, text] : c.changes) texts[id] = text;
    EXPECT_EQ(FaultsOf(english, texts), c.faults) << c.what;
  }
}

// The key is the character after a single "&", upper-cased even outside ASCII; "&&" is a literal
// ampersand and is skipped, and a trailing "&" or no marker at all gives an empty key.
TEST(AccessKey, ReadsTheMarkedCharacterInUpperCase) {
  const struct {
    const char* caption;
    const char* key;
  } cases[] = {
      {"&Search for problems >", "S"},
      {"Remove A&ll", "L"},
      {"&\xC3\xA4ndern", "\xC3\x84"},  // ä -> Ä
      {"Utilities && Fixes", ""},
      {"Utilities && &Fixes", "F"},
      {"Exit", ""},
      {"trailing &", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(language_check::AccessKey(c.caption), c.key) << c.caption;
}

}  // namespace
