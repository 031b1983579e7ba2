// The Win32 registry and file system against the real thing, and the
// in-memory ones against the same cases, so that the semantics the native
// tests rely on are those Windows has.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/strings.h"
#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "platform/win32/long_path.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_file_replace_steps.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"

#include <windows.h>
#include <shellapi.h>

namespace {

using platform::FolderState;
using platform::KeyHandle;
using platform::OwnedKey;
using platform::RegValue;

// The same key in wide form is what RealRegistry::Clean deletes, so the two spellings must stay in
// step.
constexpr char kTestKey[] = "Software\\SuiteTest\\platform";
constexpr char kTestClass[] = "SuiteTest.platform.class";

// ---------------------------------------------------------------------------
// Registry: the same cases against the real registry and the in-memory one.

// Wine keeps a key's values sorted by name where Windows keeps them in
// creation order (the order MemoryRegistry gives, as on Windows).
bool RunningUnderWine() {
  // Only Wine's ntdll exports wine_get_version, so finding it tells the two systems apart.
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The typed tests see which world they run in through ValuesByName and Clean. This world works on
// the real registry of the current user.
struct RealRegistry {
  platform::Win32Registry registry;
  static bool ValuesByName() { return RunningUnderWine(); }
  // Leaves nothing behind, also after a failed run.
  static void Clean() {
    // Errors are ignored, so cleaning a key that does not exist is harmless.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\SuiteTest\\platform");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"SuiteTest.platform.class");
  }
};

struct FakeRegistry {
  // Sets a SID of the same "S-1-5-" form as a real user's, so paths below HKEY_USERS can be built
  // the same way in both worlds.
  FakeRegistry() { registry.SetCurrentUserSid("S-1-5-21-1-2-3-1001"); }
  platform::MemoryRegistry registry;
  static bool ValuesByName() { return false; }
  static void Clean() {}
};

template <typename World>
class RegistryContract : public testing::Test {
 protected:
  // Cleaning first removes anything a crashed earlier run left behind. The base key is then made
  // afresh. base_ is the borrowed handle every test uses, while base_key_ owns it.
  void SetUp() override {
    World::Clean();
    ASSERT_EQ(reg().Create(platform::kCurrentUser, kTestKey, &base_key_), platform::kOk);
    base_ = base_key_.get();
  }
  void TearDown() override {
    // The base key is closed before Clean deletes its tree.
    base_key_.Close();
    World::Clean();
  }

  platform::Registry& reg() { return world_.registry; }

  // Uses EXPECT rather than ASSERT so it can return a value. A failed Create still returns an
  // empty key, and the test goes on.
  OwnedKey Make(const std::string& path) {
    OwnedKey key;
    EXPECT_EQ(reg().Create(base_, path, &key), platform::kOk) << path;
    return key;
  }

  // Indices go up from 0 until the first status other than kOk. That status must be kNoMoreItems,
  // so an error partway through fails the test instead of passing for the end of the list.
  std::vector<std::string> SubKeys(KeyHandle key) {
    std::vector<std::string> names;
    std::string name;
    std::uint32_t i = 0;
    long status;
    while ((status = reg().EnumKey(key, i++, &name)) == platform::kOk) names.push_back(name);
    EXPECT_EQ(status, platform::kNoMoreItems);
    return names;
  }

  std::vector<RegValue> Values(KeyHandle key) {
    std::vector<RegValue> values;
    RegValue value;
    std::uint32_t i = 0;
    long status;
    while ((status = reg().EnumValue(key, i++, &value)) == platform::kOk) values.push_back(value);
    EXPECT_EQ(status, platform::kNoMoreItems);
    return values;
  }

  World world_;
  OwnedKey base_key_;
  KeyHandle base_ = 0;
};

using RegistryWorlds = testing::Types<RealRegistry, FakeRegistry>;
TYPED_TEST_SUITE(RegistryContract, RegistryWorlds);

// Names with "[\\]^_`" are left out: Windows compares upper-cased names,
// Wine lower-cased ones, so "_x" comes after "Z" on one and before "a" on
// the other.
TYPED_TEST(RegistryContract, SubKeysComeInCaseInsensitiveOrder) {
  // In upper-cased comparison, '9' and ' ' come before letters, and ' ' comes before '2'. So the
  // expected order runs "9", "a b", then "Alpha", "Alpha 1", "ALPHA2" (a prefix first), with "Z"
  // before "zeta".
  for (const char* name : {"beta", "Alpha", "zeta", "ALPHA2", "Z", "a b", "Alpha 1", "9"}) {
    this->Make(name);
  }
  EXPECT_EQ(this->SubKeys(this->base_),
            (std::vector<std::string>{"9", "a b", "Alpha", "Alpha 1", "ALPHA2", "beta", "Z",
                                      "zeta"}));
  // values starts at 9, so a QueryCounts that left it untouched would show.
  std::uint32_t subkeys = 0, values = 9;
  EXPECT_EQ(this->reg().QueryCounts(this->base_, &subkeys, &values), platform::kOk);
  EXPECT_EQ(subkeys, 8u);
  EXPECT_EQ(values, 0u);
}

TYPED_TEST(RegistryContract, ValuesKeepTheirPlaceAndTheirFirstName) {
  auto& reg = this->reg();
  // The last name is empty, the key's default value, and takes its place in the order like any
  // other.
  for (const char* name : {"second", "first", "Third", ""}) {
    ASSERT_EQ(reg.SetValue(this->base_, name, platform::kRegSz, "x"), platform::kOk);
  }
  // "FIRST" matches "first" ignoring case, so it overwrites that value's data but keeps its name
  // and place.
  ASSERT_EQ(reg.SetValue(this->base_, "FIRST", platform::kRegSz, "y"), platform::kOk);
  std::vector<std::string> names;
  for (const RegValue& value : this->Values(this->base_)) names.push_back(value.name);
  const std::vector<std::string> expected =
      TypeParam::ValuesByName() ? std::vector<std::string>{"", "first", "second", "Third"}
                                : std::vector<std::string>{"second", "first", "Third", ""};
  EXPECT_EQ(names, expected);

  std::uint32_t type = 0;
  std::string data;
  EXPECT_EQ(reg.QueryValue(this->base_, "First", &type, &data), platform::kOk);
  EXPECT_EQ(data, "y");
  // Deleting "SECOND" removes "second". The second delete and the query then find nothing, leaving
  // 4 - 1 = 3 values.
  EXPECT_EQ(reg.DeleteValue(this->base_, "SECOND"), platform::kOk);
  EXPECT_EQ(reg.DeleteValue(this->base_, "second"), platform::kNotFound);
  EXPECT_EQ(reg.QueryValue(this->base_, "second", &type, &data), platform::kNotFound);
  EXPECT_EQ(this->Values(this->base_).size(), 3u);
}

TYPED_TEST(RegistryContract, DataKeepsNulsTypesAndText) {
  const struct {
    const char* name;
    std::uint32_t type;
    std::string data;
  } cases[] = {
      {"sz", platform::kRegSz, std::string("C:\\a.exe\0junk\0", 14)},
      {"expand", platform::kRegExpandSz, "%SystemRoot%\\x.dll"},
      {"multi", platform::kRegMultiSz, std::string("one\0two\0\0", 9)},
      {"unicode", platform::kRegSz, "C:\\Ünïcødé\\€.exe"},
      {"empty", platform::kRegSz, ""},
      {"binary", platform::kRegBinary, std::string("\x00\xFF\x10\x00\x7F", 5)},
      {"dword", platform::kRegDword, std::string("\xFF\xFF\xFF\xFF", 4)},
      {"none", platform::kRegNone, std::string("\0", 1)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(this->reg().SetValue(this->base_, c.name, c.type, c.data), platform::kOk);
  }
  std::map<std::string, RegValue> values;
  // Keyed by name, the check does not depend on the enumeration order, which differs between the
  // two systems. The size check catches a value lost or listed twice.
  for (RegValue& value : this->Values(this->base_)) values[value.name] = std::move(value);
  ASSERT_EQ(values.size(), std::size(cases));
  for (const auto& c : cases) {
    EXPECT_EQ(values[c.name].type, c.type) << c.name;
    EXPECT_EQ(values[c.name].data, c.data) << c.name;
    std::uint32_t type = 0;
    std::string data;
    EXPECT_EQ(this->reg().QueryValue(this->base_, c.name, &type, &data), platform::kOk);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(data, c.data) << c.name;
  }
  // Raw, the enumeration gives each value's bytes as a query by name does.
  RegValue raw;
  int enumerated = 0;
  // The loop ends at the first status that is not kOk. The count check shows it did not end early.
  for (std::uint32_t i = 0; this->reg().EnumRawValue(this->base_, i, &raw) == platform::kOk; ++i) {
    ++enumerated;
    std::uint32_t type = 0;
    std::string bytes;
    EXPECT_EQ(this->reg().QueryRawValue(this->base_, raw.name, &type, &bytes), platform::kOk);
    EXPECT_EQ(raw.type, type) << raw.name;
    EXPECT_EQ(raw.data, bytes) << raw.name;
  }
  EXPECT_EQ(enumerated, static_cast<int>(std::size(cases)));
}

TYPED_TEST(RegistryContract, ValueNamesLongerThan260AreMoreData) {
  const std::string longest(260, 'n'), too_long(261, 'L');
  // 10000 bytes makes any reader that starts with a small buffer grow it.
  const std::string big(10000, 'd');  // more than the first guess of any buffer
  ASSERT_EQ(this->reg().SetValue(this->base_, longest, platform::kRegBinary, big), platform::kOk);
  ASSERT_EQ(this->reg().SetValue(this->base_, too_long, platform::kRegSz, big), platform::kOk);
  ASSERT_EQ(this->reg().SetValue(this->base_, "after", platform::kRegSz, "x"), platform::kOk);
  std::map<std::string, std::string> read;
  int more_data = 0;
  for (std::uint32_t i = 0; i < 3; ++i) {
    // The RegValue is pre-filled, to show a kMoreData result leaves all of it untouched.
    RegValue value{"keep", 7, "data"};
    long status = this->reg().EnumValue(this->base_, i, &value);
    if (status == platform::kMoreData) {
      ++more_data;
      EXPECT_EQ(value.name, "keep");  // nothing filled
      EXPECT_EQ(value.data, "data");
    } else {
      EXPECT_EQ(status, platform::kOk);
      read[value.name] = value.data;
    }
  }
  // Of the three values, only the 261-character name gives kMoreData. The 260-character name and
  // "after" are read normally.
  EXPECT_EQ(more_data, 1);
  EXPECT_EQ(read.size(), 2u);
  // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch prints the size instead of 10000 bytes of
  // data.
  EXPECT_TRUE(read[longest] == big) << read[longest].size() << " bytes";
  EXPECT_EQ(read["after"], "x");
}

// A doubled "\\" is left out: Wine collapses it, Windows does so only for
// keys in its lookup cache and otherwise looks for an empty name.
TYPED_TEST(RegistryContract, PathsAndTheStatusesOfOpen) {
  this->Make("Child\\Grand");
  const struct {
    const char* path;
    long status;
  } cases[] = {
      {"Child\\Grand", platform::kOk},   {"CHILD\\grand", platform::kOk},
      {"Child\\Grand\\", platform::kOk}, {"", platform::kOk},
      {"Child\\Missing", platform::kNotFound}, {"Child ", platform::kNotFound},
      {" Child", platform::kNotFound},
  };
  for (const auto& c : cases) {
    OwnedKey key;
    EXPECT_EQ(this->reg().Open(this->base_, c.path, platform::kKeyRead, &key), c.status)
        << "'" << c.path << "'";
    // A failed Open leaves the key empty, and Closing an empty OwnedKey still returns kOk.
    EXPECT_EQ(key.get() != 0, c.status == platform::kOk) << c.path;
    EXPECT_EQ(key.Close(), platform::kOk);
  }
}

// A path one character past the longest a call takes, whose cut names a
// key: the call is refused, never made on the key the cut names.
TYPED_TEST(RegistryContract, PathsLongerThanACallTakesAreRefused) {
  constexpr std::size_t kLongestName = 255;
  std::string path;
  // An empty path gives a fresh handle to the base key, which the loop replaces with each deeper
  // key it creates.
  OwnedKey key = this->Make("");
  while (path.size() < platform::kMaxPathLength) {
    // Each name takes up to 255 characters, plus one for the separator after the first, so the
    // last name is shortened to make the path exactly kMaxPathLength long.
    const std::size_t room = platform::kMaxPathLength - path.size() - (path.empty() ? 0 : 1);
    const std::string name(std::min(kLongestName, room), 'k');
    ASSERT_EQ(this->reg().Create(key.get(), name, &key), platform::kOk) << path.size();
    path += (path.empty() ? "" : "\\") + name;
  }
  key.Close();
  ASSERT_EQ(path.size(), platform::kMaxPathLength);
  ASSERT_EQ(this->reg().Open(this->base_, path, platform::kKeyRead, &key), platform::kOk);
  key.Close();

  // One character past the limit, the path's cut would name the deepest key made above. Open,
  // Create and DeleteKey must all refuse it with kPathTooLong, leaving the key empty.
  const std::string longer = path + "x";
  EXPECT_EQ(this->reg().Open(this->base_, longer, platform::kKeyRead, &key), platform::kPathTooLong);
  EXPECT_FALSE(key);
  EXPECT_EQ(this->reg().Create(this->base_, longer, &key), platform::kPathTooLong);
  EXPECT_FALSE(key);
  EXPECT_EQ(this->reg().DeleteKey(this->base_, longer), platform::kPathTooLong);
}

TYPED_TEST(RegistryContract, EmptyPathGivesAHandleOfItsOwn) {
  OwnedKey again;
  // The empty path gives a second handle to the same key, not base_ itself. A value written
  // through it is seen through base_, and closing it leaves base_ working.
  ASSERT_EQ(this->reg().Open(this->base_, "", platform::kDefaultAccess, &again), platform::kOk);
  EXPECT_NE(again.get(), this->base_);
  ASSERT_EQ(this->reg().SetValue(again.get(), "v", platform::kRegSz, "x"), platform::kOk);
  EXPECT_EQ(again.Close(), platform::kOk);
  std::uint32_t type = 0;
  std::string data;
  EXPECT_EQ(this->reg().QueryValue(this->base_, "v", &type, &data), platform::kOk);
}

TYPED_TEST(RegistryContract, ReadOnlyHandleCannotWrite) {
  ASSERT_EQ(this->reg().SetValue(this->base_, "v", platform::kRegSz, "x"), platform::kOk);
  OwnedKey read;
  // Opened with read access only: writes and deletes are refused with kAccessDenied, and reads
  // still work.
  ASSERT_EQ(this->reg().Open(platform::kCurrentUser, kTestKey, platform::kKeyRead, &read),
            platform::kOk);
  EXPECT_EQ(this->reg().SetValue(read.get(), "w", platform::kRegSz, "y"), platform::kAccessDenied);
  EXPECT_EQ(this->reg().DeleteValue(read.get(), "v"), platform::kAccessDenied);
  std::uint32_t type = 0;
  std::string data;
  EXPECT_EQ(this->reg().QueryValue(read.get(), "v", &type, &data), platform::kOk);
  EXPECT_EQ(read.Close(), platform::kOk);
}

TYPED_TEST(RegistryContract, DeleteKeyCloseAndRoots) {
  this->Make("Parent\\Child");
  // A key with a subkey cannot be deleted. The child, named in another case, can be, and after
  // that the parent is empty and deletable.
  EXPECT_EQ(this->reg().DeleteKey(this->base_, "Parent"), platform::kAccessDenied);
  EXPECT_EQ(this->reg().DeleteKey(this->base_, "parent\\CHILD"), platform::kOk);
  EXPECT_EQ(this->reg().DeleteKey(this->base_, "Parent\\Child"), platform::kNotFound);
  EXPECT_EQ(this->reg().DeleteKey(this->base_, "Parent"), platform::kOk);
  EXPECT_TRUE(this->SubKeys(this->base_).empty());

  // A handle closed twice: only a released one can be.
  const KeyHandle once = this->Make("Once").release();
  EXPECT_EQ(OwnedKey(this->reg(), once).Close(), platform::kOk);
  EXPECT_EQ(OwnedKey(this->reg(), once).Close(), ERROR_INVALID_HANDLE);
  std::uint32_t subkeys = 0, values = 0;
  EXPECT_EQ(this->reg().QueryCounts(platform::kCurrentUser, &subkeys, &values), platform::kOk);
  EXPECT_GT(subkeys, 0u);
  // Closing a predefined root reports success, and the root stays usable afterwards.
  EXPECT_EQ(OwnedKey(this->reg(), platform::kCurrentUser).Close(), platform::kOk);
  EXPECT_EQ(this->reg().QueryCounts(platform::kCurrentUser, &subkeys, &values), platform::kOk);
}

// HKEY_CURRENT_USER is the key of the process's user below HKEY_USERS.
TYPED_TEST(RegistryContract, CurrentUserIsItsKeyBelowUsers) {
  const std::string sid = this->reg().CurrentUserSid();
  ASSERT_TRUE(sid.starts_with("S-1-5-")) << sid;
  ASSERT_EQ(this->reg().SetValue(this->base_, "seen", platform::kRegSz, "both"), platform::kOk);
  OwnedKey key;
  ASSERT_EQ(this->reg().Open(platform::kUsers, sid + "\\" + kTestKey, platform::kKeyRead, &key),
            platform::kOk);
  std::uint32_t type = 0;
  std::string data;
  EXPECT_EQ(this->reg().QueryValue(key.get(), "seen", &type, &data), platform::kOk);
  EXPECT_EQ(data, "both");
}

// Where a key really is: a key of HKEY_CURRENT_USER below HKEY_USERS\<SID>,
// spelled as stored whatever case it was opened in; the predefined keys
// themselves; a key made through HKEY_CLASSES_ROOT in the machine's classes.
TYPED_TEST(RegistryContract, KeysTellTheirRealPlace) {
  const std::string sid = this->reg().CurrentUserSid();
  this->Make("Inner");
  OwnedKey key;
  // The key is opened in other cases, yet KeyPlace reports the stored spelling: "Inner" as made,
  // and kTestKey as the base was made.
  ASSERT_EQ(this->reg().Open(platform::kCurrentUser, "SOFTWARE\\suitetest\\PLATFORM\\inner",
                             platform::kKeyRead, &key),
            platform::kOk);
  std::uint32_t root = 0;
  std::string path;
  EXPECT_EQ(this->reg().KeyPlace(key.get(), &root, &path), platform::kOk);
  EXPECT_EQ(root, platform::kUsers);
  EXPECT_EQ(path, sid + "\\" + kTestKey + "\\Inner");
  key.Close();

  // HKEY_CURRENT_USER itself is HKEY_USERS plus the SID. HKEY_USERS is itself with an empty path.
  EXPECT_EQ(this->reg().KeyPlace(platform::kCurrentUser, &root, &path), platform::kOk);
  EXPECT_EQ(root, platform::kUsers);
  EXPECT_EQ(path, sid);
  EXPECT_EQ(this->reg().KeyPlace(platform::kUsers, &root, &path), platform::kOk);
  EXPECT_EQ(root, platform::kUsers);
  EXPECT_EQ(path, "");

  ASSERT_EQ(this->reg().Create(platform::kClassesRoot, kTestClass, &key), platform::kOk);
  EXPECT_EQ(this->reg().KeyPlace(key.get(), &root, &path), platform::kOk);
  key.Close();
  // The class key is deleted before its place is checked, and compared ignoring case because the
  // stored spelling of "Software\\Classes" is not fixed.
  EXPECT_EQ(this->reg().DeleteKey(platform::kClassesRoot, kTestClass), platform::kOk);
  EXPECT_EQ(root, platform::kLocalMachine);
  EXPECT_TRUE(common::EqualIgnoringAsciiCase(path, std::string("Software\\Classes\\") + kTestClass))
      << path;
  EXPECT_EQ(this->reg().KeyPlace(platform::kClassesRoot, &root, &path), platform::kOk);
  EXPECT_EQ(root, platform::kLocalMachine);
  EXPECT_TRUE(common::EqualIgnoringAsciiCase(path, "Software\\Classes")) << path;
}

// What only the real registry can show: the bytes that reach it.

class Win32RegistryBytes : public RegistryContract<RealRegistry> {
 protected:
  // Opens the same base key through plain Win32 calls, to see the bytes the wrapper wrote or to
  // write bytes the wrapper would not. On failure it returns nullptr.
  HKEY Raw() {
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\SuiteTest\\platform", 0, KEY_ALL_ACCESS, &key);
    return key;
  }
};

TEST_F(Win32RegistryBytes, StringsAreWrittenWithoutAddedTerminator) {
  ASSERT_EQ(reg().SetValue(base_, "v", platform::kRegSz, "ab€"), platform::kOk);
  HKEY key = Raw();
  wchar_t data[8] = {};
  DWORD bytes = sizeof(data), type = 0;
  ASSERT_EQ(RegQueryValueExW(key, L"v", nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // Three characters are three UTF-16 units, 6 bytes, with no zero unit after them.
  EXPECT_EQ(bytes, 3 * sizeof(wchar_t));
  EXPECT_EQ(std::wstring(data, 3), L"ab\u20AC");
}

TEST_F(Win32RegistryBytes, OddTrailingByteOfAStringIsDropped) {
  HKEY key = Raw();
  // Five bytes: two whole UTF-16 units spelling "hi" and one byte left over. The text readers drop
  // that byte, while the raw readers keep all five. It is the key's only value, hence index 0.
  const BYTE data[] = {'h', 0, 'i', 0, 'X'};
  ASSERT_EQ(RegSetValueExW(key, L"odd", 0, REG_SZ, data, sizeof(data)), ERROR_SUCCESS);
  RegCloseKey(key);
  RegValue value;
  ASSERT_EQ(reg().EnumValue(base_, 0, &value), platform::kOk);
  EXPECT_EQ(value.data, "hi");
  std::uint32_t type = 0;
  std::string text;
  ASSERT_EQ(reg().QueryValue(base_, "odd", &type, &text), platform::kOk);
  EXPECT_EQ(text, "hi");
  // As stored, for an undo file: the odd byte stays.
  const std::string stored("h\0i\0X", 5);
  ASSERT_EQ(reg().EnumRawValue(base_, 0, &value), platform::kOk);
  EXPECT_EQ(value.data, stored);
  ASSERT_EQ(reg().QueryRawValue(base_, "odd", &type, &text), platform::kOk);
  EXPECT_EQ(text, stored);
}

// ---------------------------------------------------------------------------
// File system: the same cases against a temporary folder and its copy in memory.

std::string TestFolder() {
  wchar_t temp[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, temp);
  return platform::WideToUtf8(std::wstring_view(temp, length)) + "SuiteTest-platform";
}

void RemoveTree(const std::string& folder) {
  // SHFileOperation wants a list ending in two NULs.
  std::wstring from = platform::Utf8ToWide(folder) + L'\0';
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NO_UI;
  SHFileOperationW(&operation);
}

struct RealFiles {
  platform::Win32FileSystem files;
  // Removes any earlier copy and makes the base folder empty. Like the other helpers here, it
  // ignores errors from the Win32 calls.
  explicit RealFiles(const std::string& base) {
    RemoveTree(base);
    CreateDirectoryW(platform::Utf8ToWide(base).c_str(), nullptr);
  }
  void AddFolder(const std::string& path) {
    CreateDirectoryW(platform::Utf8ToWide(path).c_str(), nullptr);
  }
  void AddFile(const std::string& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates a file that exists, so AddFile always leaves exactly the given
    // bytes.
    HANDLE file = CreateFileW(platform::Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  void SetCurrent(const std::string& path) {
    SetCurrentDirectoryW(platform::Utf8ToWide(path).c_str());
  }
};

struct FakeFiles {
  platform::MemoryFileSystem files;
  // Holds the same paths in memory. SetCurrent changes the memory file system's own current
  // folder, not the process's.
  explicit FakeFiles(const std::string& base) { files.AddFolder(base); }
  void AddFolder(const std::string& path) { files.AddFolder(path); }
  void AddFile(const std::string& path, const std::string& bytes) { files.AddFile(path, bytes); }
  void SetCurrent(const std::string& path) { files.SetCurrentFolder(path); }
};

template <typename World>
class FileSystemContract : public testing::Test {
 protected:
  // base_ is declared before world_, so it is initialised first. The world's constructor needs it
  // to make the base folder.
  FileSystemContract() : base_(TestFolder()), world_(base_) {}
  void SetUp() override {
    // The process's current directory is saved because RealFiles::SetCurrent changes it. TearDown
    // restores it before RemoveTree, since a current directory cannot be removed.
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    saved_current_ = current;
    world_.AddFolder(base_ + "\\Sub Folder");
    world_.AddFile(base_ + "\\Sub Folder\\Inner.dll", "MZ");
    world_.AddFile(base_ + "\\file.txt", "text");
  }
  void TearDown() override {
    SetCurrentDirectoryW(saved_current_.c_str());
    RemoveTree(base_);
  }

  platform::FileSystem& fs() { return world_.files; }

  const std::string base_;
  World world_;
  std::wstring saved_current_;
};

using FileWorlds = testing::Types<RealFiles, FakeFiles>;
TYPED_TEST_SUITE(FileSystemContract, FileWorlds);

TYPED_TEST(FileSystemContract, FilesAndFoldersByPath) {
  const std::string base = this->base_;
  const struct {
    std::string path;
    bool file;
    FolderState folder;
  } cases[] = {
      {base + "\\file.txt", true, FolderState::kNotFound},
      {base + "\\FILE.TXT", true, FolderState::kNotFound},
      {base + "/Sub Folder/inner.DLL", true, FolderState::kNotFound},
      {base + "\\file.txt ", true, FolderState::kNotFound},
      {base + "\\file.txt.", true, FolderState::kNotFound},
      {base + "\\Sub Folder\\..\\file.txt", true, FolderState::kNotFound},
      {base + "\\file.txt\\", false, FolderState::kNotFound},
      {base + "\\Sub Folder", false, FolderState::kExists},
      {base + "\\sub folder\\", false, FolderState::kExists},
      {base, false, FolderState::kExists},
      {"C:\\", false, FolderState::kExists},
      {base + "\\missing.txt", false, FolderState::kNotFound},
      {base + "\\Missing\\x.txt", false, FolderState::kNotFound},
      {base + "\\Sub", false, FolderState::kNotFound},
      {"Q:\\nowhere", false, FolderState::kNotFound},
      {"", false, FolderState::kNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(this->fs().FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(this->fs().QueryFolder(c.path), c.folder) << c.path;
  }
}

// A text that is no path names nothing; a name the system refuses cannot
// be examined (what it names is not known, never "missing").
TYPED_TEST(FileSystemContract, TextsThatCannotBePaths) {
  const std::string file = this->base_ + "\\file.txt";
  // A stream suffix, a colon inside a path and an embedded NUL give a definite "nothing". The
  // quotes, pipe, wildcards, angle brackets and tab of the second list give "unknown", and
  // FileExists is false for both.
  for (const std::string& text : std::vector<std::string>{
           file + ":stream", "C:\\a:b\\c", std::string(file + '\0' + "tail")}) {
    EXPECT_FALSE(this->fs().FileExists(text)) << text;
    EXPECT_EQ(this->fs().QueryFolder(text), FolderState::kNotFound) << text;
    EXPECT_EQ(this->fs().QueryPath(text), platform::PathKind::kNothing) << text;
  }
  for (const std::string& text : std::vector<std::string>{
           "\"" + file + "\"", file + "\"", file + "|x", this->base_ + "\\*.txt",
           this->base_ + "\\file.tx?", this->base_ + "\\<file.txt>", this->base_ + "\\a\tb",
           "\"" + this->base_ + "\""}) {
    EXPECT_FALSE(this->fs().FileExists(text)) << text;
    EXPECT_EQ(this->fs().QueryFolder(text), FolderState::kUnknown) << text;
    EXPECT_EQ(this->fs().QueryPath(text), platform::PathKind::kUnknown) << text;
  }
}

// Paths of 300 characters and more: asked, read, listed, made and deleted.
TYPED_TEST(FileSystemContract, LongPaths) {
  auto& fs = this->fs();
  std::string deep = this->base_;
  while (deep.size() < 300) {
    // Each piece adds 40 characters including its backslash, and every CreateFolder must succeed,
    // so each level is made inside the one before.
    deep += "\\a folder name of about forty characters";
    EXPECT_TRUE(fs.CreateFolder(deep)) << deep.size();
  }
  const std::string file = deep + "\\file.txt";
  ASSERT_TRUE(fs.ReplaceFileWith(file, "deep"));
  EXPECT_TRUE(fs.FileExists(file));
  EXPECT_EQ(fs.QueryPath(file), platform::PathKind::kFile);
  EXPECT_EQ(fs.QueryFolder(deep), FolderState::kExists);
  // "/./" and a "\\..\\" back into the same last folder both resolve to the same file.
  EXPECT_EQ(fs.QueryPath(deep + "/./file.txt"), platform::PathKind::kFile);
  EXPECT_EQ(fs.QueryPath(deep + "\\..\\" + deep.substr(deep.rfind('\\') + 1) + "\\file.txt"),
            platform::PathKind::kFile);
  EXPECT_EQ(fs.QueryPath(deep + "\\gone.txt"), platform::PathKind::kNothing);
  EXPECT_EQ(fs.QueryFolder(deep + "\\gone"), FolderState::kNotFound);
  std::string read;
  ASSERT_TRUE(fs.ReadFile(file, &read));
  EXPECT_EQ(read, "deep");
  const auto entries = fs.ListFolder(deep);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "file.txt");
  EXPECT_TRUE(fs.RemoveFile(file));
  EXPECT_FALSE(fs.FileExists(file));
  // Removes the folders from the deepest up. The "\\?\" form is needed because these paths pass
  // MAX_PATH, and in the memory world the calls find nothing to remove.
  for (; deep.size() > this->base_.size(); deep.resize(deep.rfind('\\'))) {
    RemoveDirectoryW((L"\\\\?\\" + platform::Utf8ToWide(deep)).c_str());
  }
}

TYPED_TEST(FileSystemContract, RelativePathsStartAtTheCurrentDirectory) {
  // Relative names resolve from Sub Folder: "Inner.dll" and "..\\file.txt" are found, "." is a
  // folder, and file.txt is not in Sub Folder.
  this->world_.SetCurrent(this->base_ + "\\Sub Folder");
  EXPECT_TRUE(this->fs().FileExists("Inner.dll"));
  EXPECT_TRUE(this->fs().FileExists("..\\file.txt"));
  EXPECT_EQ(this->fs().QueryFolder("."), FolderState::kExists);
  EXPECT_FALSE(this->fs().FileExists("file.txt"));
}

// A file written from a source is its pieces end to end, a large one
// included; a source that fails on the way leaves the old file whole and
// no temporary file beside it.
TYPED_TEST(FileSystemContract, AReplaceFromASourceWritesEveryPieceOrNothing) {
  auto& fs = this->fs();
  const std::string file = this->base_ + "\streamed.reg";
  ASSERT_TRUE(fs.ReplaceFileWith(file, "old"));
  const std::string large(300 * 1024, 'x');
  // The writer gives three pieces and only then reports whether it fails, so a failing source has
  // handed over every byte before the replace must give them up. The && stops at a sink that
  // refuses a piece.
  const auto source = [&large](bool fails) {
    return [&large, fails](const platform::ByteSink& sink) {
      return sink(std::string("\xFF\xFE\0", 3)) && sink(large) && sink("end") && !fails;
    };
  };
  // Sorted, so the comparison does not depend on listing order.
  const auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs.ListFolder(this->base_)) found.push_back(entry.name);
    std::sort(found.begin(), found.end());
    return found;
  };
  const std::vector<std::string> before = names();
  std::string read;
  EXPECT_FALSE(fs.ReplaceFileFrom(file, source(true)));
  ASSERT_TRUE(fs.ReadFile(file, &read));
  EXPECT_EQ(read, "old");
  EXPECT_EQ(names(), before) << "no temporary file is left";
  EXPECT_TRUE(fs.ReplaceFileFrom(file, source(false)));
  ASSERT_TRUE(fs.ReadFile(file, &read));
  EXPECT_EQ(read, std::string("\xFF\xFE\0", 3) + large + "end");
  // The file already existed before, so a successful replace leaves the same names.
  EXPECT_EQ(names(), before);
  EXPECT_TRUE(fs.RemoveFile(file));
}

TYPED_TEST(FileSystemContract, ReplaceReadListAndDelete) {
  auto& fs = this->fs();
  const std::string file = this->base_ + "\\file.txt";
  // Ten bytes with CR LF and a NUL inside must come back exactly, with no text conversion.
  const std::string data("new\r\n\0text", 10);
  ASSERT_TRUE(fs.ReplaceFileWith(file, data));
  ASSERT_TRUE(fs.ReplaceFileWith(this->base_ + "\\Made.lst", "x"));
  std::string read;
  ASSERT_TRUE(fs.ReadFile(file, &read));
  EXPECT_EQ(read, data);
  EXPECT_FALSE(fs.ReadFile(this->base_ + "\\missing.txt", &read));
  // A replace does not make a missing folder.
  EXPECT_FALSE(fs.ReplaceFileWith(this->base_ + "\\Missing\\x.txt", "x"));

  std::vector<std::string> names;
  for (const auto& entry : fs.ListFolder(this->base_)) {
    names.push_back(entry.name);
    if (entry.name == "file.txt") {
      EXPECT_EQ(entry.size, data.size());
      EXPECT_FALSE(entry.is_folder);
      EXPECT_GT(entry.modified, 1600000000);  // written just now
    }
    if (entry.name == "Sub Folder") EXPECT_TRUE(entry.is_folder);
  }
  // Byte order puts upper case before lower case, so "Made.lst" and "Sub Folder" come before
  // "file.txt".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Made.lst", "Sub Folder", "file.txt"}));
  EXPECT_TRUE(fs.ListFolder(this->base_ + "\\Missing").empty());

  // Making a folder that exists succeeds. Making one in a missing folder, or over a file, fails.
  // Removing a file a second time fails.
  EXPECT_TRUE(fs.CreateFolder(this->base_ + "\\New"));
  EXPECT_TRUE(fs.CreateFolder(this->base_ + "\\New"));
  EXPECT_FALSE(fs.CreateFolder(this->base_ + "\\Missing\\New"));
  EXPECT_FALSE(fs.CreateFolder(file));
  EXPECT_TRUE(fs.RemoveFile(file));
  EXPECT_FALSE(fs.RemoveFile(file));
  EXPECT_FALSE(fs.FileExists(file));
}

// What only the real file system can show.

// The file calls get a path that is long, or becomes long as an absolute
// path, in the long form, normalised first: "\\?\" turns normalising off.
TEST(LongPathForm, LongPathsGetTheLongForm) {
  // Three 100-character names with their backslashes make 303 characters, so with "C:" in front
  // the path passes MAX_PATH.
  const std::wstring names = L"\\" + std::wstring(100, L'a') + L"\\" + std::wstring(100, L'b') +
                             L"\\" + std::wstring(100, L'c');
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  const std::wstring here = current;
  const struct {
    std::wstring path;
    std::wstring given;
  } cases[] = {
      {L"C:\\Windows\\notepad.exe", L"C:\\Windows\\notepad.exe"},
      {L"C:/Windows/notepad.exe", L"C:/Windows/notepad.exe"},
      {L"notepad.exe", L"notepad.exe"},  // short enough from here
      {L"C:" + names, L"\\\\?\\C:" + names},
      {L"C:" + names + L"/./d/../e. ", L"\\\\?\\C:" + names + L"\\e"},
      {L"\\\\server\\share" + names, L"\\\\?\\UNC\\server\\share" + names},
      {L"\\\\?\\C:" + names + L"\\.", L"\\\\?\\C:" + names + L"\\."},  // already long
      {names.substr(1), L"\\\\?\\" + (here.back() == L'\\' ? here : here + L'\\') +
                            names.substr(1)},
  };
  for (const auto& c : cases) {
    std::wstring path = c.path;
    platform::UseLongFormWhenLong(&path);
    EXPECT_EQ(path, c.given) << platform::WideToUtf8(c.path);
  }
}

TEST(Win32FileSystem, DrivesAndSystemFolders) {
  platform::Win32FileSystem fs;
  // Drives come sorted by letter, and drive C must be there, fixed and ready.
  const auto drives = fs.Drives();
  auto c = std::find_if(drives.begin(), drives.end(),
                        [](const platform::Drive& drive) { return drive.letter == 'C'; });
  ASSERT_NE(c, drives.end());
  EXPECT_EQ(c->type, platform::kDriveFixed);
  EXPECT_TRUE(c->ready);
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end(),
                             [](auto& a, auto& b) { return a.letter < b.letter; }));

  const std::string windows = fs.WindowsFolder();
  EXPECT_EQ(fs.QueryFolder(windows), FolderState::kExists) << windows;
  // The Windows folder has no trailing backslash unless it is a three-character root such as
  // "C:\\".
  EXPECT_EQ(windows.back() != '\\', windows.size() > 3);
  const std::string app_data = fs.SpecialFolderPath(0x1A);  // CSIDL_APPDATA
  EXPECT_EQ(fs.QueryFolder(app_data), FolderState::kExists) << app_data;
  EXPECT_EQ(fs.SpecialFolderPath(0xFF), "");  // no such folder
}

TEST(Win32FileSystem, ReplaceKeepsTheOldFileWhenTheRenameFails) {
  const std::string base = TestFolder();
  RealFiles world(base);
  const std::string file = base + "\\Exclude.lst";
  world.AddFile(file, "old");
  // Another program holding the file without sharing makes the rename fail.
  HANDLE held = CreateFileW(platform::Utf8ToWide(file).c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(world.files.ReplaceFileWith(file, "new"));
  CloseHandle(held);
  std::string bytes;
  ASSERT_TRUE(world.files.ReadFile(file, &bytes));
  EXPECT_EQ(bytes, "old");
  std::vector<std::string> names;
  for (const auto& entry : world.files.ListFolder(base)) names.push_back(entry.name);
  EXPECT_EQ(names, std::vector<std::string>{"Exclude.lst"});  // no temporary left
  RemoveTree(base);
}

// The Win32 steps of a replace with one of them failing, on real files:
// the folder is refused, creating fails outright, a write fails after half the bytes, a flush
// after the data went out, the move before anything moved.
class FailingStep : public platform::Win32FileReplaceSteps {
 public:
  explicit FailingStep(platform::ReplaceStep step) : step_(step) {}
  // The folder, create and move steps fail before calling the real step, so nothing is done. Write
  // writes half the bytes and then fails. Flush runs the real flush first and then fails, so the
  // data is already on disk.
  bool OpenFolder(const std::string& folder) override {
    return step_ != platform::ReplaceStep::kFolder && Win32FileReplaceSteps::OpenFolder(folder);
  }
  bool Create(const std::string& temporary) override {
    return step_ != platform::ReplaceStep::kCreate && Win32FileReplaceSteps::Create(temporary);
  }
  bool Write(const std::string& bytes) override {
    if (step_ != platform::ReplaceStep::kWrite) return Win32FileReplaceSteps::Write(bytes);
    Win32FileReplaceSteps::Write(bytes.substr(0, bytes.size() / 2));
    return false;
  }
  bool Flush() override {
    return Win32FileReplaceSteps::Flush() && step_ != platform::ReplaceStep::kFlush;
  }
  bool Move(const std::string& temporary, const std::string& path) override {
    return step_ != platform::ReplaceStep::kMove && Win32FileReplaceSteps::Move(temporary, path);
  }

 private:
  platform::ReplaceStep step_;
};

TEST(Win32FileSystem, AFailedStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const std::string base = TestFolder();
  const std::string file = base + "\\Exclude.lst";
  const std::string other = base + "\\New.lst";
  const std::pair<platform::ReplaceStep, const char*> steps[] = {
      {platform::ReplaceStep::kFolder, "folder"},
      {platform::ReplaceStep::kCreate, "create"},
      {platform::ReplaceStep::kWrite, "write"},
      {platform::ReplaceStep::kFlush, "flush"},
      {platform::ReplaceStep::kMove, "move"},
  };
  // For each failing step, replacing an existing file and creating a new one both fail. The old
  // file keeps "old", and the folder holds nothing else. A new RealFiles each round starts from a
  // fresh folder.
  for (const auto& [step, name] : steps) {
    SCOPED_TRACE(name);
    RealFiles world(base);
    world.AddFile(file, "old");
    // The file system takes its steps as an object, so one with a chosen failing step can be put
    // in.
    platform::Win32FileSystem files(std::make_unique<FailingStep>(step));

    EXPECT_FALSE(files.ReplaceFileWith(file, "new text, long enough to be cut in half"));
    EXPECT_FALSE(files.ReplaceFileWith(other, "a file that was not there"));
    std::string bytes;
    ASSERT_TRUE(files.ReadFile(file, &bytes));
    EXPECT_EQ(bytes, "old");
    std::vector<std::string> names;
    for (const auto& entry : files.ListFolder(base)) names.push_back(entry.name);
    EXPECT_EQ(names, std::vector<std::string>{"Exclude.lst"}) << "no temporary file, no new file";
  }
  // The same steps without a failure replace the file.
  RealFiles world(base);
  world.AddFile(file, "old");
  platform::Win32FileSystem files;
  EXPECT_TRUE(files.ReplaceFileWith(file, "new"));
  std::string bytes;
  ASSERT_TRUE(files.ReadFile(file, &bytes));
  EXPECT_EQ(bytes, "new");
  RemoveTree(base);
}

TEST(Win32FileSystem, TextFilesAreAnsiOnDisk) {
  const std::string base = TestFolder();
  RealFiles world(base);
  const std::string file = base + "\\Exclude.lst";
  // Written in the ANSI code page, the nine characters take nine bytes. ReadTextFile turns them
  // back into the same UTF-8, and fails on a missing file.
  ASSERT_TRUE(world.files.ReplaceTextFile(file, "caf\u00e9;;x\r\n"));
  std::string bytes;
  ASSERT_TRUE(world.files.ReadFile(file, &bytes));
  EXPECT_EQ(bytes.size(), 9u) << "one byte for the accented letter";
  std::string text;
  ASSERT_TRUE(world.files.ReadTextFile(file, &text));
  EXPECT_EQ(text, "caf\u00e9;;x\r\n");
  EXPECT_FALSE(world.files.ReadTextFile(base + "\\missing.lst", &text));
  RemoveTree(base);
}

// The in-memory file system keeps its text files in Windows-1252: on a
// system with that ANSI code page, both write and read the same.
TEST(Win32FileSystem, TheMemoryCodePageIsTheWesternOne) {
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is " << GetACP();
  const std::string base = TestFolder();
  RealFiles world(base);
  platform::MemoryFileSystem memory;
  memory.AddFolder("C:\\Suite");
  // Characters the Western code page lacks must turn into the same bytes in both, and read back as
  // the same text.
  const std::string texts[] = {
      "caf\u00e9 \u00ff \u20ac \u0160 \u0178;;x\r\n",
      "Software\\\u4E2D\u6587\\App;;Yes;;True\r\n",
      "\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0430",
      // Greek letters the system writes as Latin look-alikes ("best fit"),
      // the memory file system as "?": lost all the same, so not compared.
  };
  for (const std::string& text : texts) {
    ASSERT_TRUE(world.files.ReplaceTextFile(base + "\\t.txt", text));
    ASSERT_TRUE(memory.ReplaceTextFile("C:\\Suite\\t.txt", text));
    std::string system_bytes, memory_bytes, system_text, memory_text;
    ASSERT_TRUE(world.files.ReadFile(base + "\\t.txt", &system_bytes));
    ASSERT_TRUE(memory.ReadFile("C:\\Suite\\t.txt", &memory_bytes));
    EXPECT_EQ(memory_bytes, system_bytes) << text;
    ASSERT_TRUE(world.files.ReadTextFile(base + "\\t.txt", &system_text));
    ASSERT_TRUE(memory.ReadTextFile("C:\\Suite\\t.txt", &memory_text));
    EXPECT_EQ(memory_text, system_text) << text;
  }
  std::string every_byte;
  // Bytes 1 to 255 are written raw, then read as text. Both file systems must turn each of those
  // byte values into the same characters.
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  ASSERT_TRUE(world.files.ReplaceFileWith(base + "\\t.txt", every_byte));
  ASSERT_TRUE(memory.ReplaceFileWith("C:\\Suite\\t.txt", every_byte));
  std::string system_text, memory_text;
  ASSERT_TRUE(world.files.ReadTextFile(base + "\\t.txt", &system_text));
  ASSERT_TRUE(memory.ReadTextFile("C:\\Suite\\t.txt", &memory_text));
  EXPECT_EQ(memory_text, system_text);
  RemoveTree(base);
}

}  // namespace
