// Every program and the language library carry the suite's one version
// (the project's, in CMakeLists.txt) in their version resources, as
// Explorer's Details page and an installer's file versioning read them.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/suite_version.h"

namespace {

namespace fs = std::filesystem;

// found stays false when the file has no version block or its fixed part is shorter than
// VS_FIXEDFILEINFO; each string stays empty when the 040904B0 table lacks it.
struct VersionResource {
  bool found = false;
  VS_FIXEDFILEINFO fixed{};
  std::wstring file_version;
  std::wstring product_version;
  std::wstring original_name;
};

// Only the 040904B0 string table is read, so a resource whose strings sit under another language
// block gives empty strings here.
std::wstring StringValue(std::vector<char>& block, const wchar_t* name) {
  const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  void* text = nullptr;
  UINT length = 0;
  // A zero length counts as no value. The text points into `block`, and it is copied into the
  // returned wstring before `block` can go away.
  if (!VerQueryValueW(block.data(), query.c_str(), &text, &length) || length == 0) return L"";
  return static_cast<const wchar_t*>(text);
}

VersionResource ReadVersion(const fs::path& file) {
  VersionResource result;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return result;
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return result;
  void* fixed = nullptr;
  UINT length = 0;
  // The root query "\\" gives the fixed part; the length check keeps the copy below from reading
  // past a short block.
  if (!VerQueryValueW(block.data(), L"\\", &fixed, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
    return result;
  }
  result.found = true;
  result.fixed = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
  result.file_version = StringValue(block, L"FileVersion");
  result.product_version = StringValue(block, L"ProductVersion");
  result.original_name = StringValue(block, L"OriginalFilename");
  return result;
}

// Widens each byte to one wchar_t, which is right only for ASCII text such as the version macros.
std::wstring Wide(const char* ascii) { return std::wstring(ascii, ascii + std::string(ascii).size()); }

TEST(VersionResourceTest, EveryModuleOfTheProgramFolderHasTheSuitesVersion) {
  // Z: is put before SUITE_PROGRAM_DIR, so the modules are looked for on that drive.
  const fs::path folder = fs::path(L"Z:" + fs::path(SUITE_PROGRAM_DIR).wstring());
  // MAKELONG puts its second argument in the high word. For 2.5.3 the words are 0x00020005 and
  // 0x00030000; the build word is always expected to be 0.
  const DWORD major_minor = MAKELONG(SUITE_VERSION_MINOR, SUITE_VERSION_MAJOR);
  const DWORD patch_build = MAKELONG(0, SUITE_VERSION_PATCH);
  for (const wchar_t* name :
       {L"tidemark.exe", L"hivesafe.exe", L"language.exe", L"tidescan.exe", L"phrasebook.dll"}) {
    SCOPED_TRACE(fs::path(name).string());
    const VersionResource version = ReadVersion(folder / name);
    ASSERT_TRUE(version.found);
    EXPECT_EQ(version.fixed.dwFileVersionMS, major_minor);
    EXPECT_EQ(version.fixed.dwFileVersionLS, patch_build);
    EXPECT_EQ(version.fixed.dwProductVersionMS, major_minor);
    EXPECT_EQ(version.fixed.dwProductVersionLS, patch_build);
    EXPECT_EQ(version.file_version, Wide(SUITE_VERSION_FILE_TEXT));
    EXPECT_EQ(version.product_version, Wide(common::kSuiteVersion));
    EXPECT_EQ(version.original_name, name);
    // Only phrasebook.dll should be typed VFT_DLL; the four programs must be VFT_APP.
    const bool library = fs::path(name).extension() == L".dll";
    EXPECT_EQ(version.fixed.dwFileType, static_cast<DWORD>(library ? VFT_DLL : VFT_APP));
  }
}

}  // namespace
