/*
 * Table-driven tests of three path helpers. CannotExist says whether a text could never name a
 * file on any file system. SysWow64Counterpart rewrites a path below <Windows>\System32 to the
 * same path below SysWOW64, and System32ForSysnative rewrites a path below <Windows>\Sysnative to
 * System32. Each table row pairs an input with its expected answer, and every check streams the
 * input so a failing row names itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scan/path_syntax.h"
#include "scan/system32_redirection.h"

namespace {

TEST(CannotExist, TextsNoFileSystemHasANameBy) {
  // 255 is the longest name that passes. long_name, one longer, is flagged whether it is the last
  // part, a folder, or the whole relative text.
  const std::string long_name(256, 'n');
  const std::string longest_name(255, 'n');
  // Per the trailing comment, the four bytes at the end count as two units, so this name passes at
  // 130 units. With 126 more letters it reaches 256 units and is flagged.
  const std::string long_wide_name = std::string(128, 'n') + "\xF0\x9F\x98\x80";  // 130 units
  const struct {
    std::string text;
    bool cannot_exist;
  } cases[] = {
      // Paths, relative or absolute, with a stream or in the long form.
      {"C:\\Program Files\\Vendor\\app.exe", false},
      {"C:/Program Files/Vendor", false},
      {"relative\\name.txt", false},
      {"C:name.txt", false},
      {"C:\\Data\\file.txt:stream", false},
      {"C:\\Data\\file.txt:stream:$DATA", false},
      {"C:\\Gone\\app.exe /arg:value", false},  // a stream of "app.exe /arg": asked
      {"\\\\?\\C:\\Program Files\\Vendor", false},
      {"\\\\server\\share\\x", false},
      {"", false},
      {"C:\\" + longest_name + "\\x", false},
      {"C:\\" + long_wide_name, false},
      // Characters no name holds.
      {"\"C:\\Program Files\\Vendor\\app.exe\" /s", true},
      {"C:\\Gone\\app.exe|more", true},
      {"C:\\Gone\\<name>.exe", true},
      {"C:\\Gone\\*.log", true},
      {"C:\\Gone\\what?.exe", true},
      {"C:\\Gone\\tab\there.exe", true},
      // A colon inside a folder's name, or more than a stream takes.
      {"C:\\WINDOWS\\system32\\C:\\App", true},
      {"Rundll32 C:\\WINDOWS\\system32\\shell32.dll,Control_RunDLL", true},
      {"C:\\Gone\\app.exe /url:http://host/x", true},
      {"C:\\Gone\\app.exe -a:1 -b:2", true},
      {"C:\\Data\\file.txt:stream:DATA", true},
      {"C:\\Data\\a:b:$DATA:c", true},
      {"\\\\?\\C:\\x:y\\z", true},
      // A name longer than any file system takes, wherever it stands.
      {"C:\\" + long_name, true},
      {"C:\\" + long_name + "\\x.exe", true},
      {long_name, true},
      {"C:\\" + long_wide_name + std::string(126, 'n'), true},  // 256 units in 259 bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scan::CannotExist(c.text), c.cannot_exist) << c.text;
  }
}

// Matching ignores case and allows '/' as well as doubled or "." parts between the Windows folder
// and System32. Only that one part becomes "SysWOW64", and the rest keeps its spelling. The listed
// subfolders are left alone, matched as whole parts only, so drivers\etcetera is still rewritten.
// System32 itself, other folders, another drive and an empty Windows folder give nullopt.
TEST(SysWow64Counterpart, ReplacesTheSystemFolderOfThe32BitView) {
  const struct {
    const char* path;
    const char* windows;
    std::optional<std::string> counterpart;
  } cases[] = {
      {"C:\\WINDOWS\\system32\\x.dll", "C:\\WINDOWS", "C:\\WINDOWS\\SysWOW64\\x.dll"},
      {"c:\\windows\\SYSTEM32\\X.DLL", "C:\\Windows", "c:\\windows\\SysWOW64\\X.DLL"},
      {"C:/Windows/System32/sub/x.dll", "C:\\Windows", "C:/Windows/SysWOW64/sub/x.dll"},
      {"C:\\WINDOWS\\\\System32\\x.dll", "C:\\WINDOWS", "C:\\WINDOWS\\\\SysWOW64\\x.dll"},
      {"C:\\WINDOWS\\.\\System32\\x.dll", "C:\\WINDOWS\\", "C:\\WINDOWS\\.\\SysWOW64\\x.dll"},
      {"C:\\WINDOWS\\System32\\Vendor\\", "C:\\WINDOWS", "C:\\WINDOWS\\SysWOW64\\Vendor\\"},
      {"D:\\System32\\x.dll", "D:\\", "D:\\SysWOW64\\x.dll"},
      {"C:\\WINDOWS\\system32\\drivers\\x.sys", "C:\\WINDOWS",
       "C:\\WINDOWS\\SysWOW64\\drivers\\x.sys"},
      {"C:\\WINDOWS\\system32\\drivers\\etcetera\\x", "C:\\WINDOWS",
       "C:\\WINDOWS\\SysWOW64\\drivers\\etcetera\\x"},
      // The folders the redirector leaves alone.
      {"C:\\WINDOWS\\system32\\catroot\\x.cat", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system32\\CatRoot2\\x", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system32\\DriverStore\\FileRepository\\x.inf", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system32\\drivers\\etc\\hosts", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system32\\Drivers\\ETC", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system32\\LogFiles\\x.log", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system32\\spool\\drivers\\x.dll", "C:\\WINDOWS", std::nullopt},
      // Not below the system folder.
      {"C:\\WINDOWS\\system32", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system32\\", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system32x\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\SysWOW64\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"D:\\WINDOWS\\system32\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\Other\\system32\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWSX\\system32\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"system32\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\system32\\x.dll", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scan::SysWow64Counterpart(c.path, c.windows), c.counterpart) << c.path;
  }
}

// Unlike the System32 rewrite, the folder itself maps, with or without a trailing separator, and
// no subfolder is excluded. Sysnative must be the part right after the Windows folder, so
// Temp\Sysnative and Sysnative64 give nullopt.
TEST(System32ForSysnative, NamesTheSystemFolderOfThe64BitView) {
  const struct {
    const char* path;
    const char* windows;
    std::optional<std::string> system32;
  } cases[] = {
      {"C:\\WINDOWS\\Sysnative\\x.dll", "C:\\WINDOWS", "C:\\WINDOWS\\System32\\x.dll"},
      {"c:\\windows\\SYSNATIVE\\X.DLL", "C:\\Windows", "c:\\windows\\System32\\X.DLL"},
      {"C:/Windows/sysnative/sub/x.dll", "C:\\Windows", "C:/Windows/System32/sub/x.dll"},
      {"C:\\WINDOWS\\\\Sysnative\\\\x.dll", "C:\\WINDOWS", "C:\\WINDOWS\\\\System32\\\\x.dll"},
      {"C:\\WINDOWS\\.\\Sysnative\\x.dll", "C:\\WINDOWS\\", "C:\\WINDOWS\\.\\System32\\x.dll"},
      {"D:\\Sysnative\\x.dll", "D:\\", "D:\\System32\\x.dll"},
      // The folder itself; the redirector's exceptions are System32's too.
      {"C:\\WINDOWS\\Sysnative", "C:\\WINDOWS", "C:\\WINDOWS\\System32"},
      {"C:\\WINDOWS\\Sysnative\\", "C:\\WINDOWS", "C:\\WINDOWS\\System32\\"},
      {"C:\\WINDOWS\\Sysnative\\drivers\\etc\\hosts", "C:\\WINDOWS",
       "C:\\WINDOWS\\System32\\drivers\\etc\\hosts"},
      // Not <Windows>\Sysnative.
      {"C:\\WINDOWS\\System32\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\Sysnative64\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\Temp\\Sysnative\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\Other\\Sysnative\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"D:\\WINDOWS\\Sysnative\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWSX\\Sysnative\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS", "C:\\WINDOWS", std::nullopt},
      {"Sysnative\\x.dll", "C:\\WINDOWS", std::nullopt},
      {"C:\\WINDOWS\\Sysnative\\x.dll", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scan::System32ForSysnative(c.path, c.windows), c.system32) << c.path;
  }
}

}  // namespace
