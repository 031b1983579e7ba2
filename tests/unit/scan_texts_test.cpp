/*
 * Checks two loaders of localized text through a fake source that records each identifier it is
 * asked for. KeptTexts::Load must request its texts in a fixed order and place each one in its own
 * field. DefaultScanAreas must build an eight-area catalogue whose codes and names are fixed, with
 * only the descriptions taken from the source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/map_text_source.h"
#include "scan/kept_texts.h"
#include "scan/scan_area.h"

namespace {

// Appends the decimal number to the fixed prefix, so Id(98) ends in "_98".
std::string Id(int number) { return "HIVECARE_REGCLEANER_STRING_" + std::to_string(number); }

TEST(KeptTexts, LoadsInTheWindowsOrder) {
  fakes::MapTextSource texts;
  // Every identifier from 0 to 400 is given a text, so anything Load leaves empty comes from which
  // texts it asks for and not from a gap in the source.
  for (int number = 0; number <= 400; ++number) texts.Set(Id(number), "text " + std::to_string(number));
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);

  std::vector<std::string> order;
  // The expected requests are the thirteen identifiers 3 to 15 in ascending order, followed by
  // nine single identifiers in the order Load asks for them.
  for (int number = 3; number <= 15; ++number) order.push_back(Id(number));
  for (int number : {93, 305, 18, 19, 20, 21, 22, 23, 24}) order.push_back(Id(number));
  EXPECT_EQ(texts.requested(), order);

  // reason[i] holds text number 3 + i: index 12 is text 15. Indices 13 and 60 are empty because
  // only thirteen reason texts are requested.
  EXPECT_EQ(kept.reason[0], "text 3");
  EXPECT_EQ(kept.reason[12], "text 15");
  EXPECT_EQ(kept.reason[13], "");
  EXPECT_EQ(kept.reason[60], "");
  EXPECT_EQ(kept.stop_caption, "text 93");
  EXPECT_EQ(kept.idle_caption, "text 305");
  EXPECT_EQ(kept.no_area, "text 18");
  EXPECT_EQ(kept.panel1_prefix, "text 19");
  EXPECT_EQ(kept.count_suffix, "text 20");
  EXPECT_EQ(kept.panel2_prefix, "text 21");
  EXPECT_EQ(kept.scan_done_link, "text 22");
  EXPECT_EQ(kept.edit_question, "text 23");
  EXPECT_EQ(kept.delete_question, "text 24");
}

TEST(ScanAreas, TheCatalogueInListOrder) {
  fakes::MapTextSource texts;
  const char* descriptions[] = {
      "Stores information about the currently logged-in user;",
      "Stores information about all users;",
      "Stores global information about the computer;",
      "Find orphaned references to shared system .dll files;",
      "Find invalid references to virtual device drivers;",
      "Find invalid font references;",
      "Find invalid file association links;",
      "Find invalid Typelib/CLSID/Interface",
  };
  // The eight descriptions use identifiers 98 to 105, one per area in catalogue order.
  for (int i = 0; i < 8; ++i) texts.Set(Id(98 + i), descriptions[i]);

  const std::vector<scan::ScanArea> areas = scan::DefaultScanAreas(texts);
  const std::vector<std::pair<std::string, std::string>> catalogue = {
      {"HKCU", "HKEY_CURRENT_USER"},
      {"HKU", "HKEY_USERS"},
      {"HKLM", "HKEY_LOCAL_MACHINE"},
      {"DLL", "Invalid Shared Dll's"},
      {"VDD", "Vitual Device Derives"},
      {"FONT", "Bad Font References"},
      {"IFA", "Invalid File Associations"},
      {"COM", "ActiveX and COM"},
  };
  // ASSERT ends the test on a size mismatch, so the loop below never indexes past either vector.
  ASSERT_EQ(areas.size(), catalogue.size());
  for (std::size_t i = 0; i < areas.size(); ++i) {
    EXPECT_EQ(areas[i].code, catalogue[i].first);
    EXPECT_EQ(areas[i].name, catalogue[i].second);
    EXPECT_TRUE(areas[i].checked);
  }
  // The stored text's trailing semicolon is dropped. The last description has none and comes
  // through unchanged.
  EXPECT_EQ(areas[0].description, "Stores information about the currently logged-in user");
  EXPECT_EQ(areas[7].description, "Find invalid Typelib/CLSID/Interface");
}

TEST(ScanAreas, AllEightWithoutTexts) {
  fakes::MapTextSource texts;
  // An empty source still yields all eight areas; only their descriptions are empty.
  const std::vector<scan::ScanArea> areas = scan::DefaultScanAreas(texts);
  ASSERT_EQ(areas.size(), 8u);
  EXPECT_EQ(areas[7].code, "COM");
  EXPECT_EQ(areas[7].description, "");
}

}  // namespace
