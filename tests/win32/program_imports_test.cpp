// What the programs and the language library ask the loader for. tidemark
// and hivesafe run elevated from whatever folder the user put them in; a
// DLL that Windows would look for in that folder first could be planted
// there and run with the administrator's rights. So every .exe and .dll of
// the program folder imports, statically or delay-loaded, only DLLs that
// Windows takes from System32 (phrasebook.dll is loaded by its full path and
// is imported by none). Each program's manifest declares it long-path aware.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "pe_image.h"
#include "system_dlls.h"

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(ProgramImportsTest, EveryModuleOfTheProgramFolderImportsOnlyFromSystem32) {
  // The Windows path of the build's program folder, through Wine's Z: drive.
  const fs::path folder = fs::path(L"Z:" + fs::path(SUITE_PROGRAM_DIR).wstring());
  std::set<std::string> checked;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string extension = Lower(entry.path().extension().string());
    if (extension != ".exe" && extension != ".dll") continue;
    const std::string name = Lower(entry.path().filename().string());
    SCOPED_TRACE(name);
    const pe::PeImage image = pe::ReadPeFile(entry.path());
    ASSERT_EQ(image.error, "");
    EXPECT_FALSE(image.imports.empty());
    std::string unsafe;
    for (const std::string& dll : pe::UnsafeImports(image)) unsafe += dll + " ";
    EXPECT_EQ(unsafe, "") << name << " imports DLLs that Windows looks for beside the program";
    checked.insert(name);
  }
  // The whole suite was there to check.
  for (const char* module : {"tidemark.exe", "hivesafe.exe", "language.exe", "phrasebook.dll"}) {
    EXPECT_TRUE(checked.count(module)) << module << " is not in " << folder.string();
  }
}

// The file calls take paths of MAX_PATH characters or more only from a
// program whose manifest says so (where the machine's policy allows).
TEST(ProgramManifestsTest, EveryProgramIsLongPathAware) {
  const fs::path folder = fs::path(L"Z:" + fs::path(SUITE_PROGRAM_DIR).wstring());
  int programs = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (Lower(entry.path().extension().string()) != ".exe") continue;
    const std::string name = Lower(entry.path().filename().string());
    const std::string manifest = Lower(pe::ReadPeFile(entry.path()).manifest);
    const std::size_t element = manifest.find("<longpathaware ");
    ASSERT_NE(element, std::string::npos) << name;
    const std::size_t end = manifest.find("</longpathaware>", element);
    ASSERT_NE(end, std::string::npos) << name;
    const std::string text = manifest.substr(element, end - element);
    EXPECT_NE(text.find("xmlns=\"http://schemas.microsoft.com/smi/2016/windowssettings\">true"),
              std::string::npos)
        << name << ": " << text;
    EXPECT_NE(manifest.rfind("<windowssettings>", element), std::string::npos) << name;
    ++programs;
  }
  EXPECT_EQ(programs, 4) << "tidemark, hivesafe, language and tidescan";
}

}  // namespace
