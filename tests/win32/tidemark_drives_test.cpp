// What tidemark cannot judge, end to end in-process over the prefix: a
// drive letter the prefix does not have, a letter the prefix has as a
// network drive (made at run time through Wine's mount manager, as winecfg
// makes one), a System32 path of a 32-bit registration whose file is only
// in SysWOW64, and files named by paths of 300 characters. Values seeded
// under HKCU\Software\SuiteTest\drives and HKLM\Software\Wow6432Node\
// SuiteTest\drives; everything made in the prefix goes after each test.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/strings.h"
#include "tidemark_test_window.h"
// After <windows.h>, which it needs.
#include <winioctl.h>

namespace {

using tidemark_test::Row;
using tidemark_test::Seed;

constexpr wchar_t kTestKey[] = L"Software\\SuiteTest\\drives";
constexpr char kShownKey[] = "HKEY_CURRENT_USER\\software\\SuiteTest\\drives";
constexpr wchar_t kWowKey[] = L"Software\\Wow6432Node\\SuiteTest\\drives";
constexpr wchar_t kWowParent[] = L"Software\\Wow6432Node\\SuiteTest";
constexpr int kHkcuArea = 0;
constexpr int kHklmArea = 2;

bool IsWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"); }

// The first letter from `from` to P: (the walker judges A: to P:) that
// the prefix has no drive for.
char FreeLetter(char from) {
  const DWORD drives = GetLogicalDrives();
  for (char letter = from; letter <= 'P'; ++letter) {
    if (!(drives & (1u << (letter - 'A')))) return letter;
  }
  return 0;
}

std::wstring TempFolder() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  return temp;
}

void MakeFile(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << platform::WideToUtf8(path);
  CloseHandle(file);
}

// Wine's mount manager defines a drive letter on a host folder with the
// type it is given, and takes it away again: what winecfg does.
class WineDrive {
 public:
  WineDrive(char letter, const std::wstring& folder, UINT type) : letter_(letter) {
    HKEY drives = nullptr;
    drives_key_existed_ =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDrivesKey, 0, KEY_READ, &drives) == ERROR_SUCCESS;
    if (drives) RegCloseKey(drives);
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unix_name = reinterpret_cast<UnixName>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!unix_name) return;
    char* host = unix_name(folder.c_str());
    if (!host) return;
    defined_ = Define(host, type);
    HeapFree(GetProcessHeap(), 0, host);
  }
  ~WineDrive() {
    Define(nullptr, DRIVE_NO_ROOT_DIR);
    // The mount manager keeps the drive's type in its key, made if need be.
    if (!drives_key_existed_) {
      RegDeleteKeyW(HKEY_LOCAL_MACHINE, kDrivesKey);
      return;
    }
    HKEY drives = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDrivesKey, 0, KEY_SET_VALUE, &drives) == ERROR_SUCCESS) {
      const wchar_t name[] = {static_cast<wchar_t>(Lower()), L':', L'\0'};
      RegDeleteValueW(drives, name);
      RegCloseKey(drives);
    }
  }
  bool defined() const { return defined_; }

 private:
  // The mount manager's own request (Wine's ddk/mountmgr.h).
  struct UnixDrive {
    ULONG size;
    ULONG type;
    ULONG fs_type;
    DWORD serial;
    ULONGLONG unix_dev;
    WCHAR letter;
    USHORT mount_point_offset;
    USHORT device_offset;
    USHORT label_offset;
  };
  static constexpr DWORD kDefineUnixDrive =
      CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

  // Defines the letter on `host`, or takes it away when `host` is null.
  bool Define(const char* host, UINT type) {
    const platform::UniqueHandle manager(
        CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (manager.get() == INVALID_HANDLE_VALUE) return false;
    std::string request(sizeof(UnixDrive), '\0');
    UnixDrive drive{};
    drive.type = type;
    drive.letter = static_cast<WCHAR>(Lower());
    if (host) {
      drive.mount_point_offset = sizeof(UnixDrive);
      request += host;
      request += '\0';
    }
    drive.size = static_cast<ULONG>(request.size());
    std::memcpy(request.data(), &drive, sizeof drive);
    DWORD returned = 0;
    return DeviceIoControl(manager.get(), kDefineUnixDrive, request.data(),
                           static_cast<DWORD>(request.size()), nullptr, 0, &returned, nullptr);
  }

  char Lower() const { return static_cast<char>(letter_ - 'A' + 'a'); }

  static constexpr wchar_t kDrivesKey[] = L"Software\\Wine\\Drives";

  char letter_;  // upper case
  bool defined_ = false;
  bool drives_key_existed_ = false;
};

