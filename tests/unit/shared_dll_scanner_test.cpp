// The shared DLL scanner over the in-memory registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/scan_fixture.h"

namespace {

using platform::kLocalMachine;
using Lines = std::vector<std::string>;

// The start key that ScanKey("DLL") reads from.
constexpr const char* kShared = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";

class SharedDllScannerTest : public fakes::ScanFixture {
 protected:
  void SetUp() override {
    engine.BeginRun();  // inside a scan
    files.AddFile("C:\\WINDOWS\\system32\\present.dll");
    // Drive R is present, while U, used below, is not. Only present.dll exists on C.
    files.AddDrive('R', platform::kDriveFixed);
  }
  // Writes a DWORD whose value name is the DLL's path and whose data is its count, which defaults
  // to 1.
  void Shared(const std::string& path, const std::string& name, std::uint32_t count = 1) {
    registry.SetDword(kLocalMachine, path, name, count);
  }
};

TEST_F(SharedDllScannerTest, RecordsNamesOfMissingFiles) {
  Shared(kShared, "C:\\WINDOWS\\system32\\present.dll");
  Shared(kShared, "C:\\Missing\\gone.dll", 3);
  Shared(kShared, "R:\\Missing\\judged.dll");
  Shared(kShared, "U:\\Missing\\beyond.dll");
  Shared(kShared, "   ");
  registry.SetString(kLocalMachine, kShared, "", "C:\\Missing\\default.dll");
  settings.exclusions = {{"gone.dll", "No", true}};  // no exclusion applies here
  // gone.dll is still reported although a rule names it. R: is judged because its drive exists,
  // while the blank name, the default string value and U: give no row.
  engine.ScanKey("DLL");

  // Each row carries the count as decimal text and type 4.
  EXPECT_EQ(window.problems,
            (std::vector<scan::ProblemEntry>{
                {platform::kLocalMachine, kShared, "C:\\Missing\\gone.dll", "3", 4, 10},
                {platform::kLocalMachine, kShared, "R:\\Missing\\judged.dll", "1", 4, 10}}));
}

TEST_F(SharedDllScannerTest, ShowsEachSubKeyInPanelTwoAndVisitsItDepthFirst) {
  Shared("Shared\\A\\Deep", "C:\\Missing\\deep.dll");
  Shared("Shared\\A", "C:\\Missing\\a.dll");
  Shared("Shared\\B", "C:\\Missing\\b.dll");
  engine.ScanSharedDlls(kLocalMachine, "Shared");

  EXPECT_EQ(Locations(), (Lines{"HKEY_LOCAL_MACHINE\\Shared\\A",
                                "HKEY_LOCAL_MACHINE\\Shared\\A\\Deep",
                                "HKEY_LOCAL_MACHINE\\Shared\\B"}));
  // Panel 2 shows the parent path, " : " and the sub-key name. After returning from A's branch,
  // the parent is shown as "Shared\\" for B.
  EXPECT_EQ(window.Calls("SetStatusPanel"), (Lines{"SetStatusPanel 2 Shared : A",
                                                   "SetStatusPanel 2 Shared\\A : Deep",
                                                   "SetStatusPanel 2 Shared\\ : B"}));
}

TEST_F(SharedDllScannerTest, AMissingKeyGivesNothing) {
  engine.ScanKey("DLL");
  EXPECT_TRUE(window.problems.empty());
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(SharedDllScannerTest, AStopEndsTheScanAfterTheValueAtHand) {
  Shared(kShared, "C:\\Missing\\one.dll");
  Shared(kShared, "C:\\Missing\\two.dll");
  Shared(std::string(kShared) + "\\Sub", "C:\\Missing\\three.dll");
  // The first yield requests a stop. It comes after one.dll is judged, so two.dll and the Sub key
  // are never reached.
  window.on_yield = [&] { engine.RequestStop(); };
  engine.ScanKey("DLL");

  ASSERT_EQ(window.problems.size(), 1u);
  EXPECT_EQ(window.problems[0].value_name, "C:\\Missing\\one.dll");
  EXPECT_EQ(window.yields, 1);
  EXPECT_TRUE(window.Calls("SetStatusPanel").empty());
}

TEST_F(SharedDllScannerTest, AScanThatIsNotRunningEndsItAtEntry) {
  Shared(kShared, "C:\\Missing\\one.dll");
  Shared(kShared, "C:\\Missing\\two.dll");
  // A stop before the scan, and later an ended run, each make ScanKey return at once without
  // querying any file.
  engine.RequestStop();
  engine.ScanKey("DLL");
  EXPECT_TRUE(window.problems.empty());

  engine.EndRun();
  engine.ScanKey("DLL");
  EXPECT_TRUE(window.problems.empty());
  EXPECT_EQ(files.QueryCount(), 0);
}

}  // namespace
