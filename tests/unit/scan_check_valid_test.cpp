#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/strings.h"
#include "platform/memory_file_system.h"
#include "scan/file_reference_check.h"

namespace {

class CheckValidTest : public ::testing::Test {
 protected:
  CheckValidTest() {
    files.AddDrive('D', platform::kDriveFixed);
    files.AddDrive('T', platform::kDriveFixed);
    for (const char* path : {
             "C:\\WINDOWS\\notepad.exe",
             "C:\\WINDOWS\\system\\old.drv",
             "C:\\WINDOWS\\system32\\shell32.dll",
             "C:\\WINDOWS\\system32\\RunDll32.exe",
             "C:\\Program Files\\Vendor\\app.exe",
             "C:\\Program Files\\App 1.0\\app.exe",
             "C:\\Vendor\\a.exe",
             "D:\\Data\\b.dat",
             "C:\\Temp\\a.äöü",
             "C:\\Temp\\ü.exe",
             "D:\\Daten\\Übersicht.dat",
         }) {
      files.AddFile(path);
    }
  }

  // Each case judged as its `sound` says, outside a scan and from a
  // scan's memory alike.
  template <class Cases>
  void ExpectJudgedInAndOutOfAScan(const Cases& cases) {
    for (const bool scanning : {false, true}) {
      if (scanning) check.BeginScan();
      for (const auto& reference : cases) {
        EXPECT_EQ(check.CheckValid(reference.text), reference.sound)
            << reference.text << (scanning ? " in a scan" : "");
      }
      if (scanning) check.EndScan();
    }
  }

