// The in-memory registry and file system behave as Windows does where the
// scanners depend on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"

namespace {

using platform::FolderState;
using platform::KeyHandle;
using platform::MemoryFileSystem;
using platform::MemoryRegistry;
using platform::OwnedKey;
using platform::RegValue;

// Short name for the current-user root, used as the parent of opens; the seeding helpers are given
// platform::kCurrentUser directly.
constexpr KeyHandle kHkcu = platform::kCurrentUser;

// Enumerates by index from 0 until EnumKey returns anything other than kOk, so it stops at the end
// of the list and also at the first failing index; names come in the registry's enumeration order.
std::vector<std::string> SubKeys(MemoryRegistry& registry, KeyHandle key) {
  std::vector<std::string> names;
  std::string name;
  for (std::uint32_t i = 0; registry.EnumKey(key, i, &name) == platform::kOk; ++i) {
    names.push_back(name);
  }
  return names;
}

// Walks the values the same way as SubKeys, reusing one RegValue for every index and keeping only
// its name.
std::vector<std::string> ValueNames(MemoryRegistry& registry, KeyHandle key) {
  std::vector<std::string> names;
  RegValue value;
  for (std::uint32_t i = 0; registry.EnumValue(key, i, &value) == platform::kOk; ++i) {
    names.push_back(value.name);
  }
  return names;
}

// A key opened from `from` at `path`: the first status that is not kOk
// (of the open, else of KeyPlace), and the place the key tells.
struct PlaceCase {
  KeyHandle from;
  const char* path;
  // Compared with the open's status, or with KeyPlace's when the open succeeded.
  long status;
  // Root and place are checked only when the status is kOk, so failing cases carry 0 and an empty
  // place.
  std::uint32_t root;
  const char* place;
};

// Takes a built-in array by reference so its size is deduced. Each case opens with read access and
// asks KeyPlace only after a successful open; the OwnedKey closes its handle at the end of every
// iteration, and SCOPED_TRACE tags failures with the parent handle's number and the path.
template <std::size_t kCount>
void ExpectPlaces(MemoryRegistry& registry, const PlaceCase (&cases)[kCount]) {
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.path);
    OwnedKey key;
    std::uint32_t root = 0;
    std::string path;
    long status = registry.Open(c.from, c.path, platform::kKeyRead, &key);
    if (status == platform::kOk) status = registry.KeyPlace(key.get(), &root, &path);
    EXPECT_EQ(status, c.status);
    if (status == platform::kOk) {
      EXPECT_EQ(root, c.root);
      EXPECT_EQ(path, c.place);
    }
  }
}

// The key is written with one spelling and opened with another: lookups of keys and values fold
// case, while enumeration returns each name as it was first stored.
TEST(MemoryRegistry, NamesMatchInAnyCaseAndKeepTheirOwn) {
  MemoryRegistry registry;
  registry.SetString(platform::kCurrentUser, "Software\\MyApp", "InstallDir", "C:\\App");
  OwnedKey key;
  ASSERT_EQ(registry.Open(kHkcu, "SOFTWARE\\myapp", platform::kKeyRead, &key), platform::kOk);
  std::uint32_t type = 0;
  std::string data;
  EXPECT_EQ(registry.QueryValue(key.get(), "INSTALLDIR", &type, &data), platform::kOk);
  EXPECT_EQ(data, "C:\\App");
  EXPECT_EQ(ValueNames(registry, key.get()), std::vector<std::string>{"InstallDir"});

  OwnedKey software;
  ASSERT_EQ(registry.Open(kHkcu, "software", platform::kKeyRead, &software), platform::kOk);
  EXPECT_EQ(SubKeys(registry, software.get()), std::vector<std::string>{"MyApp"});
}

TEST(MemoryRegistry, SubKeysInUpperCaseOrderValuesInCreationOrder) {
  MemoryRegistry registry;
  for (const char* name : {"beta", "_under", "Alpha", "zeta", "ALPHA2", "Z"}) {
    // AddKey also creates the intermediate key T, which Create below then opens as an existing
    // key.
    registry.AddKey(platform::kCurrentUser, std::string("T\\") + name);
  }
  OwnedKey key;
  ASSERT_EQ(registry.Create(kHkcu, "T", &key), platform::kOk);
  // '_' sorts after the letters, as Windows compares upper-cased names.
  EXPECT_EQ(SubKeys(registry, key.get()),
            (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "Z", "zeta", "_under"}));

  // Values enumerate in the order they were first set, here second, first, third.
  for (const char* name : {"second", "first", "third"}) {
    ASSERT_EQ(registry.SetValue(key.get(), name, platform::kRegSz, "x"), platform::kOk);
  }
  // Writing "FIRST" with another type replaces the existing "first" in place: the list keeps its
  // length, its order and the original spelling.
  ASSERT_EQ(registry.SetValue(key.get(), "FIRST", platform::kRegDword, "1234"), platform::kOk);
  EXPECT_EQ(ValueNames(registry, key.get()),
            (std::vector<std::string>{"second", "first", "third"}));
  // Deleting by a differently cased name removes "second", and the values after it move up one
  // index.
  ASSERT_EQ(registry.DeleteValue(key.get(), "Second"), platform::kOk);
  EXPECT_EQ(ValueNames(registry, key.get()), (std::vector<std::string>{"first", "third"}));
}

