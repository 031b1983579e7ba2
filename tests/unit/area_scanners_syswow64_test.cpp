// Every area judges a System32 path as the file check does: a file that
// only the 32-bit view of the system folder holds is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/scan_fixture.h"

namespace {

using platform::kClassesRoot;
using platform::kLocalMachine;

constexpr char kOnly32[] = "C:\\WINDOWS\\system32\\only32.dll";
constexpr char kGone[] = "C:\\WINDOWS\\System32\\gone.dll";

class AreaScannersSysWow64Test : public fakes::ScanFixture {
 protected:
  void SetUp() override {
    engine.BeginRun();  // inside a scan
    files.AddFile("C:\\WINDOWS\\SysWOW64\\only32.dll");
  }
};

TEST_F(AreaScannersSysWow64Test, EveryAreaLooksInSysWow64) {
  const struct {
    const char* area;
    platform::RootKey root;
    const char* key;
    bool path_is_the_name;  // the shared DLL list names its files by the value names
  } cases[] = {
      {"HKLM", kLocalMachine, "SOFTWARE\\Wow6432Node\\Vendor\\App", false},
      {"DLL", kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls", true},
      {"FONT", kLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", false},
      {"COM", kLocalMachine, "software\\classes\\CLSID\\{0A}\\InprocServer32", false},
      {"IFA", kClassesRoot, ".vnd\\ShellNew", false},
  };
  registry.SetString(kClassesRoot, ".vnd", "", "vndfile");
  for (const auto& c : cases) {
    for (const char* path : {kOnly32, kGone}) {
      if (c.path_is_the_name) {
        registry.SetDword(c.root, c.key, path, 1);
      } else {
        registry.SetString(c.root, c.key, path == kOnly32 ? "only32" : "gone", path);
      }
    }
    window.problems.clear();
    engine.ScanKey(c.area);
    ASSERT_EQ(window.problems.size(), 1u) << c.area;
    const scan::ProblemEntry& row = window.problems[0];
    EXPECT_EQ(c.path_is_the_name ? row.value_name : row.value_data, kGone) << c.area;
  }
}

}  // namespace