class TidemarkDrivesTest : public tidemark_test::TestKeyWindowTest {
 protected:
  TidemarkDrivesTest() : TestKeyWindowTest(kTestKey) {}

  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kWowKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kWowKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kWowParent);
    TestKeyWindowTest::TearDown();
  }

  void Seed(const std::vector<tidemark_test::Seed>& seeds) {
    tidemark_test::SeedValues(kTestKey, seeds);
  }

  void SetSkipBox(bool checked) {
    HWND box = control(shell::kChkSkipCDLan);
    const bool now = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (now != checked) SendMessageW(box, BM_CLICK, 0, 0);
    ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED, checked);
  }

  // The value names the scan of the area at `area` lists under the key
  // whose location, in upper case, ends with `key`.
  std::vector<std::string> ListedNames(int area, const std::string& key) {
    CheckOnly(area);
    PressScan();
    std::vector<std::string> names;
    const std::string upper_key = common::UpperAscii(key);
    for (const Row& row : tidemark_test::Rows(control(shell::kLvInvalidLoc))) {
      if (common::UpperAscii(row[0]).ends_with(upper_key)) names.push_back(row[1]);
    }
    return names;
  }
  std::vector<std::string> ListedHkcuNames() { return ListedNames(kHkcuArea, kShownKey); }
};

TEST_F(TidemarkDrivesTest, ADriveThePrefixDoesNotHaveIsNotJudged) {
  const char letter = FreeLetter('H');
  ASSERT_NE(letter, 0) << "no free drive letter up to P:";
  const std::wstring drive = {static_cast<wchar_t>(letter), L':', L'\\'};
  Seed({
      {L"", L"absent", REG_SZ, drive + L"Documents\\report.docx"},
      {L"", L"absent quoted", REG_SZ, L"\"" + drive + L"PortableApps\\app.exe\" -portable"},
      {L"", L"missing", REG_SZ, L"C:\\missing\\x.exe"},
  });
  for (const bool box : {false, true}) {
    SetSkipBox(box);
    EXPECT_EQ(ListedHkcuNames(), (std::vector<std::string>{"missing"})) << "box " << box;
  }
}

// A network drive is judged; with "skip CD-ROM and network drives" checked
// its missing files are left out.
TEST_F(TidemarkDrivesTest, ANetworkDriveFollowsTheBox) {
  if (!IsWine()) GTEST_SKIP() << "the drive is made through Wine's mount manager";
  const char letter = FreeLetter('J');
  ASSERT_NE(letter, 0) << "no free drive letter up to P:";
  const std::wstring share = TempFolder() + L"tidemark_drives_share";
  CreateDirectoryW(share.c_str(), nullptr);
  MakeFile(share + L"\\present.exe");
  HKEY before = nullptr;
  const bool drives_key_existed = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine\\Drives", 0,
                                                KEY_READ, &before) == ERROR_SUCCESS;
  if (before) RegCloseKey(before);
  {
    const WineDrive network(letter, share, DRIVE_REMOTE);
    ASSERT_TRUE(network.defined());
    const std::wstring root = {static_cast<wchar_t>(letter), L':', L'\\'};
    ASSERT_EQ(GetDriveTypeW(root.c_str()), static_cast<UINT>(DRIVE_REMOTE));
    ASSERT_TRUE(files_.FileExists(platform::WideToUtf8(root) + "present.exe"));
    Seed({
        {L"", L"gone", REG_SZ, root + L"tools\\gone.exe"},
        {L"", L"present", REG_SZ, root + L"present.exe"},
        {L"", L"missing", REG_SZ, L"C:\\missing\\x.exe"},
    });
    SetSkipBox(false);
    EXPECT_EQ(ListedHkcuNames(), (std::vector<std::string>{"gone", "missing"}));
    SetSkipBox(true);
    EXPECT_EQ(ListedHkcuNames(), (std::vector<std::string>{"missing"}));
  }
  DeleteFileW((share + L"\\present.exe").c_str());
  RemoveDirectoryW(share.c_str());
  EXPECT_FALSE(GetLogicalDrives() & (1u << (letter - 'A'))) << "the drive is gone again";
  HKEY drives = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine\\Drives", 0, KEY_READ, &drives) ==
                ERROR_SUCCESS,
            drives_key_existed)
      << "the mount manager's key is as it was";
  if (drives) RegCloseKey(drives);
}

