// The four special scan areas against the real registry and files of the
// test prefix: broken registrations seeded beside sound twins, scanned
// through the real platform and language library, then removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/phrasebook_texts.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "fakes/row_sink.h"
#include "scan/kept_texts.h"
#include "scan/scan_engine.h"

#include <windows.h>

namespace {

using platform::kLocalMachine;
using Rows = std::vector<scan::ProblemEntry>;

// Fresh identifiers and names that no Wine registration can hold.
constexpr char kBrokenClass[] = "{1E455B7D-D5B2-4C77-89F6-DC9E7FA79BB1}";
constexpr char kSoundClass[] = "{559104BF-D46F-4B71-A05D-094B77BBCC26}";
constexpr char kMissingLibrary[] = "{2AF9B8F8-7A67-433E-B8AA-1A63C56C6FF4}";
constexpr char kSoundLibrary[] = "{64004DF6-63D1-45CE-A2AB-24567638A7CD}";
constexpr char kSoundProgId[] = "SuiteTest.Special.Registered";
constexpr char kBrokenExtension[] = ".suitetestbroken";
constexpr char kSoundExtension[] = ".suitetestsound";
constexpr char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
constexpr char kFonts[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// Files the sound twins name; C:\SuiteTestMissing never exists.
constexpr char kFolder[] = "C:\\SuiteTestSpecial";
constexpr char kPresentDll[] = "C:\\SuiteTestSpecial\\present.dll";
constexpr char kPresentExe[] = "C:\\SuiteTestSpecial\\present.exe";
constexpr char kPresentTlb[] = "C:\\SuiteTestSpecial\\present.tlb";
constexpr char kPresentFont[] = "C:\\SuiteTestSpecial\\present.ttf";
constexpr char kFontsFolderFont[] = "suitetest-present.ttf";

// The area names handed to ScanEngine::ScanKey; ListsExactlyTheBrokenSeeds scans them in this
// order and joins the rows.
constexpr const char* kAreas[] = {"COM", "IFA", "DLL", "FONT"};

// The window side of a scan that runs to its end.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Removes any leftover seeds both before and after each test, so a run that stopped midway cannot
// leave rows that change the next one.
class SpecialScannersTest : public testing::Test {
 protected:
  void SetUp() override {
    // An empty stop caption means the texts did not load; every scan here needs them.
    ASSERT_FALSE(kept.stop_caption.empty()) << "phrasebook.dll and its files beside the test";
    // fonts_folder is still empty here, so this pass skips the file in the fonts folder; TearDown
    // removes it.
    RemoveSeeds();
    fonts_folder = files.SpecialFolderPath(20);
    ASSERT_FALSE(fonts_folder.empty());
  }
  void TearDown() override { RemoveSeeds(); }

  // Rows of a scan of one area.
  Rows Scan(const std::string& area) {
    fakes::RowSink sink;
    // Each scan gets a fresh engine with default settings and its own sink, so no rows carry over
    // between areas.
    const scan::ScanSettings settings;
    scan::ScanEngine engine(registry, files, settings, sink);
    // BeginRun comes before ScanKey, as in every scan here.
    engine.BeginRun();
    engine.ScanKey(area);
    return sink.problems;
  }

  void SetString(std::uint32_t root, const std::string& path, const std::string& name,
                 const std::string& data) {
    platform::OwnedKey key;
    // An ASSERT inside a void helper ends only the helper, not the test; the caller goes on after
    // a failure here.
    ASSERT_EQ(registry.Create(root, path, &key), platform::kOk) << path;
    ASSERT_EQ(registry.SetValue(key.get(), name, platform::kRegSz, data), platform::kOk);
  }
  void SetDword(const std::string& path, const std::string& name, std::uint32_t value) {
    platform::OwnedKey key;
    ASSERT_EQ(registry.Create(kLocalMachine, path, &key), platform::kOk);
    // The value is stored as its four raw bytes in memory order, so 2 becomes 02 00 00 00.
    const std::string bytes(reinterpret_cast<const char*>(&value), sizeof value);
    ASSERT_EQ(registry.SetValue(key.get(), name, platform::kRegDword, bytes), platform::kOk);
  }
  void MakeFile(const std::string& path) {
    // CREATE_ALWAYS makes or truncates an empty file; the seeds need only the file to exist.
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    CloseHandle(file);
  }

  void Seed() {
    const std::string classes = "Software\\Classes\\";
    // Classes: one broken in every way, its twin sound in every way.
    const std::string broken = classes + "CLSID\\" + kBrokenClass;
    SetString(kLocalMachine, broken + "\\InprocServer32", "", "C:\\SuiteTestMissing\\server.dll");
    SetString(kLocalMachine, broken + "\\ProgID", "", "SuiteTest.Special.Unregistered");
    SetString(kLocalMachine, broken + "\\TypeLib", "", kMissingLibrary);
    const std::string sound = classes + "CLSID\\" + kSoundClass;
    SetString(kLocalMachine, sound + "\\InprocServer32", "", kPresentDll);
    SetString(kLocalMachine, sound + "\\InprocServer32", "ThreadingModel", "Both");
    SetString(kLocalMachine, sound + "\\ProgID", "", kSoundProgId);
    SetString(kLocalMachine, sound + "\\TypeLib", "", kSoundLibrary);
    SetString(kLocalMachine, classes + kSoundProgId + "\\CLSID", "", kSoundClass);
    // Version 1.0 of the sound library names a present file and 1.1 names a missing one, so each
    // version is checked on its own and only 1.1 is expected as a row.
    SetString(kLocalMachine, classes + "TypeLib\\" + kSoundLibrary + "\\1.0\\0\\win32", "",
              kPresentTlb);
    SetString(kLocalMachine, classes + "TypeLib\\" + kSoundLibrary + "\\1.1\\0\\win32", "",
              "C:\\SuiteTestMissing\\library.tlb");

    // Extensions whose open command names a program.
    SetString(kLocalMachine, classes + kBrokenExtension, "", "SuiteTest.BrokenFile");
    // Written under the machine's classes key, but expected as a row under kClassesRoot with the
    // bare extension path.
    SetString(kLocalMachine, classes + kBrokenExtension + "\\shell\\open\\command", "",
              "\"C:\\SuiteTestMissing\\editor.exe\" \"%1\"");
    SetString(kLocalMachine, classes + kSoundExtension, "", "SuiteTest.SoundFile");
    SetString(kLocalMachine, classes + kSoundExtension + "\\shell\\open\\command", "",
              std::string("\"") + kPresentExe + "\" \"%1\"");

    // The missing shared library is expected as a row whose data is its count written as text,
    // "1".
    SetDword(kSharedDlls, "C:\\SuiteTestMissing\\shared.dll", 1);
    SetDword(kSharedDlls, kPresentDll, 2);

    // Four fonts: a bare name absent from the fonts folder, a full path in the missing folder, a
    // bare name present there, and a full path that exists; only the first two are expected.
    SetString(kLocalMachine, kFonts, "SuiteTest Missing (TrueType)", "suitetest-missing.ttf");
    SetString(kLocalMachine, kFonts, "SuiteTest Gone (TrueType)", "C:\\SuiteTestMissing\\gone.ttf");
    SetString(kLocalMachine, kFonts, "SuiteTest Present (TrueType)", kFontsFolderFont);
    SetString(kLocalMachine, kFonts, "SuiteTest Full Path (TrueType)", kPresentFont);

    // The result is ignored; the folder may still be there from an earlier run.
    CreateDirectoryW(Wide(kFolder).c_str(), nullptr);
    for (const char* file : {kPresentDll, kPresentExe, kPresentTlb, kPresentFont}) MakeFile(file);
    MakeFile(scan::addslash(fonts_folder) + kFontsFolderFont);
  }

  // Leaves the prefix as it was, also after a failed run.
  void RemoveSeeds() {
    const std::wstring classes = L"Software\\Classes\\";
    for (const std::string& key :
         {std::string("CLSID\\") + kBrokenClass, std::string("CLSID\\") + kSoundClass,
          std::string("TypeLib\\") + kSoundLibrary, std::string(kSoundProgId),
          std::string(kBrokenExtension), std::string(kSoundExtension)}) {
      // Each seeded key is deleted with all its subkeys; failures are ignored, so this also works
      // when nothing was seeded.
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, (classes + Wide(key)).c_str());
    }
    for (const char* name : {"C:\\SuiteTestMissing\\shared.dll", kPresentDll}) {
      RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, Wide(kSharedDlls).c_str(), Wide(name).c_str());
    }
    DeleteIfEmpty(kSharedDlls);  // a fresh prefix has none
    // Only the seeded values are removed; the Fonts key itself and its other values stay.
    for (const char* name : {"SuiteTest Missing (TrueType)", "SuiteTest Gone (TrueType)",
                             "SuiteTest Present (TrueType)", "SuiteTest Full Path (TrueType)"}) {
      RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, Wide(kFonts).c_str(), Wide(name).c_str());
    }
    for (const char* file : {kPresentDll, kPresentExe, kPresentTlb, kPresentFont}) {
      DeleteFileW(Wide(file).c_str());
    }
    RemoveDirectoryW(Wide(kFolder).c_str());
    // Empty on the pass made from SetUp, before the folder is known.
    if (!fonts_folder.empty()) {
      DeleteFileW(Wide(scan::addslash(fonts_folder) + kFontsFolderFont).c_str());
    }
  }

  static void DeleteIfEmpty(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return;
    }
    // Both counts start at 1, so if the query fails the key counts as not empty and is kept.
    DWORD subkeys = 1, values = 1;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (subkeys == 0 && values == 0) RegDeleteKeyW(HKEY_LOCAL_MACHINE, Wide(path).c_str());
  }

  platform::Win32Registry registry;
  platform::Win32FileSystem files;
  platform::PhrasebookTexts texts;
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);
  std::string fonts_folder;
};