TEST(MemoryRegistry, DataKeepsNulsAndEnumerationEndsWith259) {
  MemoryRegistry registry;
  // Built with an explicit length of 9 so the embedded and trailing NULs stay in the string and
  // must round-trip through the registry unchanged.
  const std::string multi("one\0two\0\0", 9);
  registry.SetString(platform::kCurrentUser, "T", "List", multi, platform::kRegMultiSz);
  // Stored as four little-endian bytes: 0x01020304 reads back as 04 03 02 01.
  registry.SetDword(platform::kCurrentUser, "T", "Count", 0x01020304);
  OwnedKey key;
  ASSERT_EQ(registry.Open(kHkcu, "T", platform::kDefaultAccess, &key), platform::kOk);
  RegValue value;
  ASSERT_EQ(registry.EnumValue(key.get(), 0, &value), platform::kOk);
  EXPECT_EQ(value.type, platform::kRegMultiSz);
  EXPECT_EQ(value.data, multi);
  ASSERT_EQ(registry.EnumValue(key.get(), 1, &value), platform::kOk);
  EXPECT_EQ(value.data, std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(registry.EnumValue(key.get(), 2, &value), platform::kNoMoreItems);
  std::string name;
  EXPECT_EQ(registry.EnumKey(key.get(), 0, &name), platform::kNoMoreItems);
  // Both counts start at 9 so the test sees QueryCounts overwrite them.
  std::uint32_t subkeys = 9, values = 9;
  EXPECT_EQ(registry.QueryCounts(key.get(), &subkeys, &values), platform::kOk);
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(values, 2u);
}

// A value name of 260 characters enumerates normally; one of 261, and a sub-key of 261, make their
// index answer kMoreData instead.
TEST(MemoryRegistry, NamesLongerThan260AreMoreData) {
  MemoryRegistry registry;
  const std::string longest(260, 'v'), too_long(261, 'w');
  registry.SetString(platform::kCurrentUser, "T", longest, "a");
  registry.SetString(platform::kCurrentUser, "T", too_long, "b");
  registry.AddKey(platform::kCurrentUser, "T\\" + too_long);
  OwnedKey key;
  ASSERT_EQ(registry.Open(kHkcu, "T", platform::kKeyRead, &key), platform::kOk);
  RegValue value;
  EXPECT_EQ(registry.EnumValue(key.get(), 0, &value), platform::kOk);
  EXPECT_EQ(value.name, longest);
  // Filled with distinct contents to prove that the kMoreData answer writes nothing into the
  // output.
  RegValue untouched{"keep", 7, "data"};
  EXPECT_EQ(registry.EnumValue(key.get(), 1, &untouched), platform::kMoreData);
  EXPECT_EQ(untouched.name, "keep");
  std::string name;
  EXPECT_EQ(registry.EnumKey(key.get(), 0, &name), platform::kMoreData);
}

// Path components must match whole names after case folding; one trailing backslash is allowed, an
// empty path opens the parent itself, and a doubled backslash or surrounding spaces match nothing.
TEST(MemoryRegistry, PathsAreExactNamesWithOneTrailingBackslashTolerated) {
  MemoryRegistry registry;
  registry.AddKey(platform::kCurrentUser, "Software\\App");
  const struct {
    const char* path;
    long status;
  } cases[] = {
      {"Software\\App", platform::kOk},   {"Software\\App\\", platform::kOk},
      {"software\\APP", platform::kOk},   {"", platform::kOk},
      {"Software\\\\App", platform::kNotFound}, {"Software\\App ", platform::kNotFound},
      {" Software\\App", platform::kNotFound},  {"Software\\Missing", platform::kNotFound},
  };
  for (const auto& c : cases) {
    OwnedKey key;
    EXPECT_EQ(registry.Open(kHkcu, c.path, platform::kKeyRead, &key), c.status) << c.path;
    // A failed open leaves the owner holding no handle.
    EXPECT_EQ(key.get() != 0, c.status == platform::kOk) << c.path;
  }
  // Every OwnedKey in the loop closed at the end of its iteration, so no handle is left open.
  EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

// Each case uses a fresh registry whose key Locked carries the given access: read-only accepts the
// default and read masks but refuses the scan and all-access masks, and no access refuses every
// mask.
TEST(MemoryRegistry, AccessDecidesWhichOpensSucceed) {
  using Access = MemoryRegistry::Access;
  const struct {
    Access access;
    std::uint32_t mask;
    long status;
  } cases[] = {
      {Access::kFull, platform::kScanAccess, platform::kOk},
      {Access::kReadOnly, platform::kDefaultAccess, platform::kOk},
      {Access::kReadOnly, platform::kKeyRead, platform::kOk},
      {Access::kReadOnly, platform::kScanAccess, platform::kAccessDenied},
      {Access::kReadOnly, platform::kKeyAllAccess, platform::kAccessDenied},
      {Access::kNone, platform::kDefaultAccess, platform::kAccessDenied},
      {Access::kNone, platform::kKeyRead, platform::kAccessDenied},
  };
  for (const auto& c : cases) {
    MemoryRegistry registry;
    registry.SetAccess(platform::kCurrentUser, "Locked", c.access);
    OwnedKey key;
    EXPECT_EQ(registry.Open(kHkcu, "Locked", c.mask, &key), c.status)
        << static_cast<int>(c.access) << " " << c.mask;
  }
}

// A read handle refuses writes even on a writable key, and a default-access open of a read-only
// key gets read rights only; the last two checks confirm nothing changed.
TEST(MemoryRegistry, ReadOnlyHandlesCannotWrite) {
  MemoryRegistry registry;
  registry.SetString(platform::kCurrentUser, "T", "v", "x");
  registry.SetAccess(platform::kCurrentUser, "Locked", MemoryRegistry::Access::kReadOnly);
  OwnedKey read, locked, child;
  ASSERT_EQ(registry.Open(kHkcu, "T", platform::kKeyRead, &read), platform::kOk);
  EXPECT_EQ(registry.SetValue(read.get(), "w", platform::kRegSz, "y"), platform::kAccessDenied);
  EXPECT_EQ(registry.DeleteValue(read.get(), "v"), platform::kAccessDenied);
  // The default access gives a read-only key's handle read rights only.
  ASSERT_EQ(registry.Open(kHkcu, "Locked", platform::kDefaultAccess, &locked), platform::kOk);
  EXPECT_EQ(registry.SetValue(locked.get(), "w", platform::kRegSz, "y"), platform::kAccessDenied);
  EXPECT_EQ(registry.Create(locked.get(), "Child", &child), platform::kAccessDenied);
  EXPECT_TRUE(registry.HasValue(platform::kCurrentUser, "T", "v"));
  EXPECT_FALSE(registry.HasKey(platform::kCurrentUser, "Locked\\Child"));
}

TEST(MemoryRegistry, HandlesBalanceAndRootsStayValid) {
  MemoryRegistry registry;
  OwnedKey made, same;
  // Create makes every missing level, and HasKey finds them in any case.
  ASSERT_EQ(registry.Create(kHkcu, "A\\B\\C", &made), platform::kOk);
  EXPECT_TRUE(registry.HasKey(platform::kCurrentUser, "a\\b"));
  // Opening an empty path from a handle yields a new, distinct handle to the same key, so two
  // handles are open.
  ASSERT_EQ(registry.Open(made.get(), "", platform::kKeyRead, &same), platform::kOk);
  EXPECT_NE(same.get(), made.get());
  EXPECT_EQ(registry.OpenHandleCount(), 2u);
  // release gives the raw handle out without closing it; a temporary owner then closes it, and
  // closing the same value again fails with 6.
  const KeyHandle raw = made.release();
  EXPECT_EQ(OwnedKey(registry, raw).Close(), platform::kOk);
  EXPECT_EQ(OwnedKey(registry, raw).Close(), 6);  // ERROR_INVALID_HANDLE
  EXPECT_EQ(same.Close(), platform::kOk);
  // An owner forgets its handle after the first Close, so the second Close has nothing to close
  // and reports kOk.
  EXPECT_EQ(same.Close(), platform::kOk);  // an owner closes once
  EXPECT_EQ(registry.OpenHandleCount(), 0u);

  // Walks the predefined roots as consecutive handle values; closing a root reports kOk and leaves
  // it usable, as the QueryCounts after it shows.
  for (KeyHandle root = platform::kClassesRoot; root <= platform::kDynData; ++root) {
    std::uint32_t subkeys = 0, values = 0;
    EXPECT_EQ(OwnedKey(registry, root).Close(), platform::kOk);
    EXPECT_EQ(registry.QueryCounts(root, &subkeys, &values), platform::kOk);
  }
  std::uint32_t subkeys = 0, values = 0;
  // A handle value that names nothing gives 6, the same as a handle already closed.
  EXPECT_EQ(registry.QueryCounts(12345, &subkeys, &values), 6);
  EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

// An owned key is closed exactly once, by whichever owner holds it last:
// moved, given another key, refilled by a failing open, or released.
TEST(MemoryRegistry, OwnedKeysCloseOnceWhicheverWayTheyGo) {
  MemoryRegistry registry;
  registry.AddKey(platform::kCurrentUser, "A\\B");
  {
    OwnedKey first;
    ASSERT_EQ(registry.Open(kHkcu, "A", platform::kKeyRead, &first), platform::kOk);
    // Moving transfers the handle and leaves the source empty without closing anything.
    OwnedKey moved(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(registry.OpenHandleCount(), 1u);
    // Opening below the held key into the same owner closes it only after.
    ASSERT_EQ(registry.Open(moved.get(), "B", platform::kKeyRead, &moved), platform::kOk);
    EXPECT_EQ(registry.OpenHandleCount(), 1u);
    // A failing open into an owner still closes what it held and leaves it empty.
    EXPECT_EQ(registry.Open(kHkcu, "Missing", platform::kKeyRead, &moved), platform::kNotFound);
    EXPECT_FALSE(moved);
    EXPECT_EQ(registry.OpenHandleCount(), 0u);

    OwnedKey kept;
    ASSERT_EQ(registry.Create(kHkcu, "A\\C", &kept), platform::kOk);
    // Move assignment closes the target's old handle, if any, and takes the source's, so one
    // handle stays open until the scope ends.
    moved = std::move(kept);
    EXPECT_EQ(registry.OpenHandleCount(), 1u);
  }
  EXPECT_EQ(registry.OpenHandleCount(), 0u);

  OwnedKey given;
  ASSERT_EQ(registry.Open(kHkcu, "A", platform::kKeyRead, &given), platform::kOk);
  const KeyHandle raw = given.release();
  // Resetting an owner after release closes nothing: the released handle stays open until it is
  // closed by hand.
  given = OwnedKey();
  EXPECT_EQ(registry.OpenHandleCount(), 1u);
  EXPECT_EQ(OwnedKey(registry, raw).Close(), platform::kOk);
  EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

// DeleteKey refuses a key that still has sub-keys with kAccessDenied, reports kNotFound for a key
// already gone, and matches names in any case.
TEST(MemoryRegistry, DeleteKeyOnlyWithoutSubKeys) {
  MemoryRegistry registry;
  registry.AddKey(platform::kCurrentUser, "A\\B");
  EXPECT_EQ(registry.DeleteKey(kHkcu, "A"), platform::kAccessDenied);
  EXPECT_EQ(registry.DeleteKey(kHkcu, "A\\B"), platform::kOk);
  EXPECT_EQ(registry.DeleteKey(kHkcu, "A\\B"), platform::kNotFound);
  EXPECT_EQ(registry.DeleteKey(kHkcu, "a"), platform::kOk);
  EXPECT_FALSE(registry.HasKey(platform::kCurrentUser, "A"));
}

// A handle kept to a deleted key answers writes and KeyPlace with 1018 instead of touching freed
// data, and can still be closed.
TEST(MemoryRegistry, HandleToDeletedKeyFailsWithoutCrashing) {
  MemoryRegistry registry;
  OwnedKey key;
  ASSERT_EQ(registry.Create(kHkcu, "Gone", &key), platform::kOk);
  ASSERT_EQ(registry.DeleteKey(kHkcu, "Gone"), platform::kOk);
  EXPECT_EQ(registry.SetValue(key.get(), "v", platform::kRegSz, "x"), 1018);  // ERROR_KEY_DELETED
  std::uint32_t root = 0;
  std::string path;
  EXPECT_EQ(registry.KeyPlace(key.get(), &root, &path), 1018);
  EXPECT_EQ(key.Close(), platform::kOk);
}

// HKEY_CLASSES_ROOT as Windows merges it: a key is the user's classes key
// when that is there, else the machine's, one key at a time; a key shows
// the sub-keys of both; keys made through it go to the machine's.
class MergedClassesTest : public testing::Test {
 protected:
  // The user's classes live under HKEY_USERS at this SID followed by "_Classes".
  static constexpr char kSid[] = "S-1-5-21-7";
  void SetUp() override {
    registry.SetCurrentUserSid(kSid);
    // ".txt" exists on both sides, spelled ".TXT" on the user's side; each side also has a sub-key
    // and a key of its own.
    registry.SetString(platform::kLocalMachine, "SOFTWARE\\Classes\\.txt", "", "machine");
    registry.AddKey(platform::kLocalMachine, "SOFTWARE\\Classes\\.txt\\ShellNew");
    registry.AddKey(platform::kLocalMachine, "SOFTWARE\\Classes\\Machine.Only");
    registry.SetString(platform::kUsers, "S-1-5-21-7_Classes\\.TXT", "", "user");
    registry.AddKey(platform::kUsers, "S-1-5-21-7_Classes\\.txt\\OpenWithList");
    registry.AddKey(platform::kUsers, "S-1-5-21-7_Classes\\User.Only");
  }

  MemoryRegistry registry;
};

TEST_F(MergedClassesTest, KeysAreTheUsersOverTheMachines) {
  // The merged listing holds each name once, in the user's spelling where both sides have it.
  EXPECT_EQ(SubKeys(registry, platform::kClassesRoot),
            (std::vector<std::string>{".TXT", "Machine.Only", "User.Only"}));
  OwnedKey text, shell_new;
  ASSERT_EQ(registry.Open(platform::kClassesRoot, ".txt", platform::kKeyRead, &text),
            platform::kOk);
  std::uint32_t type = 0, subkeys = 0, values = 0;
  std::string data;
  // The default value comes from the user's key, which hides the machine's for the key itself.
  EXPECT_EQ(registry.QueryValue(text.get(), "", &type, &data), platform::kOk);
  EXPECT_EQ(data, "user");
  // The sub-key list joins both sides, so two sub-keys are counted.
  EXPECT_EQ(SubKeys(registry, text.get()), (std::vector<std::string>{"OpenWithList", "ShellNew"}));
  EXPECT_EQ(registry.QueryCounts(text.get(), &subkeys, &values), platform::kOk);
  EXPECT_EQ(subkeys, 2u);
  // Below the user's key, the machine's sub-key is found through the view.
  EXPECT_EQ(registry.Open(text.get(), "ShellNew", platform::kKeyRead, &shell_new), platform::kOk);
  shell_new.Close();
  text.Close();

  OwnedKey made;
  // Although User.Only exists only on the user's side, a key created through the merged root is
  // expected on the machine's side and not on the user's.
  ASSERT_EQ(registry.Create(platform::kClassesRoot, "User.Only\\New", &made), platform::kOk);
  made.Close();
  // "Software" here differs in case from the stored "SOFTWARE"; HasKey folds it.
  EXPECT_TRUE(registry.HasKey(platform::kLocalMachine, "Software\\Classes\\User.Only\\New"));
  EXPECT_FALSE(registry.HasKey(platform::kUsers, "S-1-5-21-7_Classes\\User.Only\\New"));
  EXPECT_EQ(registry.OpenHandleCount(), 0u);
}

// Where a key really is, spelled as stored, whatever case it was opened in.
TEST_F(MergedClassesTest, KeysTellTheirRealPlace) {
  // The current user's keys are reported under HKEY_USERS at the SID. The merged root itself
  // reports the machine's classes, a merged key reports the side it came from, and
  // HKEY_CURRENT_CONFIG has no place.
  registry.AddKey(platform::kCurrentUser, "Software\\Vendor");
  const PlaceCase cases[] = {
      {kHkcu, "", platform::kOk, platform::kUsers, "S-1-5-21-7"},
      {kHkcu, "software\\VENDOR", platform::kOk, platform::kUsers, "S-1-5-21-7\\Software\\Vendor"},
      {platform::kClassesRoot, "", platform::kOk, platform::kLocalMachine, "SOFTWARE\\Classes"},
      {platform::kClassesRoot, "machine.only", platform::kOk, platform::kLocalMachine,
       "SOFTWARE\\Classes\\Machine.Only"},
      {platform::kClassesRoot, ".txt", platform::kOk, platform::kUsers, "S-1-5-21-7_Classes\\.TXT"},
      {platform::kClassesRoot, ".txt\\shellnew", platform::kOk, platform::kLocalMachine,
       "SOFTWARE\\Classes\\.txt\\ShellNew"},
      {platform::kLocalMachine, "software", platform::kOk, platform::kLocalMachine, "SOFTWARE"},
      {platform::kUsers, "", platform::kOk, platform::kUsers, ""},
      {platform::kCurrentConfig, "", platform::kNotSupported, 0, ""},
  };
  ExpectPlaces(registry, cases);
  // The predefined handle itself, as Windows answers for it.
  std::uint32_t root = 0;
  std::string path;
  // Asked directly of the predefined handle, KeyPlace gives the machine's classes path as well.
  EXPECT_EQ(registry.KeyPlace(platform::kClassesRoot, &root, &path), platform::kOk);
  EXPECT_EQ(path, "SOFTWARE\\Classes");
}

// Without a SID there is no user's hive: HKEY_CURRENT_USER has no place and
// HKEY_CLASSES_ROOT is the machine's classes alone.
TEST(MemoryRegistry, WithoutASidTheCurrentUserHasNoPlace) {
  // No SID is set here, so HKEY_CURRENT_USER cannot report a place and the merged root lists only
  // the machine's classes.
  MemoryRegistry registry;
  registry.AddKey(platform::kLocalMachine, "SOFTWARE\\Classes\\.txt");
  std::uint32_t root = 0;
  std::string path;
  EXPECT_EQ(registry.KeyPlace(kHkcu, &root, &path), platform::kNotSupported);
  EXPECT_EQ(SubKeys(registry, platform::kClassesRoot), (std::vector<std::string>{".txt"}));
  // A registry with no classes at all shows an empty HKEY_CLASSES_ROOT.
  MemoryRegistry empty;
  EXPECT_TRUE(SubKeys(empty, platform::kClassesRoot).empty());
  // With no classes key at all, the merged root has no place to report either.
  EXPECT_EQ(empty.KeyPlace(platform::kClassesRoot, &root, &path), platform::kNotSupported);
}

// A registry link stands for its target wherever a path passes it, as
// Windows follows a REG_LINK key; the key opened lives at the target.
TEST(MemoryRegistry, LinksLeadToTheKeyTheyName) {
  MemoryRegistry registry;
  constexpr auto kHklm = platform::kLocalMachine;
  registry.SetString(kHklm, "SYSTEM\\ControlSet001\\Services\\X", "v", "data");
  registry.AddLink(kHklm, "SYSTEM\\CurrentControlSet", kHklm, "SYSTEM\\ControlSet001");
  // A link pointing at its own parent: each further "Up" resolves back to SOFTWARE\A, so any
  // number of them ends there.
  registry.AddLink(kHklm, "SOFTWARE\\A\\Up", kHklm, "SOFTWARE\\A");          // its own parent
  registry.AddLink(kHklm, "SOFTWARE\\Dangling", kHklm, "SOFTWARE\\Nowhere");
  // Two links naming each other; opening either gives kNotFound instead of looping, as a link to a
  // missing target does.
  registry.AddLink(kHklm, "SOFTWARE\\L1", kHklm, "SOFTWARE\\L2");             // a circle
  registry.AddLink(kHklm, "SOFTWARE\\L2", kHklm, "SOFTWARE\\L1");
  // Links work under HKEY_USERS too, not only HKEY_LOCAL_MACHINE.
  registry.AddLink(platform::kUsers, "S-1-5-18", platform::kUsers, ".DEFAULT");
  registry.AddKey(platform::kUsers, ".DEFAULT\\Software");

  const PlaceCase cases[] = {
      {kHklm, "system\\currentcontrolset\\services\\x", platform::kOk, kHklm,
       "SYSTEM\\ControlSet001\\Services\\X"},
      {kHklm, "SYSTEM\\CurrentControlSet", platform::kOk, kHklm, "SYSTEM\\ControlSet001"},
      {kHklm, "SOFTWARE\\A\\Up\\Up\\Up", platform::kOk, kHklm, "SOFTWARE\\A"},
      {platform::kUsers, "S-1-5-18\\Software", platform::kOk, platform::kUsers,
       ".DEFAULT\\Software"},
      {kHklm, "SOFTWARE\\Dangling", platform::kNotFound, 0, ""},
      {kHklm, "SOFTWARE\\L1", platform::kNotFound, 0, ""},
  };
  ExpectPlaces(registry, cases);

  // The link is a sub-key of its own name beside its target.
  OwnedKey system;
  ASSERT_EQ(registry.Open(kHklm, "SYSTEM", platform::kKeyRead, &system), platform::kOk);
  // The link appears among SYSTEM's sub-keys beside its target, sorted by upper-cased name:
  // CONTROLSET001 comes before CURRENTCONTROLSET since O precedes U.
  EXPECT_EQ(SubKeys(registry, system.get()),
            (std::vector<std::string>{"ControlSet001", "CurrentControlSet"}));
  // Values written and read through the link are the target's.
  OwnedKey through;
  // Create through the link makes Control under the target, and the value written through that
  // handle lands there.
  ASSERT_EQ(registry.Create(kHklm, "SYSTEM\\CurrentControlSet\\Control", &through), platform::kOk);
  EXPECT_EQ(registry.SetValue(through.get(), "w", platform::kRegSz, "x"), platform::kOk);
  EXPECT_TRUE(registry.HasValue(kHklm, "SYSTEM\\ControlSet001\\Control", "w"));
  // A read through the link path finds the value stored under the target.
  EXPECT_TRUE(registry.HasValue(kHklm, "SYSTEM\\CurrentControlSet\\Services\\X", "v"));
}

// The file system.

TEST(MemoryFileSystem, PathsMatchInAnyCaseWithEitherSeparator) {
  MemoryFileSystem files;
  // The second argument is the file's contents.
  files.AddFile("C:\\Program Files\\App\\App.exe", "MZ");
  const struct {
    const char* path;
    bool file;
    FolderState folder;
  } cases[] = {
      {"C:\\Program Files\\App\\App.exe", true, FolderState::kNotFound},
      {"c:/program files/app/APP.EXE", true, FolderState::kNotFound},
      {"C:\\Program Files\\App\\App.exe. ", true, FolderState::kNotFound},
      {"C:\\Program Files\\App\\..\\App\\App.exe", true, FolderState::kNotFound},
      {"C:\\Program Files\\App", false, FolderState::kExists},
      {"C:\\PROGRAM FILES\\APP\\", false, FolderState::kExists},
      {"C:\\", false, FolderState::kExists},
      {"C:\\Program Files\\App\\Missing.exe", false, FolderState::kNotFound},
      {"C:\\Program Files\\App\\App.exe\\", false, FolderState::kNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files.FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(files.QueryFolder(c.path), c.folder) << c.path;
  }
  // Each FileExists and each QueryFolder call counts once: nine cases, two calls each, make 18.
  EXPECT_EQ(files.QueryCount(), 2 * static_cast<int>(std::size(cases)));
}

// The first checks show that the default current folder is C:\Program Files\Suite: the bare and
// ".\" names resolve there, "C:" without a backslash resolves against C:'s current folder, and a
// leading backslash starts at the current drive's root.
TEST(MemoryFileSystem, RelativePathsStartAtTheCurrentDirectory) {
  MemoryFileSystem files;
  files.AddFile("C:\\Program Files\\Suite\\Exclude.lst");
  files.AddFile("D:\\Data\\x.txt");
  EXPECT_TRUE(files.FileExists("Exclude.lst"));
  EXPECT_TRUE(files.FileExists(".\\Exclude.lst"));
  EXPECT_TRUE(files.FileExists("C:Exclude.lst"));
  EXPECT_TRUE(files.FileExists("\\Program Files\\Suite\\Exclude.lst"));
  // D: has no current folder of its own here, so "D:Data" starts at D:'s root.
  EXPECT_TRUE(files.FileExists("D:Data\\x.txt"));  // from D:'s root
  // Changing the current folder moves every relative path with it, so Exclude.lst is no longer
  // found.
  files.SetCurrentFolder("D:\\Data");
  EXPECT_TRUE(files.FileExists("x.txt"));
  EXPECT_FALSE(files.FileExists("Exclude.lst"));
}

// As Windows answers: a text that is no path names nothing; a name the
// system refuses (invalid or too long) cannot be examined.
TEST(MemoryFileSystem, TextsThatCannotBePaths) {
  MemoryFileSystem files;
  files.AddFile("C:\\a.exe");
  // A stream suffix, a misplaced colon, a digit as drive, an empty text and a share path all name
  // nothing: no file, no folder, PathKind::kNothing.
  for (const char* text : {"C:\\a.exe:stream", "C::\\a.exe", ":C\\a.exe", "1:\\a.exe", "",
                           "\\\\server\\share\\a.exe"}) {
    EXPECT_FALSE(files.FileExists(text)) << text;
    EXPECT_EQ(files.QueryFolder(text), FolderState::kNotFound) << text;
    EXPECT_EQ(files.QueryPath(text), platform::PathKind::kNothing) << text;
  }
  // A NUL inside the text, kept by the explicit length of 10, also names nothing.
  EXPECT_EQ(files.QueryPath(std::string("C:\\a.exe\0|", 10)), platform::PathKind::kNothing);
  const std::string long_name(256, 'n');
  // Quotes, pipes, wildcards, angle brackets, tabs and a 256-character name are refused, so the
  // folder state and the path kind are unknown instead of absent.
  for (const std::string& text : {std::string("\"C:\\a.exe\""), std::string("C:\\a.exe|"),
                                  std::string("C:\\a*.exe"), std::string("C:\\a?.exe"),
                                  std::string("C:\\<a.exe"), std::string("C:\\a.exe>"),
                                  std::string("C:\\a\t.exe"), "C:\\" + long_name,
                                  "C:\\" + long_name + "\\a.exe"}) {
    EXPECT_FALSE(files.FileExists(text)) << text;
    EXPECT_EQ(files.QueryFolder(text), FolderState::kUnknown) << text;
    EXPECT_EQ(files.QueryPath(text), platform::PathKind::kUnknown) << text;
  }
}

// A path longer than the longest path is a name the system calls too long.
TEST(MemoryFileSystem, PathsBeyondTheLongestCannotBeExamined) {
  MemoryFileSystem files;
  std::string deep = "C:\\Cache";
  while (deep.size() < 300) deep += "\\folder";
  files.AddFile(deep + "\\present.dat");
  EXPECT_EQ(files.QueryPath(deep + "\\present.dat"), platform::PathKind::kFile);
  EXPECT_EQ(files.QueryPath(deep + "\\missing.dat"), platform::PathKind::kNothing);
  EXPECT_EQ(files.QueryPath(deep), platform::PathKind::kFolder);

  // The limit is set to the folder's own length: the folder itself is still examined, anything
  // beneath it is unknown.
  files.SetLongestPath(deep.size());
  EXPECT_EQ(files.QueryPath(deep), platform::PathKind::kFolder);
  for (const std::string& beyond : {deep + "\\present.dat", deep + "\\missing.dat"}) {
    EXPECT_FALSE(files.FileExists(beyond));
    EXPECT_EQ(files.QueryFolder(beyond), FolderState::kUnknown);
    EXPECT_EQ(files.QueryPath(beyond), platform::PathKind::kUnknown);
  }
  // Relative paths count as the absolute path they name; UTF-16 units count.
  files.SetCurrentFolder(deep);
  // "x" resolves against the deep current folder and so exceeds the limit.
  EXPECT_EQ(files.QueryPath("x"), platform::PathKind::kUnknown);
  // With a limit of 12, "C:\" plus five letters is 3 + 5 = 8 units and is examined (nothing
  // there), while "C:\" plus five faces is 3 + 10 = 13 units and is unknown; counting bytes would
  // refuse the first one as well.
  files.SetLongestPath(12);
  const std::string five_letters = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xE2\x82\xAC";  // 11 bytes
  const std::string five_faces = "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                                 "\xF0\x9F\x98\x80\xF0\x9F\x98\x80";  // 10 units
  EXPECT_EQ(files.QueryPath("C:\\" + five_letters), platform::PathKind::kNothing);
  EXPECT_EQ(files.QueryPath("C:\\" + five_faces), platform::PathKind::kUnknown);
}

TEST(MemoryFileSystem, DrivesAndUnreadablePlaces) {
  MemoryFileSystem files;
  // A lower-case letter is listed upper-case, and the list comes sorted by letter; C is a fixed
  // drive without being added.
  files.AddDrive('e', platform::kDriveCdRom);
  files.AddDrive('A', platform::kDriveRemovable);
  files.AddFile("C:\\Secret\\inner\\x.dll");
  // Everything at or under an unreadable place is unknown and its files are hidden, but only whole
  // components match: C:\SecretService is merely absent.
  files.AddUnreadable("C:\\Secret");
  files.AddUnreadable("E:\\");
  const auto drives = files.Drives();
  ASSERT_EQ(drives.size(), 3u);
  EXPECT_EQ(drives[0].letter, 'A');
  EXPECT_EQ(drives[1].letter, 'C');
  EXPECT_EQ(drives[1].type, platform::kDriveFixed);
  EXPECT_EQ(drives[2].letter, 'E');
  EXPECT_EQ(drives[2].type, platform::kDriveCdRom);

  // Q is not a drive at all, so its root is simply not found.
  EXPECT_EQ(files.QueryFolder("Q:\\"), FolderState::kNotFound);
  EXPECT_EQ(files.QueryFolder("C:\\Secret\\inner"), FolderState::kUnknown);
  EXPECT_EQ(files.QueryFolder("E:\\Setup"), FolderState::kUnknown);
  EXPECT_EQ(files.QueryFolder("C:\\SecretService"), FolderState::kNotFound);
  EXPECT_FALSE(files.FileExists("C:\\Secret\\inner\\x.dll"));
}

// A drive that is not ready is listed, and nothing on it can be examined.
TEST(MemoryFileSystem, DrivesThatAreNotReady) {
  MemoryFileSystem files;
  files.AddFile("F:\\Card\\photo.jpg");
  // The file was added before F was declared not ready; it stays stored but hidden until the drive
  // is ready again.
  files.AddDrive('F', platform::kDriveRemovable, false);
  files.AddDrive('R', platform::kDriveCdRom, false);
  const auto drives = files.Drives();
  ASSERT_EQ(drives.size(), 3u);
  // C, present without being added, is ready.
  EXPECT_TRUE(drives[0].ready);
  EXPECT_EQ(drives[1].letter, 'F');
  EXPECT_EQ(drives[1].type, platform::kDriveRemovable);
  EXPECT_FALSE(drives[1].ready);
  EXPECT_EQ(drives[2].letter, 'R');
  EXPECT_FALSE(drives[2].ready);
  for (const char* path : {"F:\\Card\\photo.jpg", "F:\\", "F:\\missing", "R:\\setup.exe"}) {
    EXPECT_FALSE(files.FileExists(path)) << path;
    EXPECT_EQ(files.QueryFolder(path), FolderState::kUnknown) << path;
  }
  std::string bytes;
  EXPECT_FALSE(files.ReadFile("F:\\Card\\photo.jpg", &bytes));
  EXPECT_TRUE(files.ListFolder("F:\\Card").empty());

  // Re-adding F without the readiness argument marks it ready, and the stored file shows again.
  files.AddDrive('F', platform::kDriveRemovable);  // the card is back
  EXPECT_TRUE(files.FileExists("F:\\Card\\photo.jpg"));
}

// A file added where a folder is: every question answers as the folder.
TEST(MemoryFileSystem, APathIsAFileOrAFolderNeverBoth) {
  // "D:\.." resolves to D:'s root, C:\WINDOWS is present without being added, and "C:\Tools\"
  // names the folder added first; in each case adding a file leaves the path a folder.
  for (const char* path : {"D:\\..", "C:\\WINDOWS", "C:\\Tools\\"}) {
    MemoryFileSystem files;
    files.AddFolder("C:\\Tools");
    files.AddFile(path);
    EXPECT_FALSE(files.FileExists(path)) << path;
    EXPECT_EQ(files.QueryFolder(path), FolderState::kExists) << path;
    EXPECT_EQ(files.QueryPath(path), platform::PathKind::kFolder) << path;
  }
  MemoryFileSystem files;
  files.AddFile("C:\\Tools\\app");
  // A file added beneath an existing file turns that file into a folder, and only the inner file
  // remains.
  files.AddFile("C:\\Tools\\app\\inner.dll");  // makes the folder over the file
  EXPECT_FALSE(files.FileExists("C:\\Tools\\app"));
  EXPECT_EQ(files.QueryPath("C:\\Tools\\app"), platform::PathKind::kFolder);
  EXPECT_TRUE(files.FileExists("C:\\Tools\\app\\inner.dll"));
}

TEST(MemoryFileSystem, AnUnreadableTextThatIsNoPathChangesNothing) {
  MemoryFileSystem files;
  files.AddFile("C:\\a.exe");
  // Texts that are not paths are ignored by AddUnreadable, so no place becomes unknown.
  for (const char* text : {"", "C:\\a|b", "\\\\server\\share"}) files.AddUnreadable(text);
  EXPECT_TRUE(files.FileExists("C:\\a.exe"));
  // C:\WINDOWS exists by default, so this check shows the ignored texts made nothing unknown.
  EXPECT_EQ(files.QueryFolder("C:\\WINDOWS"), FolderState::kExists);
  EXPECT_EQ(files.QueryFolder("C:\\Nowhere"), FolderState::kNotFound);
}

TEST(MemoryFileSystem, WindowsAndSpecialFolders) {
  MemoryFileSystem files;
  // C:\WINDOWS is the default Windows folder; a special folder that was never set reads as an
  // empty path.
  EXPECT_EQ(files.WindowsFolder(), "C:\\WINDOWS");
  EXPECT_EQ(files.QueryFolder("c:\\windows"), FolderState::kExists);
  EXPECT_EQ(files.SpecialFolderPath(0x25), "");
  // Setting a special folder also makes its folder exist.
  files.SetSpecialFolder(0x25, "C:\\WINDOWS\\system32");
  EXPECT_EQ(files.SpecialFolderPath(0x25), "C:\\WINDOWS\\system32");
  EXPECT_EQ(files.QueryFolder("C:\\WINDOWS\\system32"), FolderState::kExists);
}

TEST(MemoryFileSystem, ReplaceListReadAndDelete) {
  MemoryFileSystem files;
  files.AddFile("C:\\Suite\\Exclude.lst", "old", 100);
  files.AddFolder("C:\\Suite\\Backups");
  // While writes fail, ReplaceFileWith returns false and the old contents stay.
  files.FailWrites(true);
  EXPECT_FALSE(files.ReplaceFileWith("c:\\suite\\exclude.lst", "new"));
  std::string bytes;
  ASSERT_TRUE(files.ReadFile("C:\\Suite\\Exclude.lst", &bytes));
  EXPECT_EQ(bytes, "old");
  files.FailWrites(false);
  // Paths fold case and the contents are binary, NUL included.
  EXPECT_TRUE(files.ReplaceFileWith("c:\\suite\\exclude.lst", std::string("n\0w", 3)));
  ASSERT_TRUE(files.ReadFile("C:\\Suite\\Exclude.lst", &bytes));
  EXPECT_EQ(bytes, std::string("n\0w", 3));
  // A file cannot be replaced in a folder that does not exist.
  EXPECT_FALSE(files.ReplaceFileWith("C:\\Nowhere\\x.txt", "x"));

  // The folder is found in any case; the listing gives the folder first, then the file with its
  // current size, 3 bytes after the replacement.
  const auto entries = files.ListFolder("C:\\SUITE");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Backups");
  EXPECT_TRUE(entries[0].is_folder);
  EXPECT_EQ(entries[1].name, "Exclude.lst");  // keeps the case it was made with
  EXPECT_EQ(entries[1].size, 3u);
  EXPECT_FALSE(entries[1].is_folder);

  // CreateFolder succeeds again for a folder that already exists, but fails when the parent is
  // missing; RemoveFile fails once the file is gone.
  EXPECT_TRUE(files.CreateFolder("C:\\Suite\\New"));
  EXPECT_TRUE(files.CreateFolder("C:\\Suite\\New"));  // already there
  EXPECT_FALSE(files.CreateFolder("C:\\Missing\\New"));
  EXPECT_TRUE(files.RemoveFile("C:\\Suite\\Exclude.lst"));
  EXPECT_FALSE(files.RemoveFile("C:\\Suite\\Exclude.lst"));
  EXPECT_FALSE(files.FileExists("C:\\Suite\\Exclude.lst"));
}

// Text files go through the ANSI code page, Windows-1252, as on a western
// Windows: its characters keep their one byte; any other character is "?".
TEST(MemoryFileSystem, TextFilesAreInTheAnsiCodePage) {
  // ReplaceTextFile writes the text in the code page and ReadTextFile reads it back. é and ÿ keep
  // their single bytes, €, Š and Ÿ take bytes in 0x80 to 0x9F, U+0081 stays as byte 0x81, any
  // character outside the page becomes one "?", even a four-byte one, and so does an invalid UTF-8
  // byte.
  MemoryFileSystem files;
  files.AddFolder("C:\\Suite");
  const struct {
    std::string text;
    std::string bytes;
    std::string read_back;
  } cases[] = {
      {"plain", "plain", "plain"},
      {"Caf\u00E9 \u00FF", "Caf\xE9 \xFF", "Caf\u00E9 \u00FF"},
      {"\u20AC \u0160 \u0178 \u0081", "\x80 \x8A \x9F \x81", "\u20AC \u0160 \u0178 \u0081"},
      {"\u4E2D\u6587 \u0416 \u03A3 \U0001F600", "?? ? ? ?", "?? ? ? ?"},
      {"bad\xFF", "bad?", "bad?"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(files.ReplaceTextFile("C:\\Suite\\t.txt", c.text));
    std::string bytes;
    std::string text;
    ASSERT_TRUE(files.ReadFile("C:\\Suite\\t.txt", &bytes));
    ASSERT_TRUE(files.ReadTextFile("C:\\Suite\\t.txt", &text));
    EXPECT_EQ(bytes, c.bytes) << c.text;
    EXPECT_EQ(text, c.read_back) << c.text;
  }
  std::string text;
  // Reading a missing text file returns false.
  EXPECT_FALSE(files.ReadTextFile("C:\\Suite\\missing.txt", &text));
}

}  // namespace
