#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes/row_sink.h"
#include "fakes/scan_fixture.h"

namespace {

using fakes::ShownMessage;
using platform::kCurrentUser;
using platform::kLocalMachine;
using platform::kUsers;
using Lines = std::vector<std::string>;

constexpr const char* kMissing = "C:\\Missing\\app.exe";
const ShownMessage kDone{"Scan complete", "Hivecare", platform::kMbOk | platform::kMbIconInformation};

class ScanRunTest : public fakes::ScanFixture {
 protected:
  // `count` broken values in one key under HKCU\software.
  void SeedBroken(int count) {
    for (int i = 0; i < count; ++i) {
      registry.SetString(kCurrentUser, "Software\\Vendor", "v" + std::to_string(i), kMissing);
    }
  }
};

TEST_F(ScanRunTest, NoAreaChecked) {
  SeedBroken(1);
  CheckAreas({});
  engine.OnScanPressed();

  EXPECT_EQ(window.messages, (std::vector<ShownMessage>{{"No area to scan", "", platform::kMbOk}, kDone}));
  EXPECT_TRUE(window.problems.empty());
  EXPECT_EQ(engine.ProblemCount(), 0);
  EXPECT_EQ(window.Calls("SetStatusPanel"), (Lines{"SetStatusPanel 1 Problems: 0",
                                                   "SetStatusPanel 2 Found: 0"}));
  EXPECT_EQ(window.Calls("SetCountLabel"),
            (Lines{"SetCountLabel 0 Registry Errors or Problems Found"}));
  EXPECT_EQ(window.caption, kept.idle_caption);
}

TEST_F(ScanRunTest, NormalScan) {
  SeedBroken(2);
  CheckAreas({"HKCU", "HKU", "HKLM", "DLL", "VDD", "FONT", "IFA", "COM"});
  engine.OnScanPressed();

  EXPECT_EQ(Locations(), (Lines{"HKEY_CURRENT_USER\\software\\Vendor",
                                "HKEY_CURRENT_USER\\software\\Vendor"}));
  EXPECT_EQ(window.messages, (std::vector<ShownMessage>{kDone}));
  EXPECT_EQ(window.Calls("SetScanCaption"),
            (Lines{"SetScanCaption &Stop", "SetScanCaption &Search for problems >"}));
  EXPECT_EQ(window.Calls("SetScanLinkCaption"),
            (Lines{"SetScanLinkCaption &Stop", "SetScanLinkCaption Scan again"}));
  EXPECT_EQ(window.Calls("EnableLink"),
            (Lines{"EnableLink 1 0", "EnableLink 3 0", "EnableLink 5 1", "EnableLink 6 1",
                   "EnableLink 1 1", "EnableLink 3 1", "EnableLink 4 1"}));
  EXPECT_EQ(window.Calls("EnableProblemList"),
            (Lines{"EnableProblemList 0", "EnableProblemList 1"}));
  EXPECT_EQ(window.Calls("SetStatusPanel"), (Lines{"SetStatusPanel 1 Problems: 2",
                                                   "SetStatusPanel 2 Found: 2"}));
  const std::string label = "SetCountLabel 2 Registry Errors or Problems Found";
  EXPECT_EQ(window.Calls("SetCountLabel"),
            (Lines{"SetCountLabel 1 Registry Errors or Problems Found", label, label}));
  EXPECT_EQ(window.Calls("ShowProgress"), (Lines{"ShowProgress 1", "ShowProgress 0"}));
  EXPECT_EQ(window.Calls("SetBusyCursor").front(), "SetBusyCursor 1");
  EXPECT_EQ(window.Calls("SetBusyCursor").back(), "SetBusyCursor 0");

  // The clip turns from the first step to the closing ones.
  EXPECT_EQ(window.log.front(), "PlayClip C:\\Program Files\\Suite\\clock.avi");
  EXPECT_EQ(window.Calls("PlayClip").size(), 1u);
  EXPECT_EQ(window.log.back(), "StopClip");
  // The old rows go before the scan starts.
  EXPECT_EQ(window.Calls("ClearProblems").size(), 1u);
}

TEST_F(ScanRunTest, APressDuringTheScanStopsIt) {
  SeedBroken(5);
  registry.SetString(kUsers, "S-1", "v", kMissing);
  CheckAreas({"HKCU", "HKU"});
  // The first yields come before the area starts: press after the third value.
  const int press_at = 2 + 3;
  int queries_at_press = 0;
  window.on_yield = [&] {
    if (window.yields != press_at) return;
    engine.OnScanPressed();
    queries_at_press = files.QueryCount();
  };
  engine.OnScanPressed();

  EXPECT_EQ(window.problems.size(), 3u) << "the rows found before the stop stay";
  EXPECT_EQ(files.QueryCount(), queries_at_press) << "nothing examined after the stop";
  EXPECT_EQ(window.messages, (std::vector<ShownMessage>{kDone, kDone}));
  EXPECT_EQ(window.caption, kept.idle_caption);
  EXPECT_EQ(window.link_caption, "Scan again");
  EXPECT_EQ(window.Calls("SetScanCaption"),
            (Lines{"SetScanCaption &Stop", "SetScanCaption &Search for problems >"}));
  EXPECT_EQ(window.Calls("SetStatusPanel"),
            (Lines{"SetStatusPanel 1 Problems: 3", "SetStatusPanel 2 Found: 3",
                   "SetStatusPanel 1 Problems: 3", "SetStatusPanel 2 Found: 3"}));
  EXPECT_EQ(window.Calls("ClearProblems").size(), 1u) << "the stop press starts no scan";
}

TEST_F(ScanRunTest, ProgressClimbsByThreeAndFallsBackToOne) {
  SeedBroken(32);
  CheckAreas({"HKCU"});
  engine.OnScanPressed();

  std::vector<int> expected;
  for (int value = 3; value <= 93; value += 3) expected.push_back(value);
  expected.insert(expected.end(), {1, 4, 1});  // 96 falls back; the closing steps set 1
  EXPECT_EQ(window.progress, expected);
  EXPECT_EQ(engine.ProgressValue(), 1);

  // The next scan starts from 1.
  window.progress.clear();
  engine.OnScanPressed();
  EXPECT_EQ(window.progress.front(), 4);
}

// A scan asks the file system about each path once, however many values
// name it and in whatever letter case; the next scan asks again and sees
// what changed in between.
TEST_F(ScanRunTest, EachScanAsksAboutAPathOnce) {
  CheckAreas({"HKCU"});
  registry.SetString(kCurrentUser, "Software\\Vendor", "v0", kMissing);
  engine.OnScanPressed();
  const int one_value = files.QueryCount();
  ASSERT_GT(one_value, 0);

  int value = 0;
  for (const char* spelling : {"c:\\missing\\APP.EXE", "C:\\MISSING\\app.exe", kMissing}) {
    for (const char* key : {"Software\\Vendor\\a", "Software\\Vendor\\b", "Software\\Other"}) {
      registry.SetString(kCurrentUser, key, "v" + std::to_string(++value), spelling);
    }
  }
  engine.OnScanPressed();
  EXPECT_EQ(window.problems.size(), 10u);
  EXPECT_EQ(files.QueryCount(), 2 * one_value) << "a new scan asks again, once";

  files.AddFile(kMissing);
  engine.OnScanPressed();
  EXPECT_TRUE(window.problems.empty()) << "a file created between scans is seen";
}

// Without the language library every text is empty, the captions too: the
// scan still runs, as the engine's state and not a caption says whether it does.
TEST_F(ScanRunTest, WithoutTheLanguageLibraryTheScanStillRuns) {
  fakes::MapTextSource no_texts;
  const scan::KeptTexts empty = scan::KeptTexts::Load(no_texts);
  fakes::ScriptedScanView bare;  // its captions are the empty texts as well
  scan::ScanPresenter bare_presenter(bare, no_texts, empty, bare.program_folder);
  scan::ScanSettings all_areas;
  all_areas.areas = scan::DefaultScanAreas(no_texts);
  scan::ScanEngine bare_engine(registry, files, all_areas, bare_presenter);
  SeedBroken(2);

  bare_engine.OnScanPressed();
  EXPECT_EQ(bare.problems.size(), 2u);
  EXPECT_GT(files.QueryCount(), 0);
  EXPECT_EQ(bare_engine.state(), scan::ScanState::kIdle);
  EXPECT_EQ(bare.messages, (std::vector<ShownMessage>{{"", "", platform::kMbOk | platform::kMbIconInformation}}));
  EXPECT_EQ(bare.Calls("SetCountLabel"), (Lines{"SetCountLabel 1", "SetCountLabel 2", "SetCountLabel 2"}));

  // A second press stops it as it does in any language.
  SeedBroken(5);
  bare.on_yield = [&] {
    if (bare.problems.size() == 1) bare_engine.OnScanPressed();
  };
  bare_engine.OnScanPressed();
  EXPECT_EQ(bare.problems.size(), 1u);
  EXPECT_EQ(bare_engine.state(), scan::ScanState::kIdle);
}

// What the button shows decides nothing: a press when no scan runs starts one.
TEST_F(ScanRunTest, TheStateNotTheCaptionDecides) {
  SeedBroken(1);
  CheckAreas({"HKCU"});
  for (const char* shown : {"Search again >", "Something else", "&Stop"}) {
    window.caption = shown;
    window.problems.clear();
    engine.OnScanPressed();
    EXPECT_EQ(window.problems.size(), 1u) << shown;
    EXPECT_EQ(window.caption, kept.idle_caption) << shown;
  }
}

// The state through a scan stopped by a second press: running until the
// press, stopping while the scanners unwind, idle after the closing steps.
TEST_F(ScanRunTest, TheStateFollowsTheScan) {
  SeedBroken(3);
  CheckAreas({"HKCU", "HKU"});
  std::vector<scan::ScanState> seen;
  window.on_yield = [&] {
    seen.push_back(engine.state());
    if (window.problems.size() == 2 && seen.back() == scan::ScanState::kRunning) {
      engine.OnScanPressed();
      seen.push_back(engine.state());
    }
  };
  EXPECT_EQ(engine.state(), scan::ScanState::kIdle);
  engine.OnScanPressed();
  EXPECT_EQ(engine.state(), scan::ScanState::kIdle);
  EXPECT_EQ(seen.front(), scan::ScanState::kIdle) << "the list empties before the scan runs";
  EXPECT_EQ(seen.back(), scan::ScanState::kStopping);
  EXPECT_NE(std::find(seen.begin(), seen.end(), scan::ScanState::kRunning), seen.end());
  EXPECT_TRUE(engine.ScanStopped());
}

// A host without a window (tidescan on Ctrl+C) stops a scan by answering
// no when the engine asks whether it may go on: the scan ends as a second
// press ends it, keeping the rows found so far, and the next press scans
// again from the start.
TEST_F(ScanRunTest, AHostThatSaysNoStopsTheScan) {
  struct StoppingSink : fakes::RowSink {
    std::size_t stop_after = 0;
    std::vector<scan::ScanState> ended;
    bool MayGoOn() override { return problems.size() < stop_after; }
    void StateChanged(scan::ScanState state) override {
      if (state != scan::ScanState::kRunning) ended.push_back(state);
    }
  } sink;
  SeedBroken(5);
  CheckAreas({"HKCU", "HKU"});
  scan::ScanEngine stopped(registry, files, settings, sink);

  sink.stop_after = 2;
  stopped.OnScanPressed();
  EXPECT_EQ(sink.problems.size(), 2u);
  EXPECT_EQ(stopped.state(), scan::ScanState::kIdle);
  EXPECT_EQ(sink.ended, (std::vector<scan::ScanState>{scan::ScanState::kStopping}));

  sink.stop_after = 100;
  stopped.OnScanPressed();
  EXPECT_EQ(sink.problems.size(), 5u) << "the next scan starts anew";
}

struct Dispatch {
  const char* code;
  Lines locations;
};

TEST_F(ScanRunTest, ScanKeyStartsTheScannerOfAnArea) {
  engine.BeginRun();
  registry.SetString(kCurrentUser, "Software\\Vendor", "v", kMissing);
  registry.SetString(kCurrentUser, "Other", "v", kMissing);
  registry.SetString(kUsers, "S-1", "v", kMissing);
  registry.SetString(kLocalMachine, "SOFTWARE\\Vendor", "v", kMissing);
  // As on Windows, the current control set is a link to the one in use;
  // the services are Windows' own, but VDD walks its drivers' key.
  registry.SetString(kLocalMachine, "SYSTEM\\ControlSet001\\Services\\VxD\\drv", "v", kMissing);
  registry.AddLink(kLocalMachine, "SYSTEM\\CurrentControlSet", kLocalMachine, "SYSTEM\\ControlSet001");

  const Dispatch cases[] = {
      {"HKCU", {"HKEY_CURRENT_USER\\software\\Vendor"}},
      {"HKU", {"HKEY_USERS\\S-1"}},
      {"HKLM", {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor"}},
      {"VDD", {"HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Services\\VxD\\drv"}},
      {"hkcu", {}},
      {"HKCU ", {}},
      {"", {}},
  };
  for (const Dispatch& c : cases) {
    window.problems.clear();
    engine.ScanKey(c.code);
    EXPECT_EQ(Locations(), c.locations) << "'" << c.code << "'";
  }
}

}  // namespace
