/*
 * Tests how the scan engine's AddtoList records a problem row and how the skip-CD/network setting
 * filters rows by the drive their data points at, first by direct calls and then through WalkKey
 * inside a scan. The fixture adds a CD-ROM (D), a removable (E) and a network (N) drive, and each
 * test adds more. The last test checks the helpers the filter and the list rely on: naming a root
 * handle, cutting a drive root from text and looking a root up among the drives.
 */
#include <gtest/gtest.h>

#include <string>

#include "fakes/scan_fixture.h"
#include "scan/problem_list.h"

namespace {

using platform::kCurrentUser;

class AddToListTest : public fakes::ScanFixture {
 protected:
  AddToListTest() {
    files.AddDrive('D', platform::kDriveCdRom);
    files.AddDrive('E', platform::kDriveRemovable);
    files.AddDrive('N', platform::kDriveNetwork);
  }

  // Rows made by Add differ only in their data, so each case's outcome rests on the drive that
  // data names.
  void Add(const std::string& data) {
    engine.AddtoList(kCurrentUser, "software\\Vendor", "Tool", data, platform::kRegSz, 5);
  }
};

TEST_F(AddToListTest, RecordsOneRow) {
  // The last argument is the read digest; it is checked on its own below, beside the row's other
  // fields.
  engine.AddtoList(kCurrentUser, "software\\Vendor", "Tool", "C:\\x.exe", 2, 5, 77);
  EXPECT_EQ(window.problems,
            (std::vector<scan::ProblemEntry>{{kCurrentUser, "software\\Vendor", "Tool",
                                              "C:\\x.exe", 2, 5}}));
  EXPECT_EQ(window.problems[0].read_digest, 77u);
  EXPECT_EQ(engine.ProblemCount(), 1);
  EXPECT_EQ(window.Calls("SetCountLabel"),
            (std::vector<std::string>{"SetCountLabel 1 Registry Errors or Problems Found"}));
  EXPECT_EQ(window.progress, (std::vector<int>{3}));

  // A root outside the named range and a type of 2^32-1 show how the cells render edge values: an
  // empty root name before the path, and the full unsigned number with no wrap to a negative.
  engine.AddtoList(0x12345u, "a\\b", "", "", 4294967295u, 0);
  const scan::ReasonTable reasons{};
  const scan::ProblemRow row(window.problems[1]);
  EXPECT_EQ(scan::ProblemCellText(row, scan::kLocationColumn, reasons), "\\a\\b")
      << "a root outside the table has no name";
  EXPECT_EQ(scan::ProblemCellText(row, scan::kTypeColumn, reasons), "4294967295");
}

struct FilterCase {
  bool skip_cd_lan;
  const char* data;
  bool listed;
};

// A removable drive comes and goes as a CD-ROM does: the box leaves it
// alone too.
TEST_F(AddToListTest, LeavesCdRomNetworkAndRemovableDrivesAloneWhenAsked) {
  // The false marks F as not ready; a removable drive is still left alone when the box is set.
  files.AddDrive('F', platform::kDriveRemovable, false);
  files.AddDrive('G', platform::kDriveFixed);
  files.AddDrive('M', platform::kDriveRamDisk);
  files.AddDrive('K', platform::kDriveUnknown);
  // For "d:\", DriveRootOf keeps the lower-case root but DriveTypeOf finds no drive by it, so the
  // type is unknown, and a direct call lists unknown types.
  const FilterCase cases[] = {
      {true, "D:\\setup.exe", false},           // CD-ROM
      {false, "D:\\setup.exe", true},
      {true, "N:\\share\\tool.exe", false},     // network
      {false, "N:\\share\\tool.exe", true},
      {true, "E:\\tool.exe", false},            // removable
      {false, "E:\\tool.exe", true},
      {true, "F:\\tool.exe", false},            // removable, not ready
      {true, "d:\\setup.exe", true},            // no drive is written "d:\"
      {true, "\"D:\\setup.exe\" /s", true},     // a quoted path has no drive root
      {true, "Rundll32 D:\\x.dll,Run", true},
      {true, "C:\\tool.exe", true},             // fixed
      {true, "G:\\tool.exe", true},
      {true, "M:\\tool.exe", true},             // RAM disk
      {true, "K:\\tool.exe", true},             // unknown type
      {true, "X:\\tool.exe", true},             // no such drive
      {true, "no drive", true},
  };
  // The window's list is cleared before each case but the engine's count is not, so the count must
  // equal the number of rows expected across all cases.
  int listed = 0;
  for (const FilterCase& c : cases) {
    settings.skip_cd_net = c.skip_cd_lan;
    window.problems.clear();
    Add(c.data);
    EXPECT_EQ(window.problems.size(), c.listed ? 1u : 0u) << c.data << " " << c.skip_cd_lan;
    listed += c.listed;
  }
  EXPECT_EQ(engine.ProblemCount(), listed) << "only listed rows count";
}

// Through the walker: a path on a drive that cannot be judged is never
// listed; the box leaves CD-ROM, network and removable drives alone.
TEST_F(AddToListTest, EachDriveStateInAScan) {
  files.AddDrive('F', platform::kDriveRemovable, false);
  files.AddDrive('G', platform::kDriveFixed);
  files.AddDrive('M', platform::kDriveRamDisk);
  files.AddDrive('K', platform::kDriveUnknown);
  // O is a CD-ROM that is not ready, unlike D.
  files.AddDrive('O', platform::kDriveCdRom, false);
  const struct {
    const char* data;
    bool listed_with_box;
    bool listed_without_box;
  } cases[] = {
      {"H:\\gone.exe", false, false},  // absent
      {"F:\\gone.exe", false, false},  // removable, not ready
      {"O:\\gone.exe", false, false},  // CD-ROM, no disc
      {"K:\\gone.exe", false, false},  // unknown type
      {"E:\\gone.exe", false, true},   // removable
      {"D:\\gone.exe", false, true},   // CD-ROM
      {"N:\\gone.exe", false, true},   // network
      {"G:\\gone.exe", true, true},    // fixed
      {"M:\\gone.exe", true, true},    // RAM disk
  };
  // The walker, unlike a direct AddtoList, also drops paths on absent, not-ready or unknown-type
  // drives, whatever the box says.
  engine.BeginRun();  // inside a scan
  for (const auto& c : cases) {
    // Each case overwrites the same value, so each walk from "software" reaches exactly one
    // candidate row.
    registry.SetString(kCurrentUser, "software\\Vendor", "v", c.data);
    for (const bool box : {true, false}) {
      settings.skip_cd_net = box;
      window.problems.clear();
      engine.WalkKey(kCurrentUser, "software");
      EXPECT_EQ(window.problems.size(), (box ? c.listed_with_box : c.listed_without_box) ? 1u : 0u)
          << c.data << (box ? " with the box" : " without");
    }
  }
}

TEST(Drives, NamesRootsAndDrives) {
  // Only 0x80000000 through 0x80000006 have names; the next handle, one below the range, and zero
  // give empty text.
  const std::pair<std::uint32_t, const char*> roots[] = {
      {0x80000000u, "HKEY_CLASSES_ROOT"},     {0x80000001u, "HKEY_CURRENT_USER"},
      {0x80000002u, "HKEY_LOCAL_MACHINE"},    {0x80000003u, "HKEY_USERS"},
      {0x80000004u, "HKEY_PERFORMANCE_DATA"}, {0x80000005u, "HKEY_CURRENT_CONFIG"},
      {0x80000006u, "HKEY_DYN_DATA"},         {0x80000007u, ""},
      {0x7FFFFFFFu, ""},                      {0u, ""},
  };
  for (const auto& [handle, name] : roots) EXPECT_EQ(scan::HkeyText(handle), name) << handle;

  // A root is cut only where the text starts with a letter, a colon and a backslash; quoted,
  // drive-relative ("C:x"), UNC and empty text give none.
  const std::pair<const char*, const char*> stripped[] = {
      {"D:\\setup.exe", "D:\\"}, {"d:\\x", "d:\\"}, {"C:\\", "C:\\"},
      {"\"C:\\x\"", ""},         {"C:x", ""},       {"\\\\server\\share\\x", ""},
      {"", ""},
  };
  for (const auto& [text, root] : stripped) EXPECT_EQ(scan::DriveRootOf(text), root) << text;

  platform::MemoryFileSystem files;
  files.AddDrive('D', platform::kDriveCdRom);
  EXPECT_EQ(scan::DriveTypeOf(files.Drives(), "D:\\"), platform::kDriveCdRom);
  EXPECT_EQ(scan::DriveTypeOf(files.Drives(), "C:\\"), platform::kDriveFixed);
  EXPECT_EQ(scan::DriveTypeOf(files.Drives(), "d:\\"), platform::kDriveUnknown);
  EXPECT_EQ(scan::DriveTypeOf(files.Drives(), "D:"), platform::kDriveUnknown);
  EXPECT_EQ(scan::DriveTypeOf(files.Drives(), "Q:\\"), platform::kDriveUnknown);
}

}  // namespace
