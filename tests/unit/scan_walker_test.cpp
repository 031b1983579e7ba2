/*
 * Drives the scan engine's registry walker over the fixture's in-memory registry, fake file system
 * and fake window, and checks which values it reports. Each test writes values whose data names a
 * file the fake file system does not hold, then calls engine.WalkKey, ScanKey or OnScanPressed and
 * compares window.problems or Locations() with the rows expected. WalkKey does nothing unless a
 * run has begun, and a stop request or EndRun makes it unwind. The cases pin down visit order,
 * handle use, exclusion rules, drive letters, the keys never judged, registry links, value types,
 * untrimmed names, write access and stopping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fakes/scan_fixture.h"

namespace {

using namespace std::string_literals;
using platform::kCurrentUser;
using platform::kLocalMachine;
using platform::kUsers;

// No test adds this path to the fake file system, so a value holding it is reported unless a rule
// or a skipped key spares it.
constexpr const char* kMissing = "C:\\Missing\\app.exe";

class WalkerTest : public fakes::ScanFixture {
 protected:
  // The walker runs inside a scan.
  void SetUp() override { engine.BeginRun(); }

  // Writes a plain string value; the rows for such values carry type 1, as RecordsABrokenReference
  // shows.
  void Broken(platform::RootKey root, const std::string& path, const std::string& name) {
    registry.SetString(root, path, name, kMissing);
  }

  using Place = std::pair<platform::RootKey, const char*>;
  // A broken value at each place; a walk of HKEY_LOCAL_MACHINE and
  // HKEY_USERS (and the user's software as HKCU) lists those of `judged` only.
  template <std::size_t kLeft, std::size_t kJudged>
  void ExpectOnlyJudgedListed(const Place (&left_alone)[kLeft], const Place (&judged)[kJudged]) {
    for (const auto& [root, path] : left_alone) Broken(root, path, "v");
    for (const auto& [root, path] : judged) Broken(root, path, "v");
    // HKLM and HKU are walked from the top of the hive with an empty path. HKCU is walked from
    // "software" only, so every place the tests pass here sits under HKLM or HKU.
    engine.WalkKey(kLocalMachine, "");
    engine.WalkKey(kUsers, "");
    engine.WalkKey(kCurrentUser, "software");  // the HKCU area's own spelling
    std::vector<std::string> expected;
    // Builds the expected line: kUsers with "S-1-5-21-7\\Software\\Microsoft\\Installers" gives
    // "HKEY_USERS\\S-1-5-21-7\\Software\\Microsoft\\Installers". There is one line per place
    // because each place holds one broken value.
    for (const auto& [root, path] : judged) expected.push_back(scan::HkeyText(root) + "\\" + path);
    std::vector<std::string> found = Locations();
    // Both lists are sorted, so this helper checks only which keys are listed and not the order of
    // the walk.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
};

TEST_F(WalkerTest, RecordsABrokenReference) {
  Broken(kCurrentUser, "software\\Vendor", "Tool");
  engine.WalkKey(kCurrentUser, "software");

  // The row keeps the key path without the root's name, followed by the value name, the data as
  // stored and type 1.
  EXPECT_EQ(window.problems,
            (std::vector<scan::ProblemEntry>{{kCurrentUser, "software\\Vendor", "Tool",
                                              kMissing, 1, 0}}));
  EXPECT_EQ(engine.ProblemCount(), 1);
}

TEST_F(WalkerTest, JudgesValuesBeforeEnteringSubKeys) {
  Broken(kCurrentUser, "software\\Vendor\\Inner", "deep");
  Broken(kCurrentUser, "software\\Vendor", "first");
  Broken(kCurrentUser, "software\\Vendor", "second");
  Broken(kCurrentUser, "software\\Vendor\\Also", "deep");
  // The expected list puts Also before Inner although Inner was written first. Values of the start
  // key come before any of its sub-keys.
  engine.WalkKey(kCurrentUser, "software\\Vendor");

  std::vector<std::string> found;
  for (const scan::ProblemEntry& row : window.problems) {
    // Joins the root's text and the key path with a backslash.
    found.push_back(scan::ProblemLocation(row.root, row.key_path) + " " + row.value_name);
  }
  EXPECT_EQ(found, (std::vector<std::string>{
                       "HKEY_CURRENT_USER\\software\\Vendor first",
                       "HKEY_CURRENT_USER\\software\\Vendor second",
                       "HKEY_CURRENT_USER\\software\\Vendor\\Also deep",
                       "HKEY_CURRENT_USER\\software\\Vendor\\Inner deep",
                   }));
}

TEST_F(WalkerTest, KeepsOneHandleOpenPerLevel) {
  Broken(kCurrentUser, "software\\A\\B\\C", "deep");
  std::size_t open_at_value = 0;
  window.on_yield = [&] {
    // The first yield comes at the only value, which sits in C, the deepest key. Four open handles
    // there means each level from the start key down holds exactly one.
    if (window.yields == 1) open_at_value = registry.OpenHandleCount();
  };
  engine.WalkKey(kCurrentUser, "software");
  EXPECT_EQ(open_at_value, 4u);  // software, A, B, C
}

// An enabled rule without the must-begin option.
scan::ExcludeRule Rule(std::string text) { return {std::move(text), "No", true}; }

// A set of rules, and whether the single value software\Vendor "Tool" = kMissing must still be
// reported under it.
struct RuleCase {
  std::vector<scan::ExcludeRule> rules;
  bool reported;
};

TEST_F(WalkerTest, ExclusionRulesMatchAsTheirOptionsSay) {
  Broken(kCurrentUser, "software\\Vendor", "Tool");
  // Together the cases show that the value's text is the key path, "::", the value name, " :: "
  // and the data, as the fifth rule covers whole. Matching ignores letter case, and an empty rule
  // matches anything. A must-begin rule, marked by the fourth field, has to match from the first
  // character. A key's own path is tested too, which is why "software\\Vendor" keeps the walker
  // out of that sub-key.
  const RuleCase cases[] = {
      {{}, true},
      {{Rule("Vendor::Tool")}, false},
      {{Rule("app.exe")}, false},
      {{Rule("")}, false},
      {{Rule("software\\Vendor::Tool :: C:\\Missing\\app.exe")}, false},
      {{Rule("other"), Rule("Tool :: C:")}, false},
      {{Rule("vendor::TOOL")}, false},            // letter case ignored, as the registry does
      {{{"SOFTWARE\\VENDOR", "Yes", true, true}}, false},
      {{{"Software\\Vendor\\", "Yes", true, true}}, true},
      {{Rule("HKEY_CURRENT_USER")}, true},        // the root is not part of the text
      {{Rule("Vendor\\")}, true},                 // the key's text has no trailing "\"
      {{Rule("software\\Vendor")}, false},        // the sub-key is not entered
      {{{"Vendor::Tool", "No", false}}, true},    // a cleared check box takes no part
      {{{"Vendor::Tool", "Yes", true, true}}, true},    // must begin: it occurs, but later
      {{{"software\\Vendor", "Yes", true, true}}, false},
      {{{"software\\Vendor::Tool", "Yes", true, true}}, false},
      {{{"Vendor::Tool", "Ja", true}}, false},    // another language's option: anywhere
      {{{"Vendor::Tool", "", true}}, false},      // a line without the column: anywhere
  };
  // Only the rules and the rows are reset between cases; the registry keeps the same broken value
  // for every walk.
  for (const RuleCase& c : cases) {
    settings.exclusions = c.rules;
    window.problems.clear();
    engine.WalkKey(kCurrentUser, "software");
    // The message names the last rule, so a failing case can be found among the eighteen.
    EXPECT_EQ(window.problems.size(), c.reported ? 1u : 0u)
        << (c.rules.empty() ? "(no rules)" : c.rules.back().text + " / " + c.rules.back().must_begin_column);
  }
  // The rule's option decides, never the option's word.
  EXPECT_EQ(std::count(texts.requested().begin(), texts.requested().end(),
                       "HIVECARE_REGCLEANER_STRING_46"),
            0);
}

// Sub-keys in any script: a rule typed with capitals keeps the key's values.
TEST_F(WalkerTest, ExclusionRulesIgnoreLetterCaseInAnyScript) {
  // Cyrillic and Greek names, one with an accented letter. The capitalised must-begin rule must
  // still match them, which needs case folding beyond ASCII.
  Broken(kCurrentUser, "software\\Программа\\σοφία", "Tool");
  Broken(kCurrentUser, "software\\Other", "Tool");
  settings.exclusions = {{"Software\\ПРОГРАММА\\ΣΟΦΊΑ", "Yes", true, true}};
  engine.WalkKey(kCurrentUser, "software");
  EXPECT_EQ(Locations(), std::vector<std::string>{"HKEY_CURRENT_USER\\software\\Other"});
}

// A value at the hive's top has an empty key path, so its location is "HKEY_USERS\\" with a
// trailing backslash.
TEST_F(WalkerTest, WalksFromTheTopOfAHive) {
  Broken(kUsers, "", "Tool");
  Broken(kUsers, "S-1\\Software", "Inner");
  engine.WalkKey(kUsers, "");
  EXPECT_EQ(Locations(),
            (std::vector<std::string>{"HKEY_USERS\\", "HKEY_USERS\\S-1\\Software"}));

  window.problems.clear();
  // At the top the value's text begins with "::", because nothing precedes it. The rule therefore
  // spares Tool, while Inner under S-1\Software stays listed.
  settings.exclusions = {Rule("::Tool :: C:\\Missing\\app.exe")};
  engine.WalkKey(kUsers, "");
  EXPECT_EQ(Locations(), (std::vector<std::string>{"HKEY_USERS\\S-1\\Software"}));
}

TEST_F(WalkerTest, JudgesDrivesAToPOnly) {
  // Drives A, P, Q, T and Z are all present as fixed drives. Q, T and Z still go unreported, so
  // the letter range alone decides, and present drives beyond P are never judged.
  for (const char letter : {'A', 'P', 'Q', 'T', 'Z'}) files.AddDrive(letter, platform::kDriveFixed);
  const std::pair<const char*, bool> cases[] = {
      {"A:\\missing.exe", true},  {"P:\\missing.exe", true},  {"p:\\missing.exe", true},
      {"Q:\\missing.exe", false}, {"T:\\missing.exe", false}, {"Z:\\missing.exe", false},
      {"1:\\missing.exe", false}, {":\\missing.exe", true},   // no letter: the check decides
      {"\"P:\\missing.exe\" /s", true},
      {"%SystemRoot%\\system32\\missing.dll", false},  // no drive reference at all
  };
  for (const auto& [data, reported] : cases) {
    // The same value is overwritten for each case, so each walk sees exactly one datum.
    registry.SetString(kCurrentUser, "software\\Vendor", "v", data);
    window.problems.clear();
    engine.WalkKey(kCurrentUser, "software");
    EXPECT_EQ(window.problems.size(), reported ? 1u : 0u) << data;
  }
}

TEST_F(WalkerTest, LeavesClassRegistrationsAlone) {
  for (const char* path : {"Interface", "TYPELIB", "clsid", "Software\\Classes\\X",
                           "SOFTWARE\\classesExtra", "Other\\software\\CLASSES",
                           "Other\\CLSID", "Other\\Interface", "CLSIDs"}) {
    // Only CLSIDs and the CLSID and Interface keys below Other are expected. The top-level
    // Interface, TYPELIB and clsid keys are skipped in any letter case, and so is every path
    // holding software\classes in any case, including classesExtra and the one below Other.
    Broken(kLocalMachine, path, "v");
  }
  engine.WalkKey(kLocalMachine, "");
  EXPECT_EQ(Locations(), (std::vector<std::string>{"HKEY_LOCAL_MACHINE\\CLSIDs",
                                                   "HKEY_LOCAL_MACHINE\\Other\\CLSID",
                                                   "HKEY_LOCAL_MACHINE\\Other\\Interface"}));

  // Started right at such a key, the walker does not look inside.
  window.problems.clear();
  // The start keys are given in other letter cases, and neither walk reports anything.
  engine.WalkKey(kLocalMachine, "interface");
  engine.WalkKey(kLocalMachine, "Software\\Classes");
  EXPECT_TRUE(window.problems.empty());
}

// The same classes as 64-bit Windows also shows them: the 32-bit view, and
// each user's classes hive loaded beside the user's own.
TEST_F(WalkerTest, LeavesEveryViewOfTheClassesAlone) {
  for (const char* path : {"Software\\Wow6432Node\\Classes\\CLSID\\{1}",
                           "SOFTWARE\\WOW6432NODE\\CLASSES", "software\\wow6432node\\classes\\.txt",
                           "Software\\Wow6432Node\\Vendor"}) {
    // Every Wow6432Node\Classes path is skipped in any case and at any depth, while
    // Wow6432Node\Vendor is still walked.
    Broken(kLocalMachine, path, "v");
  }
  for (const char* path : {"S-1-5-21-7_Classes\\CLSID", "S-1-5-21-8_CLASSES", "S-1-5-21-7\\X_Classes",
                           "S-1-5-21-7_ClassesOld"}) {
    // A user key named with the suffix _Classes is skipped together with its sub-keys. X_Classes
    // below a SID, and _ClassesOld, are walked as usual.
    Broken(kUsers, path, "v");
  }
  engine.WalkKey(kLocalMachine, "");
  engine.WalkKey(kUsers, "");
  EXPECT_EQ(Locations(),
            (std::vector<std::string>{"HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Vendor",
                                      "HKEY_USERS\\S-1-5-21-7\\X_Classes",
                                      "HKEY_USERS\\S-1-5-21-7_ClassesOld"}));
}

// Windows Installer's records name files that may be missing on purpose;
// deleting them breaks the product's repair and uninstall.
TEST_F(WalkerTest, LeavesWindowsInstallerRecordsAlone) {
  const Place left_alone[] = {
      {kLocalMachine,
       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\AB"},
      {kLocalMachine, "software\\microsoft\\windows\\currentversion\\installer"},
      {kLocalMachine, "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Installer\\Products\\12"},
      {kLocalMachine, "Software\\Wow6432Node\\Microsoft\\Installer"},
      {kUsers, "S-1-5-21-7\\Software\\Microsoft\\Installer\\Products\\12"},
      {kUsers, "S-1-5-21-7\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\INSTALLER\\X"},
      {kUsers, ".DEFAULT\\Software\\Microsoft\\Installer"},
      {kUsers, "Mounted\\Software\\Classes\\Installer\\Features"},
  };
  // Neighbours that only look alike are walked as ever.
  const Place judged[] = {
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\InstallerOld"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer2\\X"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\MyInstaller"},
      {kLocalMachine, "SOFTWARE\\Vendor\\Installer"},
      {kUsers, "S-1-5-21-7\\Software\\Microsoft\\Installers"},
  };
  // The neighbours InstallerOld, Installer2, MyInstaller, Vendor\Installer and Installers are all
  // listed, so an Installer key is recognised only by its whole name at its known places.
  ExpectOnlyJudgedListed(left_alone, judged);

  // Started right at such a key, or with the user's hive as HKCU, the
  // walker does not look inside.
  window.problems.clear();
  // HKCU is walked from "software", so the check must also apply to paths relative to the user's
  // own hive.
  Broken(kCurrentUser, "Software\\Microsoft\\Installer\\Products", "v");
  engine.WalkKey(kCurrentUser, "software");
  engine.WalkKey(kLocalMachine, "SOFTWARE\\Microsoft\\Installer");
  EXPECT_TRUE(window.problems.empty());
}

// Windows' own records name files that may be missing on purpose or only
// for now; deleting one breaks a logon, a restart's pending work, a service.
TEST_F(WalkerTest, NeverJudgesWindowsOwnRecords) {
  const Place left_alone[] = {
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"},
      {kLocalMachine, "software\\microsoft\\windows nt\\currentversion\\winlogon\\Notify\\X"},
      {kLocalMachine, "SOFTWARE\\WOW6432Node\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"},
      {kLocalMachine, "SYSTEM\\ControlSet001\\Control\\Session Manager"},
      {kLocalMachine, "SYSTEM\\ControlSet002\\Control\\Session Manager\\Memory Management"},
      {kLocalMachine, "SYSTEM\\currentcontrolset\\control\\SESSION MANAGER\\KnownDLLs"},
      {kLocalMachine, "SYSTEM\\ControlSet001\\Services\\Svc\\Parameters"},
      {kLocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Svc"},
      {kLocalMachine, "OfflineSystem\\ControlSet001\\Services\\Svc"},  // a hive mounted below
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-7"},
      {kLocalMachine, "SOFTWARE\\Policies\\Vendor\\App"},
      {kLocalMachine, "SOFTWARE\\Wow6432Node\\Policies\\Vendor"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\DisallowRun"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx\\0001"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto Update"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SideBySide\\Winners"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"},
      {kUsers, "S-1-5-21-7\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"},
      {kUsers, "S-1-5-21-7\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce"},
      {kUsers, ".DEFAULT\\Software\\Policies\\Microsoft"},
      {kUsers, "S-1-5-21-7\\SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINLOGON"},
  };
  // Neighbours that only look alike are walked as ever, and so is Run.
  const Place judged[] = {
      {kLocalMachine, "SOFTWARE\\VendorPolicies"},
      {kLocalMachine, "SOFTWARE\\Vendor\\Policies"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceOld"},
      {kLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\WinlogonBackup"},
      {kLocalMachine, "SYSTEM\\ControlSet001\\Services2"},
      {kLocalMachine, "SYSTEM\\ControlSetX\\Services"},
      {kLocalMachine, "SYSTEM\\ControlSet001\\Control\\Session Manager2"},
      {kLocalMachine, "SYSTEM\\ControlSet001\\Control\\Print"},
      {kLocalMachine, "SOFTWARE\\Vendor\\Services"},
      {kUsers, "S-1-5-21-7\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell FoldersOld"},
  };
  // ControlSetX and Services2 are listed while ControlSet001, ControlSet002 and CurrentControlSet
  // are skipped, even below OfflineSystem. Run and RunOnceOld are walked, but RunOnce and
  // RunOnceEx are not.
  ExpectOnlyJudgedListed(left_alone, judged);

  // The user's own hive as HKEY_CURRENT_USER, and a walk started inside a record.
  window.problems.clear();
  // Policies under the user's CurrentVersion is skipped in the HKCU area just as under HKLM.
  Broken(kCurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", "v");
  engine.WalkKey(kCurrentUser, "software");
  // The walk starts inside a skipped record, so nothing below it is judged.
  engine.WalkKey(kLocalMachine, "SYSTEM\\ControlSet001\\Services");
  EXPECT_TRUE(window.problems.empty());
}

// A registry link leads to a key that is walked where it lives: its values
// are listed once, under their real key, and no walk goes round a loop.
TEST_F(WalkerTest, WalksEachKeyOnceWhereItLives) {
  Broken(kLocalMachine, "SYSTEM\\ControlSet001\\Control\\Print\\Printers\\P", "v");
  // AddLink takes the link's root and path, then the target's root and path. Each expected row
  // names the target key, never the link.
  registry.AddLink(kLocalMachine, "SYSTEM\\CurrentControlSet", kLocalMachine, "SYSTEM\\ControlSet001");
  Broken(kLocalMachine, "SOFTWARE\\Vendor\\App Paths\\x.exe", "");
  registry.AddLink(kLocalMachine, "SOFTWARE\\Wow6432Node\\Vendor\\App Paths", kLocalMachine,
                   "SOFTWARE\\Vendor\\App Paths");
  Broken(kLocalMachine, "SOFTWARE\\Loop", "v");
  // Up points back at its own parent. L1 and L2 point at each other, and Dangling points at a key
  // that does not exist. All three must end without rows and without looping.
  registry.AddLink(kLocalMachine, "SOFTWARE\\Loop\\Up", kLocalMachine, "SOFTWARE\\Loop");
  registry.AddLink(kLocalMachine, "SOFTWARE\\L1", kLocalMachine, "SOFTWARE\\L2");
  registry.AddLink(kLocalMachine, "SOFTWARE\\L2", kLocalMachine, "SOFTWARE\\L1");
  registry.AddLink(kLocalMachine, "SOFTWARE\\Dangling", kLocalMachine, "SOFTWARE\\Nowhere");
  Broken(kUsers, ".DEFAULT\\Software\\Vendor", "v");
  registry.AddLink(kUsers, "S-1-5-18", kUsers, ".DEFAULT");

  engine.WalkKey(kLocalMachine, "");
  engine.WalkKey(kUsers, "");
  EXPECT_EQ(Locations(), (std::vector<std::string>{
                             "HKEY_LOCAL_MACHINE\\SOFTWARE\\Loop",
                             "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\App Paths\\x.exe",
                             "HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Control\\Print\\Printers\\P",
                             "HKEY_USERS\\.DEFAULT\\Software\\Vendor",
                         }));
}

// In the user's own hive and in the areas' start keys alike.
TEST_F(WalkerTest, ScansEachKeyOnceInEveryArea) {
  // Links a key in HKCU to the same hive reached through HKU and the SID, so both paths name one
  // key.
  registry.SetCurrentUserSid("S-1-5-21-7");
  Broken(kCurrentUser, "software\\Vendor\\Real", "v");
  registry.AddLink(kCurrentUser, "software\\Vendor\\Link", kUsers, "S-1-5-21-7\\software\\Vendor\\Real");
  registry.SetString(kLocalMachine, "SOFTWARE\\Classes\\CLSID\\{1}\\InprocServer32", "",
                     kMissing);
  registry.AddLink(kLocalMachine, "SOFTWARE\\Classes\\CLSID\\{2}", kLocalMachine,
                   "SOFTWARE\\Classes\\CLSID\\{1}");
  Broken(kLocalMachine, "SYSTEM\\ControlSet001\\Services\\VxD\\drv", "v");
  registry.AddLink(kLocalMachine, "SYSTEM\\CurrentControlSet", kLocalMachine, "SYSTEM\\ControlSet001");
  const std::string shared = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
  registry.SetDword(kLocalMachine, shared, "C:\\Missing\\shared.dll", 1);
  registry.SetDword(kLocalMachine, "SOFTWARE\\Vendor\\Dlls", "C:\\Missing\\other.dll", 1);
  registry.AddLink(kLocalMachine, shared + "\\Vendor", kLocalMachine, "SOFTWARE\\Vendor\\Dlls");
  const std::string fonts = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
  registry.SetString(kLocalMachine, fonts, "Gone", "C:\\Missing\\gone.ttf");
  registry.SetString(kLocalMachine, "SOFTWARE\\Vendor\\Fonts", "Other", "C:\\Missing\\other.ttf");
  registry.AddLink(kLocalMachine, fonts + "\\Vendor", kLocalMachine, "SOFTWARE\\Vendor\\Fonts");
  // The other font list's start key leads to the same key: scanned once.
  registry.AddLink(kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts", kLocalMachine,
                   fonts);
  registry.SetString(kLocalMachine, "SOFTWARE\\Classes\\.real", "", "realfile");
  registry.SetString(kLocalMachine, "SOFTWARE\\Classes\\.real", "x", kMissing);
  registry.AddLink(kLocalMachine, "SOFTWARE\\Classes\\.alias", kLocalMachine, "SOFTWARE\\Classes\\.real");
  // Each area scans its own start key. Values reached only through a link to a key outside that
  // start key, other.dll and other.ttf, are not listed. Keys reached twice, through CLSID\{2},
  // CurrentControlSet, the second fonts key or .alias, give one row each.
  for (const char* area : {"HKCU", "COM", "VDD", "DLL", "FONT", "IFA"}) engine.ScanKey(area);
  EXPECT_EQ(Locations(), (std::vector<std::string>{
                             "HKEY_CURRENT_USER\\software\\Vendor\\Real",
                             "HKEY_LOCAL_MACHINE\\software\\classes\\CLSID\\{1}\\InprocServer32",
                             "HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Services\\VxD\\drv",
                             "HKEY_LOCAL_MACHINE\\" + shared,
                             "HKEY_LOCAL_MACHINE\\" + fonts,
                             "HKEY_CLASSES_ROOT\\.real",
                         }));
}

TEST_F(WalkerTest, JudgesOnlyWhatTheTextShows) {
  // The s suffix keeps the embedded NULs, so the multi-string holds two entries, and its second
  // entry is missing. No multi-string row is expected, nor any row for binary or DWORD data.
  registry.SetString(kCurrentUser, "software\\Vendor", "multi", "C:\\WINDOWS\0C:\\Missing\\x.exe\0\0"s,
                     platform::kRegMultiSz);
  registry.SetString(kCurrentUser, "software\\Vendor", "broken", kMissing);
  registry.SetRaw(kCurrentUser, "software\\Vendor", "binary", platform::kRegBinary, "C:\\Missing\\b");
  registry.SetString(kCurrentUser, "software\\Vendor", "expand", "%SystemRoot%\\system32\\x.dll",
                     platform::kRegExpandSz);
  // This expandable string is reported with type 2 and its data unexpanded. The one starting with
  // %SystemRoot% names no drive and is left alone.
  registry.SetString(kCurrentUser, "software\\Vendor", "expanded", "C:\\Missing\\%x%.dll",
                     platform::kRegExpandSz);
  registry.SetDword(kCurrentUser, "software\\Vendor", "number", 0xFFFFFFFF);
  engine.WalkKey(kCurrentUser, "software");

  std::vector<std::string> found;
  for (const scan::ProblemEntry& row : window.problems) {
    found.push_back(row.value_name + " " + std::to_string(row.reg_type) + " " + row.value_data);
  }
  EXPECT_EQ(found, (std::vector<std::string>{"broken 1 C:\\Missing\\app.exe",
                                             "expanded 2 C:\\Missing\\%x%.dll"}));
}

TEST_F(WalkerTest, SkipsNamesThatOnlyOpenUntrimmed) {
  // Keys and values whose names have leading or trailing spaces are skipped, and so is everything
  // below such keys, such as Below.
  Broken(kCurrentUser, "software\\ Spaced \\Below", "v");
  Broken(kCurrentUser, "software\\   ", "v");
  Broken(kCurrentUser, "software\\Vendor", " Tool ");
  Broken(kCurrentUser, "software\\Vendor", "Kept");
  engine.WalkKey(kCurrentUser, "software");
  ASSERT_EQ(window.problems.size(), 1u);
  EXPECT_EQ(window.problems[0].value_name, "Kept");
}

TEST_F(WalkerTest, SkipsKeysItMayNotWrite) {
  Broken(kCurrentUser, "software\\A", "v");
  Broken(kCurrentUser, "software\\B", "v");
  Broken(kCurrentUser, "software\\B\\Below", "v");
  Broken(kCurrentUser, "software\\C", "v");
  // B and its sub-key Below are both absent from the expected list, while C after it is still
  // walked.
  registry.SetAccess(kCurrentUser, "software\\B", platform::MemoryRegistry::Access::kReadOnly);
  engine.WalkKey(kCurrentUser, "software");
  EXPECT_EQ(Locations(), (std::vector<std::string>{"HKEY_CURRENT_USER\\software\\A",
                                                   "HKEY_CURRENT_USER\\software\\C"}));
}

TEST_F(WalkerTest, ReturnsAtOnceWhenStopped) {
  Broken(kCurrentUser, "software\\Vendor", "Tool");
  engine.RequestStop();
  // A stop requested before the walk leaves no rows and no file queries: the walker returns before
  // judging anything.
  engine.WalkKey(kCurrentUser, "software");
  EXPECT_TRUE(window.problems.empty());
  EXPECT_EQ(files.QueryCount(), 0);
}

TEST_F(WalkerTest, UnwindsAtTheStopTestAfterAnyItem) {
  for (int i = 0; i < 3; ++i) {
    Broken(kCurrentUser, "software\\A\\B", "v" + std::to_string(i));
    Broken(kCurrentUser, "software\\C", "v" + std::to_string(i));
  }
  // A stop asked (a second press, a close) and the end of the run both stop it.
  for (const bool asked : {true, false}) {
    // There is one yield per value and one per sub-key entered: A, B and C. Each of the nine
    // points is tried with RequestStop and again with EndRun.
    for (int stop_at = 1; stop_at <= 9; ++stop_at) {  // 6 values and 3 sub-keys
      // BeginRun starts a new run for every round, since the previous round ended its run or asked
      // for a stop.
      engine.BeginRun();
      window.problems.clear();
      window.yields = 0;
      std::size_t rows_at_stop = 0;
      int queries_at_stop = 0;
      window.on_yield = [&] {
        if (window.yields != stop_at) return;
        if (asked) {
          engine.RequestStop();
        } else {
          engine.EndRun();
        }
        rows_at_stop = window.problems.size();
        // These counts are taken at the stop. The checks after the walk require that no row and no
        // file query is added later.
        queries_at_stop = files.QueryCount();
      };
      engine.WalkKey(kCurrentUser, "software");
      EXPECT_EQ(window.problems.size(), rows_at_stop) << stop_at;
      EXPECT_EQ(files.QueryCount(), queries_at_stop) << "nothing judged after the stop";
      // Every handle opened on the way down is closed during the unwind, whichever item the stop
      // came after.
      EXPECT_EQ(registry.OpenHandleCount(), 0u) << stop_at;
    }
  }
}

// The current user's hive is both HKEY_CURRENT_USER and HKEY_USERS\<SID>.
class CurrentUserTwiceTest : public fakes::ScanFixture {
 protected:
  // This SID names the current user's hive, which the registry also serves as HKEY_CURRENT_USER.
  static constexpr const char* kSid = "S-1-5-21-1-2-3-1001";

  void SetUp() override {
    registry.SetCurrentUserSid(kSid);
    // Values written through HKCU also appear under HKU at kSid. The user ending in 1002 is a
    // second, unrelated hive.
    registry.SetString(kCurrentUser, "Software\\Vendor", "Tool", kMissing);
    registry.SetString(kCurrentUser, "Environment", "Tool", kMissing);
    registry.SetString(kUsers, "S-1-5-21-9-9-9-1002\\Software\\Vendor", "Tool", kMissing);
  }
};

TEST_F(CurrentUserTwiceTest, ListsEachValueOfTheCurrentUserOnce) {
  CheckAreas({"HKCU", "HKU"});
  engine.OnScanPressed();
  // Software\Vendor is listed once, under HKCU, in the HKCU area's spelling "software". The HKU
  // walk skips that user's Software key but still reports Environment, which the HKCU area never
  // walks.
  EXPECT_EQ(Locations(), (std::vector<std::string>{
                             "HKEY_CURRENT_USER\\software\\Vendor",
                             "HKEY_USERS\\S-1-5-21-1-2-3-1001\\Environment",
                             "HKEY_USERS\\S-1-5-21-9-9-9-1002\\Software\\Vendor",
                         }));
}

TEST_F(CurrentUserTwiceTest, WalksTheCurrentUsersSoftwareUnderUsersWhenAlone) {
  CheckAreas({"HKU"});
  engine.OnScanPressed();
  // Without the HKCU area, the current user's Software key is walked under HKU like any other
  // user's.
  EXPECT_EQ(Locations(), (std::vector<std::string>{
                             "HKEY_USERS\\S-1-5-21-1-2-3-1001\\Environment",
                             "HKEY_USERS\\S-1-5-21-1-2-3-1001\\Software\\Vendor",
                             "HKEY_USERS\\S-1-5-21-9-9-9-1002\\Software\\Vendor",
                         }));
}

using CurrentUserCaseTest = fakes::ScanFixture;

TEST_F(CurrentUserCaseTest, SkipsTheSoftwareKeyInAnyLetterCaseOnly) {
  // The key is stored with a lower-case SID and an upper-case SOFTWARE, and the SID is set in
  // upper case. The skip must match both in any letter case.
  registry.AddKey(kUsers, "s-1-5-21-1-2-3-1001\\SOFTWARE");
  registry.SetCurrentUserSid("S-1-5-21-1-2-3-1001");
  registry.SetString(kCurrentUser, "software\\Vendor", "Tool", kMissing);
  registry.SetString(kCurrentUser, "SoftwareOld", "Tool", kMissing);  // not what "HKCU" walks
  CheckAreas({"HKCU", "HKU"});
  engine.OnScanPressed();
  // SoftwareOld is not the Software key, so the HKU walk still lists it, spelled with the SID as
  // stored.
  EXPECT_EQ(Locations(), (std::vector<std::string>{
                             "HKEY_CURRENT_USER\\software\\Vendor",
                             "HKEY_USERS\\s-1-5-21-1-2-3-1001\\SoftwareOld",
                         }));
}

}  // namespace