// A 32-bit registration names System32 and means SysWOW64.
TEST_F(TidemarkDrivesTest, ASystem32PathOfA32BitRegistrationIsAskedInSysWow64) {
  wchar_t windows[MAX_PATH] = {}, syswow64[MAX_PATH] = {};
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  ASSERT_GT(GetSystemWow64DirectoryW(syswow64, MAX_PATH), 0u);
  const std::wstring name = L"suitetest_only32.dll";
  const std::wstring only32 = std::wstring(syswow64) + L"\\" + name;
  const std::wstring system32 = std::wstring(windows) + L"\\system32\\";
  ASSERT_EQ(GetFileAttributesW((system32 + name).c_str()), INVALID_FILE_ATTRIBUTES);
  MakeFile(only32);
  // drivers\etc is one of the folders the redirector leaves alone: its
  // SysWOW64 copy does not count.
  std::vector<std::wstring> made;  // the folders this test makes, outermost first
  std::wstring etc = syswow64;
  for (const wchar_t* folder : {L"\\drivers", L"\\etc"}) {
    etc += folder;
    if (CreateDirectoryW(etc.c_str(), nullptr)) made.push_back(etc);
  }
  const std::wstring hosts32 = etc + L"\\suitetest_hosts";
  MakeFile(hosts32);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kWowKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const auto set = [key](const wchar_t* value, const std::wstring& data) {
    RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  };
  set(L"only32", system32 + name);
  set(L"only32 upper", platform::Utf8ToWide(common::UpperAscii(platform::WideToUtf8(system32))) +
                           name + L",-101");
  set(L"neither", system32 + L"suitetest_neither.dll");
  set(L"hosts", system32 + L"drivers\\etc\\suitetest_hosts");
  RegCloseKey(key);

  std::vector<std::string> listed = ListedNames(kHklmArea, "WOW6432NODE\\SUITETEST\\DRIVES");
  std::sort(listed.begin(), listed.end());
  DeleteFileW(only32.c_str());
  DeleteFileW(hosts32.c_str());
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
    RemoveDirectoryW(folder->c_str());
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"hosts", "neither"}));
}

// A deep but present path is sound; a missing one is listed.
TEST_F(TidemarkDrivesTest, PathsOf300CharactersAreAsked) {
  const std::wstring base = TempFolder() + L"tidemark_drives_deep";
  std::vector<std::wstring> folders = {base};
  while (folders.back().size() < 290) folders.push_back(folders.back() + L"\\{0a1b2c3d-4e5f}");
  for (const std::wstring& folder : folders) CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
  const std::wstring present = folders.back() + L"\\setup.exe";
  const std::wstring missing = folders.back() + L"\\gone.exe";
  ASSERT_GE(present.size(), 300u);
  MakeFile(L"\\\\?\\" + present);
  Seed({
      {L"", L"present", REG_SZ, present},
      {L"", L"present quoted", REG_SZ, L"\"" + present + L"\" /uninstall"},
      {L"", L"missing", REG_SZ, missing},
  });
  const std::vector<std::string> listed = ListedHkcuNames();
  DeleteFileW((L"\\\\?\\" + present).c_str());
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    RemoveDirectoryW((L"\\\\?\\" + *folder).c_str());
  }
  EXPECT_EQ(GetFileAttributesW(base.c_str()), INVALID_FILE_ATTRIBUTES) << "the tree is gone";
  EXPECT_EQ(listed, (std::vector<std::string>{"missing"}));
}

}  // namespace