// Rows in a fixed order, to compare scans whose rows interleave.
Rows Sorted(Rows rows) {
  // std::tie compares root, then key path, then value name, in that order.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::tie(a.root, a.key_path, a.value_name) < std::tie(b.root, b.key_path, b.value_name);
  });
  return rows;
}

TEST_F(SpecialScannersTest, AFreshPrefixHasOnlyFontsMissingFromTheFontsFolder) {
  EXPECT_EQ(Scan("COM"), Rows{});
  EXPECT_EQ(Scan("IFA"), Rows{});
  EXPECT_EQ(Scan("DLL"), Rows{});
  // Wine lists a few of its bitmap fonts by bare name but keeps their files
  // in its own data folder, outside the prefix: not in the fonts folder.
  for (const scan::ProblemEntry& row : Scan("FONT")) {
    // No ":\" means the row holds a bare font name rather than a full path.
    EXPECT_EQ(row.value_data.find(":\\"), std::string::npos) << row.value_data;
    EXPECT_FALSE(files.FileExists(scan::addslash(fonts_folder) + row.value_data))
        << row.value_data;
    // The same reason number that the seeded missing fonts carry in ListsExactlyTheBrokenSeeds.
    EXPECT_EQ(row.reason, 11);
  }
}

TEST_F(SpecialScannersTest, ListsExactlyTheBrokenSeeds) {
  // The rows the prefix already gives are taken as a baseline; seeding must add exactly the eight
  // rows below and nothing else.
  Rows before;
  for (const char* area : kAreas) {
    for (const scan::ProblemEntry& row : Scan(area)) before.push_back(row);
  }
  Seed();
  Rows after;
  for (const char* area : kAreas) {
    for (const scan::ProblemEntry& row : Scan(area)) after.push_back(row);
  }

  // Expected rows are compared byte for byte, so the case of each path must match what the
  // scanners report.
  const std::string clsid = std::string("software\\classes\\CLSID\\") + kBrokenClass + "\\";
  Rows expected = before;
  const Rows seeded = {
      {kLocalMachine, clsid + "InprocServer32", "", "C:\\SuiteTestMissing\\server.dll", 1, 0},
      {kLocalMachine, clsid + "ProgID", "", "SuiteTest.Special.Unregistered", 1, 6},
      {kLocalMachine, clsid + "TypeLib", "", kMissingLibrary, 1, 2},
      {kLocalMachine, std::string("software\\classes\\TypeLib\\") + kSoundLibrary + "\\1.1\\0\\win32",
       "", "C:\\SuiteTestMissing\\library.tlb", 1, 0},
      {platform::kClassesRoot, std::string(kBrokenExtension) + "\\shell\\open\\command", "",
       "\"C:\\SuiteTestMissing\\editor.exe\" \"%1\"", 1, 0},
      {kLocalMachine, kSharedDlls, "C:\\SuiteTestMissing\\shared.dll", "1", 4, 10},
      {kLocalMachine, kFonts, "SuiteTest Gone (TrueType)", "C:\\SuiteTestMissing\\gone.ttf", 1, 11},
      {kLocalMachine, kFonts, "SuiteTest Missing (TrueType)", "suitetest-missing.ttf", 1, 11},
  };
  expected.insert(expected.end(), seeded.begin(), seeded.end());
  // Both lists are sorted because the seeded rows fall among the baseline rows, in scan order.
  EXPECT_EQ(Sorted(after), Sorted(expected));
}

}  // namespace