  platform::MemoryFileSystem files;
  scan::FileReferenceCheck check{files};
};

struct Reference {
  const char* text;
  bool sound;
};

TEST_F(CheckValidTest, JudgesEachReading) {
  const Reference cases[] = {
      // As it stands: a file or a folder.
      {"C:\\WINDOWS\\notepad.exe", true},
      {"C:\\Program Files\\Vendor", true},
      {"C:\\WINDOWS\\missing.exe", false},
      // Quotes and switches, the Rundll32 forms.
      {"\"C:\\Program Files\\Vendor\\app.exe\" /s", true},
      {"\"C:\\Program Files\\Vendor\\missing.exe\" /s", false},
      {"Rundll32 C:\\WINDOWS\\system32\\shell32.dll,Control_RunDLL", true},
      {"C:\\WINDOWS\\system32\\RunDll32.exe shell32.dll,Control_RunDLL", false},
      {"C:\\Program Files\\App 1.0\\app.exe -x", true},
      {"C:\\Program Files\\Vendor\\app.exe;C:\\other", true},
      // No drive reference, or nothing before it.
      {"notepad.exe", false},
      {":\\WINDOWS\\notepad.exe", false},
      // Drives beyond T: are not judged; the letter's case does not matter.
      {"X:\\tool.exe", true},
      {"u:\\tool.exe", true},
      {"T:\\tool.exe", false},
      // Plain arguments: the reading up to three characters after the first dot.
      {"C:\\Program Files\\Vendor\\app.exe arg", true},
      {"C:\\Program Files\\App 1.0\\app.exe arg", false},
      // A second drive reference.
      {"C:\\Vendor\\a.exe D:\\Data\\b.dat", true},
      {"C:\\Vendor\\missing.exe D:\\Data\\b.dat", false},
      {"C:\\Vendor\\a.exe D:\\Data\\missing.dat", false},
      {"C:\\NoSuch D:\\Data\\b.dat", true},  // a head without "." is accepted
      {"C:\\NoSuch xD:\\Data\\b.dat", false},  // the second part starts one before its letter
      // %SYSTEMROOT% (exactly so) becomes the Windows folder; other "%" cut the text.
      {"C:\\NoSuch %SYSTEMROOT%\\notepad.exe", true},
      {"C:\\NoSuch %SystemRoot%\\notepad.exe", false},
      {"C:\\Vendor\\a.exe %1", true},
      {"C:\\WINDOWS\\system32\\@shell32.dll", true},
      // Positions count characters, not bytes of the UTF-8 text.
      {"C:\\Temp\\a.äöü x", true},          // up to three characters after the dot
      {"C:\\Temp\\a.äöx x", false},
      {"C:\\Temp\\ü.exe D:\\Daten\\Übersicht.dat", true},
      {"ßC:\\Temp\\ü.exe", true},           // one character before the drive
  };
  for (const Reference& reference : cases) {
    EXPECT_EQ(check.CheckValid(reference.text), reference.sound) << reference.text;
  }
}

// A list is sound while any entry may be: deleting it for one missing
// entry would take every other entry with it.
TEST_F(CheckValidTest, JudgesListsEntryByEntry) {
  const Reference cases[] = {
      // The first, a middle or the last entry missing.
      {"C:\\Gone;C:\\WINDOWS;C:\\Program Files\\Vendor", true},
      {"C:\\WINDOWS;C:\\Gone\\bin;C:\\Program Files\\Vendor\\app.exe", true},
      {"C:\\WINDOWS\\notepad.exe;D:\\Gone", true},
      // Every entry a missing drive path; blanks and empty entries do not count.
      {"C:\\Gone;D:\\Gone\\bin", false},
      {"C:\\Gone\\a.exe; ;D:\\Gone\\b.exe;", false},
      {"\"C:\\Gone\\a b\";\"C:\\Gone\\c\"", false},
      // Environment references cannot be judged: such a list is sound.
      {"%SystemRoot%\\system32;%SystemRoot%;C:\\ProgramData\\Tool;C:\\Gone\\bin", true},
      {"%ProgramFiles%\\WindowsPowerShell\\Modules;C:\\Gone\\Modules", true},
      // An entry on a drive beyond T: is not judged either.
      {"C:\\Gone;X:\\Tools", true},
      // One path with a trailing ";" is judged as a single path.
      {"C:\\Gone\\app.exe;", false},
      {"C:\\Program Files\\Vendor\\app.exe;", true},
      {";C:\\Gone\\app.exe", false},
  };
  for (const Reference& reference : cases) {
    EXPECT_EQ(check.CheckValid(reference.text), reference.sound) << reference.text;
  }
}

// Drive paths separated by "," are a list as well (Winlogon's Userinit
// ends its programs with ","). One drive path followed by "," and an icon
// index or a function's name is no list: it is judged by what stands
// before the ",".
TEST_F(CheckValidTest, JudgesCommaListsEntryByEntry) {
  files.AddFile("C:\\WINDOWS\\system32\\userinit.exe");
  files.AddFile("C:\\Vendor\\x.dll");
  const Reference cases[] = {
      // Every entry gone; blank entries do not count.
      {"C:\\Gone\\agent.exe,D:\\Gone\\b.exe", false},
      {"C:\\Gone\\a.exe,,D:\\Gone\\b.exe, ,", false},
      {"\"C:\\Gone\\a.exe\",\"C:\\Gone\\b.exe\"", false},
      // One entry there, wherever it stands; entries keep their arguments.
      {"C:\\Gone\\agent.exe,C:\\WINDOWS\\system32\\userinit.exe,", true},
      {"C:\\WINDOWS\\system32\\userinit.exe,C:\\Gone\\agent.exe", true},
      {"C:\\Gone\\a.exe,D:\\Gone\\b.exe,C:\\WINDOWS\\notepad.exe", true},
      {"\"C:\\Gone\\a.exe\", \"C:\\WINDOWS\\notepad.exe\"", true},
      {"C:\\Gone\\a.exe /s,C:\\Program Files\\Vendor\\app.exe -x", true},
      {"C:\\Gone\\a.exe,C:\\Program Files\\Vendor", true},
      // An entry that cannot be judged keeps the list: a drive the process
      // does not have, one beyond T:, an entry without a drive.
      {"C:\\Gone\\a.exe,H:\\Tools\\b.exe", true},
      {"C:\\Gone\\a.exe,X:\\b.exe", true},
      {"C:\\Gone\\a.exe,%SystemRoot%\\b.exe,D:\\Gone\\c.exe", true},
      // One drive path: an icon index, a function, a name without a drive.
      {"C:\\Gone\\icons.dll,3", false},
      {"C:\\WINDOWS\\system32\\shell32.dll,3", true},
      {"C:\\WINDOWS\\system32\\shell32.dll,-101", true},
      {"Rundll32 C:\\Gone\\x.dll,Entry", false},
      {"C:\\WINDOWS\\system32\\rundll32.exe C:\\Gone\\x.dll,Entry", false},
      {"C:\\WINDOWS\\system32\\rundll32.exe C:\\Vendor\\x.dll,Entry", true},
      {"C:\\Gone\\a.exe,userinit.exe", false},
      {"C:\\Gone\\a.exe, ,", false},
      // A ";" list whose entries are "," lists.
      {"C:\\Gone\\a.exe,C:\\Gone\\b.exe;D:\\Gone", false},
      {"C:\\Gone\\a.exe,C:\\WINDOWS\\notepad.exe;D:\\Gone", true},
      {"D:\\Gone;C:\\Gone\\a.exe,H:\\b.exe", true},
      {"D:\\Gone;C:\\Gone\\icons.dll,3", false},
      {"D:\\Gone;C:\\WINDOWS\\system32\\shell32.dll,3", true},
  };
  ExpectJudgedInAndOutOfAScan(cases);
}

// Text that only looks like a path after the drive letter is not judged.
TEST_F(CheckValidTest, EscapedOrImpossiblePathsAreNotJudged) {
  const Reference cases[] = {
      {"{\"image\":\"C:\\\\Users\\\\me\\\\AppData\\\\Local\\\\a.jpg\",\"size\":12}", true},
      {"C:\\\\Gone\\\\app.exe", true},
      {"C:\\Gone\\\\app.exe", true},
      {"C:\\Gone\\app.exe|more", true},
      {"C:\\Gone\\<name>.exe", true},
      {"C:\\Gone\\*.log", true},
      {"C:\\Gone\\what?.exe", true},
      {"C:\\Gone\\tab\there.exe", true},
      // What stands after the cuts decides: a "|" after a switch is cut off.
      {"C:\\Gone\\app.exe /x|y", false},
      {"\\\\server\\share C:\\Gone\\app.exe", false},  // "\\" before the drive
  };
  for (const Reference& reference : cases) {
    EXPECT_EQ(check.CheckValid(reference.text), reference.sound) << reference.text;
  }
}

// A drive the process does not have (a user's mapped or subst drive, seen
// from an elevated session; an unplugged stick), one that does not answer
// or one of unknown type cannot be judged: paths on it are sound, as on a
// drive beyond T:. Every other drive is judged, whatever its type.
TEST_F(CheckValidTest, DrivesItCannotSeeAreNotJudged) {
  files.AddDrive('E', platform::kDriveRemovable, false);  // a card reader without its card
  files.AddFile("F:\\PortableApps\\app.exe");
  files.AddDrive('F', platform::kDriveRemovable);
  files.AddDrive('G', platform::kDriveFixed);
  files.AddDrive('N', platform::kDriveNetwork);
  files.AddFile("R:\\setup.exe");
  files.AddDrive('R', platform::kDriveCdRom);
  files.AddDrive('S', platform::kDriveCdRom, false);  // no disc
  files.AddDrive('M', platform::kDriveRamDisk);
  files.AddDrive('K', platform::kDriveUnknown);
  const Reference cases[] = {
      // Absent (H:), not ready, of unknown type: not judged.
      {"H:\\Documents\\report.docx", true},
      {"h:\\documents\\report.docx", true},
      {"\"H:\\App\\app.exe\" /s", true},
      {"E:\\PortableApps\\app.exe", true},
      {"S:\\setup.exe", true},
      {"K:\\gone.exe", true},
      // Removable, fixed, network, CD-ROM, RAM disk: judged.
      {"F:\\PortableApps\\app.exe", true},
      {"F:\\PortableApps\\gone.exe", false},
      {"G:\\gone.exe", false},
      {"N:\\share\\gone.exe", false},
      {"R:\\setup.exe", true},
      {"R:\\gone.exe", false},
      {"M:\\temp\\gone.tmp", false},
      // In a list, and as the second path after a program.
      {"C:\\Gone;H:\\Tools", true},
      {"C:\\Gone;G:\\Tools", false},
      {"C:\\Vendor\\a.exe H:\\Data\\b.dat", true},
      {"C:\\Vendor\\a.exe G:\\Data\\b.dat", false},
      {"C:\\Vendor\\missing.exe H:\\Data\\b.dat", false},  // the program decides
  };
  ExpectJudgedInAndOutOfAScan(cases);
}

// The drives are asked for once per scan; outside a scan each judgement
// asks, so a drive that comes or goes is seen.
TEST(CheckValidDrives, AScanAsksForTheDrivesOnce) {
  class CountedDrives : public platform::MemoryFileSystem {
   public:
    std::vector<platform::Drive> Drives() override {
      ++asked;
      return MemoryFileSystem::Drives();
    }
    int asked = 0;
  } files;
  scan::FileReferenceCheck check{files};

  EXPECT_TRUE(check.CheckValid("H:\\gone.exe"));
  EXPECT_TRUE(check.CheckValid("H:\\gone.exe"));
  EXPECT_EQ(files.asked, 2);
  files.AddDrive('H', platform::kDriveNetwork);
  EXPECT_FALSE(check.CheckValid("H:\\gone.exe"));

  files.asked = 0;
  check.BeginScan();
  for (const char* text : {"H:\\gone.exe", "C:\\gone.exe;H:\\gone", "E:\\x.exe", "C:\\Gone"}) {
    check.CheckValid(text);
    check.Drives();
  }
  files.AddDrive('E', platform::kDriveFixed);
  EXPECT_TRUE(check.CheckValid("E:\\other.exe")) << "the scan's drive list stands";
  EXPECT_EQ(files.asked, 1);
  check.EndScan();
  check.BeginScan();
  EXPECT_FALSE(check.CheckValid("E:\\other.exe")) << "a new scan asks again";
  check.EndScan();
}

// 32-bit programs name System32 and are given SysWOW64: a missing System32
// path is asked there too, but for the folders the redirector leaves alone.
TEST_F(CheckValidTest, AsksSystem32PathsInSysWow64Too) {
  for (const char* path : {
           "C:\\WINDOWS\\SysWOW64\\only32.dll",
           "C:\\WINDOWS\\system32\\both.dll",
           "C:\\WINDOWS\\SysWOW64\\both.dll",
           "C:\\WINDOWS\\system32\\only64.dll",
           "C:\\WINDOWS\\SysWOW64\\drivers\\wow.sys",
           "C:\\WINDOWS\\SysWOW64\\drivers\\etc\\hosts32",
           "C:\\WINDOWS\\SysWOW64\\spool\\drivers\\x32.dll",
           "C:\\WINDOWS\\SysWOW64\\catroot2\\x32.cat",
       }) {
    files.AddFile(path);
  }
  files.AddFolder("C:\\WINDOWS\\SysWOW64\\Vendor");
  const Reference cases[] = {
      // Only in SysWOW64, in both, in neither.
      {"C:\\WINDOWS\\system32\\only32.dll", true},
      {"C:\\WINDOWS\\system32\\both.dll", true},
      {"C:\\WINDOWS\\system32\\neither.dll", false},
      {"C:\\WINDOWS\\SysWOW64\\only64.dll", false},  // SysWOW64 means SysWOW64
      // In any letter case, with "/" or doubled separators.
      {"c:\\windows\\SYSTEM32\\ONLY32.DLL", true},
      {"C:/Windows/System32/only32.dll", true},
      {"C:\\WINDOWS\\\\System32\\only32.dll", true},
      // Command lines, icon indexes, folders.
      {"\"C:\\WINDOWS\\system32\\only32.dll\" /s", true},
      {"Rundll32 C:\\WINDOWS\\system32\\only32.dll,Entry", true},
      {"C:\\WINDOWS\\system32\\only32.dll,-101", true},
      {"C:\\WINDOWS\\system32\\Vendor", true},
      {"C:\\WINDOWS\\system32\\Vendor\\gone.exe", false},
      // The redirector's exceptions: drivers\etc, spool, catroot2; drivers is redirected.
      {"C:\\WINDOWS\\system32\\drivers\\wow.sys", true},
      {"C:\\WINDOWS\\system32\\drivers\\etc\\hosts32", false},
      {"C:\\WINDOWS\\system32\\spool\\drivers\\x32.dll", false},
      {"C:\\WINDOWS\\system32\\CatRoot2\\x32.cat", false},
      // %SYSTEMROOT% becomes the Windows folder first; other spellings cut the text.
      {"C:\\NoSuch %SYSTEMROOT%\\system32\\only32.dll", true},
      {"C:\\NoSuch %SYSTEMROOT%\\System32\\neither.dll", false},
      {"C:\\Vendor\\a.exe %SYSTEMROOT%\\system32\\only32.dll", true},
      {"C:\\NoSuch %SystemRoot%\\system32\\only32.dll", false},
  };
  for (const Reference& reference : cases) {
    EXPECT_EQ(check.CheckValid(reference.text), reference.sound) << reference.text;
  }
  // The search for a bare name looks in SysWOW64 as it does in system32.
  const Reference bare[] = {
      {"only32.dll", true},       {"both.dll", true},
      {"only64.dll", true},       {"neither.dll", false},
      {"drivers\\wow.sys", true}, {"drivers\\etc\\hosts32", false},
  };
  for (const Reference& reference : bare) {
    EXPECT_EQ(check.CheckInSysFolders(reference.text), reference.sound) << reference.text;
  }
}

// 32-bit programs name the 64-bit System32 "<Windows>\Sysnative", a folder
// a 64-bit process does not have: such a path is asked below System32, and
// then, as any System32 path, in SysWOW64.
TEST_F(CheckValidTest, AsksSysnativePathsAsSystem32Paths) {
  files.AddFile("C:\\WINDOWS\\SysWOW64\\only32.dll");
  files.AddFile("C:\\Other\\Sysnative\\x.dll");
  files.AddFile("C:\\Other\\System32\\y.dll");
  files.AddFolder("C:\\WINDOWS\\SysWOW64\\Vendor");
  const Reference cases[] = {
      // In System32, in SysWOW64 only, in neither.
      {"C:\\WINDOWS\\Sysnative\\shell32.dll", true},
      {"C:\\WINDOWS\\Sysnative\\only32.dll", true},
      {"c:\\windows\\SYSNATIVE\\missing.dll", false},
      // Letter case, "/" and doubled separators as Windows reads them.
      {"C:/Windows//sysnative/SHELL32.DLL", true},
      {"C:\\WINDOWS\\.\\SysNative\\shell32.dll", true},
      // The folder itself, and folders below it.
      {"C:\\WINDOWS\\Sysnative", true},
      {"C:\\WINDOWS\\Sysnative\\", true},
      {"C:\\WINDOWS\\Sysnative\\Vendor", true},
      // Command lines, icon indexes, %SYSTEMROOT%.
      {"\"C:\\WINDOWS\\Sysnative\\shell32.dll\" /s", true},
      {"C:\\WINDOWS\\Sysnative\\shell32.dll,-101", true},
      {"C:\\NoSuch %SYSTEMROOT%\\Sysnative\\shell32.dll", true},
      {"C:\\NoSuch %SYSTEMROOT%\\Sysnative\\missing.dll", false},
      // Only <Windows>\Sysnative is System32; other folders are asked as they are.
      {"C:\\Other\\Sysnative\\x.dll", true},
      {"C:\\Other\\Sysnative\\y.dll", false},
      {"C:\\WINDOWS\\Sysnative64\\shell32.dll", false},
      {"C:\\WINDOWS\\Temp\\Sysnative\\shell32.dll", false},
  };
  for (const Reference& reference : cases) {
    EXPECT_EQ(check.CheckValid(reference.text), reference.sound) << reference.text;
  }
  EXPECT_TRUE(check.CheckFolderExists("C:\\WINDOWS\\Sysnative"));
  EXPECT_FALSE(check.CheckFileExists("C:\\WINDOWS\\Sysnative"));
  EXPECT_TRUE(check.CheckInSysFolders("Sysnative\\shell32.dll"));

  // A scan remembers the answer by the System32 path: either spelling asks once.
  check.BeginScan();
  const struct {
    const char* first;
    const char* again;
    bool answer;
    int questions;  // System32, then SysWOW64 when missing there
  } asked[] = {
      {"C:\\WINDOWS\\Sysnative\\shell32.dll", "C:\\WINDOWS\\System32\\shell32.dll", true, 1},
      {"C:\\WINDOWS\\system32\\missing.dll", "c:\\windows\\sysnative\\MISSING.DLL", false, 2},
  };
  for (const auto& c : asked) {
    const int before = files.QueryCount();
    EXPECT_EQ(check.CheckFileExists(c.first), c.answer) << c.first;
    EXPECT_EQ(check.CheckFileExists(c.again), c.answer) << c.again;
    EXPECT_EQ(files.QueryCount() - before, c.questions) << c.first;
  }
  check.EndScan();
}

// A path of 260 characters or more is asked like any other; one the file
// system calls too long to name cannot be judged.
TEST_F(CheckValidTest, LongPathsAreAsked) {
  std::string deep = "C:\\ProgramData\\Package Cache";
  while (deep.size() < 300) deep += "\\{0a1b2c3d-4e5f}";
  files.AddFile(deep + "\\setup.exe");
  const std::string present = deep + "\\setup.exe";
  const std::string missing = deep + "\\gone.exe";
  ASSERT_GE(present.size(), 300u);
  const Reference cases[] = {
      {present.c_str(), true},
      {missing.c_str(), false},
  };
  for (const Reference& reference : cases) {
    EXPECT_EQ(check.CheckValid(reference.text), reference.sound) << reference.text;
    EXPECT_EQ(check.CheckValid("\"" + std::string(reference.text) + "\" /uninstall"),
              reference.sound)
        << reference.text;
  }
  files.SetLongestPath(deep.size() + 4);
  EXPECT_TRUE(check.CheckValid(present));
  EXPECT_TRUE(check.CheckValid(missing)) << "too long to name: not judged";
  EXPECT_FALSE(check.CheckValid(deep + "\\x")) << "short enough to be asked";
}

// Windows calls a text with a character no name holds, or a name longer
// than any file system takes, an invalid name, an answer that cannot be
// judged. Such texts are not asked about: a broken reference written with
// quotes, arguments or a long tail is judged by its readings as before.
TEST_F(CheckValidTest, TextsNoNameCanHoldAreNotAsked) {
  const std::string tail(300, 'a');
  const std::string cases[] = {
      "\"C:\\Gone\\app.exe\" /s",
      "C:\\Gone\\app.exe -a:1 -b:2",
      "C:\\Gone\\app.exe /url:http://host/x",
      "Rundll32 C:\\Gone\\x.dll,Run",
      "C:\\Gone\\app.exe " + tail,
      "C:\\Gone\\" + tail + ".exe",
  };
  for (const std::string& text : cases) {
    const int before = files.QueryCount();
    EXPECT_FALSE(check.CheckFolderExists(text)) << text;
    EXPECT_FALSE(check.CheckFileExists(text)) << text;
    EXPECT_EQ(files.QueryCount(), before) << text;
    EXPECT_FALSE(check.CheckValid(text)) << text;
  }
  EXPECT_EQ(files.QueryPath(cases[0]), platform::PathKind::kUnknown) << "what asking would give";
  EXPECT_TRUE(check.CheckValid("\"C:\\Program Files\\Vendor\\app.exe\" -a:1 -b:2"));
  EXPECT_TRUE(check.CheckValid("C:\\Program Files\\Vendor\\app.exe " + tail));
}

TEST_F(CheckValidTest, WhatCannotBeExaminedIsSound) {
  files.AddUnreadable("C:\\Locked");
  EXPECT_TRUE(check.CheckValid("C:\\Locked\\tool.exe"));
  EXPECT_TRUE(check.CheckFolderExists("C:\\Locked\\tool.exe"));
}

TEST_F(CheckValidTest, BoundsItsQueries) {
  check.CheckValid("V:\\tool.exe");
  EXPECT_EQ(files.QueryCount(), 2) << "only the readings as it stands";

  for (const char* unsound : {"C:\\Vendor\\missing.exe D:\\Data\\b.dat",
                              "C:\\Program Files\\App 1.0\\app.exe arg",
                              "C:\\WINDOWS\\system32\\RunDll32.exe shell32.dll,Control_RunDLL"}) {
    const int before = files.QueryCount();
    EXPECT_FALSE(check.CheckValid(unsound));
    EXPECT_LE(files.QueryCount() - before, 12) << unsound;
  }
}

// Within a scan each path is asked about once; letter case does not make
// another path. Each row: what is asked first, then again in another spelling.
TEST_F(CheckValidTest, AScanAsksAboutAPathOnce) {
  files.AddUnreadable("C:\\Locked");
  const struct {
    const char* first;
    const char* again;
    bool folder;  // CheckFolderExists, else CheckFileExists
    bool answer;
  } cases[] = {
      {"C:\\WINDOWS\\notepad.exe", "c:\\windows\\NOTEPAD.EXE", false, true},
      {"C:\\Gone\\app.exe", "c:\\GONE\\App.Exe", false, false},
      {"C:\\Program Files\\Vendor", "C:\\PROGRAM FILES\\vendor", true, true},
      {"C:\\Nowhere", "c:\\nowhere", true, false},
      {"C:\\Locked\\tool", "C:\\LOCKED\\TOOL", true, true},  // cannot be examined: there
      {"C:\\Temp\\ü.exe", "c:\\TEMP\\ü.EXE", false, true},   // only ASCII letters differ
      {"relative.txt", "RELATIVE.TXT", false, false},
  };
  check.BeginScan();
  for (const auto& c : cases) {
    const auto ask = [&](const char* path) {
      return c.folder ? check.CheckFolderExists(path) : check.CheckFileExists(path);
    };
    const int before = files.QueryCount();
    EXPECT_EQ(ask(c.first), c.answer) << c.first;
    EXPECT_EQ(ask(c.again), c.answer) << c.again;
    EXPECT_EQ(ask(c.first), c.answer) << c.first;
    EXPECT_EQ(files.QueryCount() - before, 1) << c.first;
  }
  // A file question and a folder question about one path are one question.
  int before = files.QueryCount();
  EXPECT_FALSE(check.CheckFolderExists("C:\\Vendor\\a.exe"));
  EXPECT_TRUE(check.CheckFileExists("c:\\vendor\\A.EXE"));
  EXPECT_TRUE(check.CheckFolderExists("C:\\Program Files\\Vendor\\"));
  EXPECT_FALSE(check.CheckFileExists("C:\\Program Files\\Vendor\\"));
  EXPECT_TRUE(check.CheckFolderExists("C:\\Locked\\other"));
  EXPECT_FALSE(check.CheckFileExists("C:\\Locked\\other"));
  EXPECT_EQ(files.QueryCount() - before, 3);
  // Paths that differ in the case of a non-ASCII letter are asked about
  // each: how such letters fold is the file system's to say.
  before = files.QueryCount();
  check.CheckFileExists("C:\\Temp\\Ü.exe");
  EXPECT_EQ(files.QueryCount() - before, 1);
  check.EndScan();
}

// A second drive reference inside a path (what the system folders' reading
// makes of a drive path) names nothing anywhere: no question is asked, in a
// scan or outside one.
TEST_F(CheckValidTest, ASecondDriveInsideAPathIsNotAskedAbout) {
  for (bool scanning : {false, true}) {
    if (scanning) check.BeginScan();
    const int before = files.QueryCount();
    EXPECT_FALSE(check.CheckFolderExists("C:\\WINDOWS\\system32\\C:\\App")) << scanning;
    EXPECT_FALSE(check.CheckFileExists("C:\\WINDOWS\\system\\D:\\App\\a.exe")) << scanning;
    EXPECT_FALSE(check.CheckInSysFolders("C:\\App\\a.exe")) << scanning;
    EXPECT_EQ(files.QueryCount(), before) << scanning;
    // One drive reference, or a colon that is no drive's, is asked about.
    EXPECT_FALSE(check.CheckFileExists("C:\\Data\\file.txt:stream")) << scanning;
    EXPECT_EQ(files.QueryCount(), before + 1) << scanning;
    if (scanning) check.EndScan();
  }
}

TEST_F(CheckValidTest, AJudgementIsTheSameFromMemory) {
  const char* const texts[] = {
      "\"C:\\Program Files\\Vendor\\app.exe\" /s",
      "C:\\Vendor\\missing.exe D:\\Data\\b.dat",
      "C:\\Program Files\\App 1.0\\app.exe arg",
      "C:\\Gone;D:\\Gone\\bin",
      "C:\\NoSuch %SYSTEMROOT%\\notepad.exe",
  };
  check.BeginScan();
  for (const char* text : texts) {
    const bool first = check.CheckValid(text);
    const int before = files.QueryCount();
    EXPECT_EQ(check.CheckValid(text), first) << text;
    EXPECT_EQ(check.CheckValid(common::UpperAscii(text)), first) << text;
    EXPECT_EQ(files.QueryCount(), before) << text;
  }
  check.EndScan();
}

// Outside a scan, and in the next scan, the file system is asked again:
// what was created meanwhile is seen.
TEST_F(CheckValidTest, OnlyOneScanRemembers) {
  const char* const path = "C:\\Later\\new.exe";
  EXPECT_FALSE(check.CheckFileExists(path));
  EXPECT_FALSE(check.CheckFileExists(path));
  EXPECT_EQ(files.QueryCount(), 2);

  check.BeginScan();
  EXPECT_FALSE(check.CheckValid(path));
  files.AddFile(path);
  EXPECT_FALSE(check.CheckValid(path)) << "the answers of this scan stand";
  check.EndScan();

  EXPECT_TRUE(check.CheckFileExists(path));
  files.RemoveFile(path);
  check.BeginScan();
  EXPECT_FALSE(check.CheckValid(path));
  files.AddFile(path);
  check.EndScan();
  check.BeginScan();
  EXPECT_TRUE(check.CheckValid(path)) << "a new scan starts with an empty memory";
  check.EndScan();
}

TEST_F(CheckValidTest, FindsFilesInTheSystemFolders) {
  const Reference cases[] = {
      {"notepad.exe", true},      // the Windows folder itself
      {"old.drv", true},          // system
      {"shell32.dll", true},      // system32
      {"missing.dll", false},
      {"C:notepad.exe", false},   // a name with ":" is not looked for in the Windows folder
      {"system32\\shell32.dll", true},
  };
  for (const Reference& reference : cases) {
    EXPECT_EQ(check.CheckInSysFolders(reference.text), reference.sound) << reference.text;
  }
}

TEST_F(CheckValidTest, FollowsTheWindowsFolder) {
  files.SetWindowsFolder("D:\\");
  files.AddFile("D:\\system32\\tool.dll");
  EXPECT_EQ(check.WinDir(), "D:\\");
  EXPECT_TRUE(check.CheckInSysFolders("tool.dll"));
}

TEST_F(CheckValidTest, ExistenceHelpers) {
  EXPECT_TRUE(check.CheckFolderExists("C:\\WINDOWS"));
  EXPECT_FALSE(check.CheckFolderExists("C:\\Nowhere"));
  EXPECT_FALSE(check.CheckFolderExists("\"C:\\WINDOWS\" /s"));
  EXPECT_TRUE(check.CheckFileExists("C:\\WINDOWS\\notepad.exe"));
  EXPECT_FALSE(check.CheckFileExists("C:\\WINDOWS"));

  files.SetSpecialFolder(0x14, "C:\\WINDOWS\\Fonts");
  EXPECT_EQ(check.SpecialFolderPath(0x14), "C:\\WINDOWS\\Fonts");
  EXPECT_EQ(check.SpecialFolderPath(0x26), "");
}

TEST(AddSlash, EndsWithOneBackslash) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"C:\\WINDOWS", "C:\\WINDOWS\\"},
      {"C:\\", "C:\\"},
      {"system32\\", "system32\\"},
  };
  for (const auto& [text, slashed] : cases) EXPECT_EQ(scan::addslash(text), slashed) << text;
}

}  // namespace
