// The file association scanner over the in-memory registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/scan_fixture.h"

namespace {

using platform::kClassesRoot;
using Lines = std::vector<std::string>;

// Each test runs inside a scan, and notepad.exe exists on the fake disk so that a value naming it
// is not reported.
class FileAssociationScannerTest : public fakes::ScanFixture {
 protected:
  void SetUp() override {
    engine.BeginRun();  // inside a scan
    files.AddFile("C:\\WINDOWS\\notepad.exe");
  }
  // Writes a string value under HKEY_CLASSES_ROOT.
  void Set(const std::string& path, const std::string& name, const std::string& data) {
    registry.SetString(kClassesRoot, path, name, data);
  }
};

// Only .txt names a file type. .nodefault lacks a default value and .emptydefault has an empty
// one, and neither is walked, judging by the status lines. The txtfile and CLSID keys are not
// reported by this scan either.
TEST_F(FileAssociationScannerTest, WalksTheExtensionsThatNameAFileType) {
  Set(".txt", "", "txtfile");
  Set(".txt\\ShellNew", "FileName", "C:\\Missing\\template.txt");
  Set(".txt\\ShellNew", "Sound", "C:\\WINDOWS\\notepad.exe");
  Set(".txt\\ShellNew", "Beyond", "Z:\\Missing\\template.txt");
  Set(".txt\\ShellNew", "NoDrive", "%SystemRoot%\\missing.exe");
  Set(".txt\\OpenWithList\\notepad.exe", "", "C:\\Missing\\notepad.exe %1");
  Set(".nodefault", "Other", "text");
  Set(".nodefault\\ShellNew", "FileName", "C:\\Missing\\a.txt");
  Set(".emptydefault", "", "");
  Set(".emptydefault\\ShellNew", "FileName", "C:\\Missing\\b.txt");
  Set("txtfile\\shell\\open\\command", "", "C:\\Missing\\edit.exe %1");
  Set("CLSID\\{0A}\\InprocServer32", "", "C:\\Missing\\c.dll");
  engine.ScanKey("IFA");

  // Sub-keys in name order, values in the order they were made.
  EXPECT_EQ(window.problems,
            (std::vector<scan::ProblemEntry>{
                {kClassesRoot, ".txt\\OpenWithList\\notepad.exe", "",
                 "C:\\Missing\\notepad.exe %1", 1, 0},
                {kClassesRoot, ".txt\\ShellNew", "FileName", "C:\\Missing\\template.txt", 1,
                 0}}));
  // One status line per key visited and per value checked, in the same order. Beyond and NoDrive
  // are checked but not reported.
  EXPECT_EQ(window.Calls("SetStatusPanel"),
            (Lines{"SetStatusPanel 2 .txt : ",
                   "SetStatusPanel 2 .txt\\OpenWithList\\notepad.exe : ",
                   "SetStatusPanel 2 .txt\\ShellNew : FileName",
                   "SetStatusPanel 2 .txt\\ShellNew : Sound",
                   "SetStatusPanel 2 .txt\\ShellNew : Beyond",
                   "SetStatusPanel 2 .txt\\ShellNew : NoDrive"}));
}

// Only an extension key that exists and holds nothing is recorded, with the last field 12. A
// sub-key path and a missing key are both passed over.
TEST_F(FileAssociationScannerTest, RecordsAnExtensionKeyThatHoldsNothing) {
  registry.AddKey(kClassesRoot, ".empty");
  registry.AddKey(kClassesRoot, ".full\\Empty");
  engine.ScanExtensionKey(kClassesRoot, ".empty");
  engine.ScanExtensionKey(kClassesRoot, ".full\\Empty");  // only an extension key itself
  engine.ScanExtensionKey(kClassesRoot, ".missing");      // and only one that opens
  EXPECT_EQ(window.problems, (std::vector<scan::ProblemEntry>{
                                 {kClassesRoot, ".empty", "", "", 1, 12}}));
}

// The first exclusion drops the ShellNew FileName value of .txt, and the second drops the whole
// .txt\Other key, leaving only the .doc value.
TEST_F(FileAssociationScannerTest, LeavesExcludedValuesAndKeysAlone) {
  Set(".txt", "", "txtfile");
  Set(".txt\\ShellNew", "FileName", "C:\\Missing\\template.txt");
  Set(".txt\\Other", "FileName", "C:\\Missing\\other.txt");
  Set(".doc", "", "docfile");
  Set(".doc\\ShellNew", "FileName", "C:\\Missing\\template.doc");
  settings.exclusions = {{"ShellNew::FileName :: C:\\Missing\\template.txt", "No", true},
                  {".txt\\Other", "Yes", true, true}};
  engine.ScanKey("IFA");
  EXPECT_EQ(Locations(), (Lines{"HKEY_CLASSES_ROOT\\.doc\\ShellNew"}));
}

TEST_F(FileAssociationScannerTest, AStopEndsEveryLevelAtItsNextTest) {
  Set(".a", "", "afile");
  Set(".a\\ShellNew", "One", "C:\\Missing\\one.txt");
  Set(".a\\ShellNew", "Two", "C:\\Missing\\two.txt");
  Set(".a\\ZLater", "Three", "C:\\Missing\\three.txt");
  Set(".b", "", "bfile");
  Set(".b\\ShellNew", "Four", "C:\\Missing\\four.txt");
  // on_yield runs at each yield, and yields counts them. A stop requested at the second yield
  // lands just after the value One is checked.
  window.on_yield = [&] {
    if (window.yields == 2) engine.RequestStop();  // after the value One
  };
  engine.ScanKey("IFA");
  // Only One was reported before the stop; Two, ZLater and .b are never reached.
  EXPECT_EQ(Locations(), (Lines{"HKEY_CLASSES_ROOT\\.a\\ShellNew"}));
  // ShellNew ends after One; .a and the extension loop each yield once more.
  EXPECT_EQ(window.yields, 4);
}

}  // namespace
