// An engine over the in-memory platform, with short English texts and the
// window at rest (the start caption on the scan button, no area checked).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/map_text_source.h"
#include "fakes/scripted_scan_view.h"
#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "scan/kept_texts.h"
#include "scan/scan_engine.h"
#include "scan/scan_presenter.h"

namespace scan {

// Rows print as their fields when an expectation fails.
inline void PrintTo(const ProblemEntry& row, std::ostream* out) {
  *out << "{" << ProblemLocation(row.root, row.key_path) << " | " << row.value_name << " | "
       << row.value_data << " | type " << row.reg_type << " | reason " << row.reason << " | "
       << row.area << "}";
}

}  // namespace scan

namespace fakes {

// Builds the texts that the fixture's engine and presenter read. Each ID maps to a short English
// string, so expectations can name the visible wording.
inline MapTextSource EnglishTexts() {
  MapTextSource texts({
      {"HIVECARE_REGCLEANER_STRING_18", "No area to scan"},
      {"HIVECARE_REGCLEANER_STRING_19", "Problems: "},
      {"HIVECARE_REGCLEANER_STRING_20", " Registry Errors or Problems Found"},
      {"HIVECARE_REGCLEANER_STRING_21", "Found: "},
      {"HIVECARE_REGCLEANER_STRING_22", "Scan again"},
      {"HIVECARE_REGCLEANER_STRING_46", "Yes"},
      {"HIVECARE_REGCLEANER_STRING_47", "No"},
      {"HIVECARE_REGCLEANER_STRING_91", "Scan complete"},
      {"HIVECARE_REGCLEANER_STRING_92", "Hivecare"},
      {"HIVECARE_REGCLEANER_STRING_93", "&Stop"},
      {"HIVECARE_REGCLEANER_STRING_94", "Stop now"},
      {"HIVECARE_REGCLEANER_STRING_305", "&Search for problems >"},
      {"HIVECARE_REGCLEANER_STRING_306", "Search again >"},
  });
  // Fills thirteen more IDs in a run offset by three. Entry 0 sets "HIVECARE_REGCLEANER_STRING_3"
  // to "Reason 0", and entry 12 sets "HIVECARE_REGCLEANER_STRING_15" to "Reason 12", so each of
  // these texts carries its own entry number.
  for (int entry = 0; entry <= 12; ++entry) {
    texts.Set("HIVECARE_REGCLEANER_STRING_" + std::to_string(entry + 3),
              "Reason " + std::to_string(entry));
  }
  return texts;
}

class ScanFixture : public ::testing::Test {
 protected:
  // Each test must close every registry handle it opened. A handle left open fails the test here,
  // even when all its other expectations passed.
  void TearDown() override { EXPECT_EQ(registry.OpenHandleCount(), 0u); }

  // Checks exactly the areas with the given codes.
  void CheckAreas(std::initializer_list<std::string> codes) {
    // Starts again from the default area list built from the texts, so an area whose code is not
    // in `codes` ends unchecked, and a code that matches no area checks nothing.
    settings.areas = scan::DefaultScanAreas(texts);
    for (scan::ScanArea& area : settings.areas) {
      area.checked = std::find(codes.begin(), codes.end(), area.code) != codes.end();
    }
  }

  // Gives the rows the view received as location strings, in the order they arrived.
  std::vector<std::string> Locations() const {
    std::vector<std::string> locations;
    for (const scan::ProblemEntry& row : window.problems) {
      locations.push_back(scan::ProblemLocation(row.root, row.key_path));
    }
    return locations;
  }

  platform::MemoryRegistry registry;
  platform::MemoryFileSystem files;
  // Members are built in declaration order, and each one here reads those above it: `kept` loads
  // from `texts`, the window's caption comes from `kept`, the presenter binds the window, and the
  // engine binds the registry, files, settings and presenter. Reordering them would read members
  // not yet built.
  MapTextSource texts = EnglishTexts();
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);
  // Puts the idle caption on the scan button before any scan runs, so the window starts at rest.
  ScriptedScanView window = [this] {
    ScriptedScanView at_rest;
    at_rest.caption = kept.idle_caption;
    return at_rest;
  }();
  // The window is the presenter's view and also supplies the program folder the presenter is
  // given.
  scan::ScanPresenter presenter{window, texts, kept, window.program_folder};
  scan::ScanSettings settings;  // no area checked, no rules
  scan::ScanEngine engine{registry, files, settings, presenter};
};

}  // namespace fakes
