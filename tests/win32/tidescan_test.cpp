// tidescan.exe end to end under the real registry: problems seeded under
// HKCU\Software\SuiteTest\tidescan, the program started from the program
// folder with its output in files, its records compared with the rows the
// real tidemark window lists on the same registry.
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "common/full_path.h"
#include "console/console_scan.h"
#include "common/suite_version.h"
#include "common/utf16.h"
#include "fakes/json_reader.h"
#include "platform/win32/console_stream.h"
#include "platform/win32/handle_owners.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/win32_process_facts.h"
#include "scan/scan_area.h"
#include "shell/local_time.h"
#include "tidemark_test_window.h"
#include "tidescan_runner.h"

namespace {

using tidemark_test::Row;
using tidemark_test::Seed;
using tidescan_test::Outcome;
using tidescan_test::ReadWhole;

constexpr wchar_t kTestKey[] = L"Software\\SuiteTest\\tidescan";
constexpr char kShownKey[] = "HKEY_CURRENT_USER\\software\\SuiteTest\\tidescan";

bool UnderTestKey(const std::string& location) {
  return location == kShownKey || location.rfind(std::string(kShownKey) + "\\", 0) == 0;
}

class TidescanTest : public tidemark_test::TestKeyWindowTest {
 protected:
  TidescanTest() : TestKeyWindowTest(kTestKey) {}

  Outcome RunTidescan(const std::wstring& args, DWORD creation = CREATE_NO_WINDOW,
                      const std::function<void(const PROCESS_INFORMATION&)>& during = {}) {
    return tidescan_.Run(args, creation, during);
  }

  // Exclusion rules that leave only the values under the test key to a
  // repair of HKCU: every other problem this prefix holds is excluded by
  // its key, found by a scan first.
  std::string RulesKeepingOnlyTheTestKey() {
    const Outcome before = RunTidescan(L"--areas HKCU --no-exclude");
    std::string rules;
    for (const console::ProblemRecord& r : fakes::ReadJsonLines(before.out)) {
      if (!UnderTestKey(r.location)) {
        rules += r.location.substr(r.location.find('\\') + 1) + ";;" +
                 texts_.GetText("HIVECARE_REGCLEANER_STRING_46") + ";;True\r\n";
      }
    }
    return rules;
  }

  // The undo files in `folder`.
  static std::vector<std::wstring> UndoFiles(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileW((folder + L"\\*.reg").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }

  // The window's rows after a scan of the areas at `positions`.
  std::vector<Row> WindowRows(const std::vector<int>& positions) {
    HWND areas = control(shell::kLvLocations);
    for (int i = 0; i < ListView_GetItemCount(areas); ++i) {
      ListView_SetCheckState(areas, i, std::find(positions.begin(), positions.end(), i) != positions.end());
    }
    PressScan();
    return tidemark_test::Rows(control(shell::kLvInvalidLoc));
  }

  static std::vector<Row> AsRows(const std::vector<console::ProblemRecord>& records) {
    std::vector<Row> rows;
    for (const console::ProblemRecord& r : records) {
      rows.push_back({r.location, r.value_name, r.value_data, r.reason, std::to_string(r.reg_type), ""});
    }
    return rows;
  }

  void SeedProblems() {
    tidemark_test::SeedValues(kTestKey, {
        {L"", L"missing", REG_SZ, L"C:\\missing\\x.exe"},
        {L"", L"notepad", REG_SZ, L"C:\\windows\\notepad.exe"},
        {L"", L"\x00e9t\x00e9 \"q\", x", REG_SZ, L"C:\\missing\\\x4e2d\x6587\\a.exe"},
        {L"", L"number", REG_DWORD, L"", 42},
        {L"sub", L"gone", REG_SZ, L"\"C:\\missing\\y.exe\" /s"},
    });
  }

  tidescan_test::TidescanRunner tidescan_{L"tidescan_test"};
  const tidescan_test::TempFolder& temp_ = tidescan_.folder();
};


TEST_F(TidescanTest, SameRowsInTheSameOrderAsTheWindow) {
  SeedProblems();
  const std::vector<Row> window_rows = WindowRows({0});
  const Outcome outcome = RunTidescan(L"--areas HKCU --no-exclude");
  EXPECT_EQ(outcome.status, 1u) << outcome.err;
  const std::vector<console::ProblemRecord> records = fakes::ReadJsonLines(outcome.out);
  EXPECT_EQ(AsRows(records), window_rows);
  int seeded = 0;
  for (const console::ProblemRecord& r : records) {
    EXPECT_EQ(r.area, "HKCU");
    seeded += UnderTestKey(r.location);
  }
  EXPECT_EQ(seeded, 3);
  EXPECT_NE(outcome.err.find("problems (HKCU "), std::string::npos) << "the summary on stderr";
}

TEST_F(TidescanTest, AllAreasAsTheWindowListsThem) {
  SeedProblems();
  const std::vector<Row> window_rows = WindowRows({0, 1, 2, 3, 4, 5, 6, 7});
  const Outcome outcome = RunTidescan(L"--areas all --no-exclude --format json");
  const fakes::Json document = fakes::JsonReader(outcome.out).Document();
  std::vector<console::ProblemRecord> records;
  for (const fakes::Json& item : document["records"].items) {
    records.push_back(fakes::ReadProblemRecord(item));
  }
  EXPECT_EQ(AsRows(records), window_rows);
  EXPECT_TRUE(document["summary"]["complete"].boolean);
  EXPECT_EQ(document["summary"]["problems_per_area"].members.size(), 8u);
}

TEST_F(TidescanTest, RepairDeletesExactlyTheRowsAndWritesTheUndoFile) {
  SeedProblems();
  // Only the seeded values may go.
  const std::wstring rules_file = temp_.path() + L"\\rules.lst";
  ASSERT_TRUE(files_.ReplaceTextFile(platform::WideToUtf8(rules_file), RulesKeepingOnlyTheTestKey()));

  const Outcome repair = RunTidescan(L"--areas HKCU --repair --exclude \"" + rules_file +
                                     L"\" --undo-dir \"" + temp_.path() + L"\\undo\"");
  EXPECT_EQ(repair.status, 1u) << repair.err;
  const std::vector<console::ProblemRecord> records = fakes::ReadJsonLines(repair.out);
  ASSERT_EQ(records.size(), 3u) << repair.out;
  for (const console::ProblemRecord& r : records) {
    EXPECT_TRUE(UnderTestKey(r.location)) << r.location;
    EXPECT_EQ(r.repaired, true);
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  const auto has = [key](const wchar_t* name) {
    return RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  };
  EXPECT_FALSE(has(L"missing"));
  EXPECT_FALSE(has(L"\x00e9t\x00e9 \"q\", x"));
  EXPECT_TRUE(has(L"notepad"));
  EXPECT_TRUE(has(L"number"));
  RegCloseKey(key);
  EXPECT_NE(RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kTestKey) + L"\\sub").c_str(), L"gone",
                         RRF_RT_ANY, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);

  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW((temp_.path() + L"\\undo\\*.reg").c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE) << "no undo file";
  const std::wstring undo = temp_.path() + L"\\undo\\" + found.cFileName;
  FindClose(find);
  const std::string bytes = ReadWhole(undo);
  const std::u16string text = common::Utf16FromLeBytes(bytes);
  EXPECT_NE(text.find(u"\"missing\"="), std::u16string::npos);
  EXPECT_NE(text.find(u"\"gone\"="), std::u16string::npos);
  EXPECT_EQ(text.find(u"\"notepad\""), std::u16string::npos);
  EXPECT_NE(repair.err.find("Undo file: "), std::string::npos) << repair.err;
  DeleteFileW(undo.c_str());
  RemoveDirectoryW((temp_.path() + L"\\undo").c_str());
}

// Rules another program holds open cannot be read: tidescan scans and
// deletes nothing, says which file and why, and exits with 3, whether the
// rules are the file beside it or the one --exclude names.
TEST_F(TidescanTest, RulesThatCannotBeReadStopTheRepair) {
  SeedProblems();
  const std::wstring named = temp_.path() + L"\\rules.lst";
  const std::wstring beside = platform::Utf8ToWide(SUITE_PROGRAM_DIR) + L"\\Exclude.lst";
  const suite_test::SavedFile saved(beside);  // the program folder's rules come back after
  for (const std::wstring& rules : {named, beside}) {
    ASSERT_TRUE(files_.ReplaceTextFile(platform::WideToUtf8(rules), RulesKeepingOnlyTheTestKey()));
    const platform::UniqueHandle held(CreateFileW(rules.c_str(), GENERIC_READ, 0, nullptr,
                                                  OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.get() != nullptr && held.get() != INVALID_HANDLE_VALUE);
    const std::wstring exclude = rules == named ? L" --exclude \"" + named + L"\"" : L"";
    const Outcome outcome = RunTidescan(L"--areas HKCU --repair" + exclude + L" --undo-dir \"" +
                                        temp_.path() + L"\\undo\"");
    EXPECT_EQ(outcome.status, 3u) << outcome.err;
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    const std::string name = rules == named ? "rules.lst: " : "Exclude.lst: ";
    EXPECT_NE(outcome.err.find("cannot read the exclusion file "), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(name), std::string::npos) << outcome.err;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, kTestKey, L"missing", RRF_RT_ANY, nullptr, nullptr,
                           nullptr),
              ERROR_SUCCESS)
        << "nothing deleted";
  }
  DeleteFileW(named.c_str());
}

// Started in a folder of the user's, tidescan reads and writes the relative
// names given there, though looking up its texts makes its own folder the
// current one.
TEST_F(TidescanTest, RelativePathsAreTheFolderItWasStartedIn) {
  SeedProblems();
  ASSERT_TRUE(files_.ReplaceTextFile(platform::WideToUtf8(temp_.path() + L"\\rules.lst"),
                                     RulesKeepingOnlyTheTestKey()));
  const std::wstring program_folder = platform::Utf8ToWide(SUITE_PROGRAM_DIR);
  const std::vector<std::wstring> program_undo_before = UndoFiles(program_folder + L"\\undo");

  const Outcome repair = tidescan_.Run(
      L"--areas HKCU --repair --exclude rules.lst --undo-dir undo --format jsonl "
      L"--output records.jsonl",
      CREATE_NO_WINDOW, {}, temp_.path());
  EXPECT_EQ(repair.status, 1u) << repair.err;
  const std::vector<console::ProblemRecord> records =
      fakes::ReadJsonLines(ReadWhole(temp_.path() + L"\\records.jsonl"));
  ASSERT_EQ(records.size(), 3u) << "the rules were read";
  for (const console::ProblemRecord& r : records) {
    EXPECT_TRUE(UnderTestKey(r.location)) << r.location;
    EXPECT_EQ(r.repaired, true);
  }
  const std::wstring undo_folder = temp_.path() + L"\\undo";
  const std::vector<std::wstring> undo = UndoFiles(undo_folder);
  ASSERT_EQ(undo.size(), 1u) << "the undo file is in the folder it was started in";
  EXPECT_NE(repair.err.find("Undo file: " + platform::WideToUtf8(undo_folder + L"\\" + undo[0])),
            std::string::npos)
      << repair.err;
  EXPECT_EQ(UndoFiles(program_folder + L"\\undo"), program_undo_before);
  DeleteFileW((undo_folder + L"\\" + undo[0]).c_str());
  RemoveDirectoryW(undo_folder.c_str());
  DeleteFileW((temp_.path() + L"\\records.jsonl").c_str());
}

// The summary says the rights tidescan ran with, as the token says them
// (Wine gives its user an elevated token), and counts per area the keys it
// could not read; an area this Windows lacks (VxD) counts none.
TEST_F(TidescanTest, TheSummarySaysTheRightsItRanWith) {
  SeedProblems();
  const Outcome outcome = RunTidescan(L"--areas HKCU,VDD --no-exclude --format json");
  EXPECT_EQ(outcome.status, 1u) << outcome.err;
  const fakes::Json summary = fakes::JsonReader(outcome.out).Document()["summary"];
  const platform::ProcessFacts facts = platform::CurrentProcessFacts();
  EXPECT_EQ(summary["elevated"].boolean, facts.elevated);
  EXPECT_EQ(summary["system_account"].boolean, facts.system_account);
  for (const char* area : {"HKCU", "VDD"}) {
    const fakes::Json& unread = summary["keys_not_read"][area];
    EXPECT_EQ(unread["access_denied"].text, "0") << area;
    EXPECT_EQ(unread["gone"].text, "0") << area;
    EXPECT_FALSE(unread["nothing_read"].boolean) << area;
  }
  EXPECT_EQ(outcome.err.find("not elevated:") != std::string::npos, !facts.elevated) << outcome.err;
  // The built program folder is the prefix's one user's, no one else's:
  // the elevated start has nothing to warn about.
  EXPECT_EQ(outcome.err.find("warning:"), std::string::npos) << outcome.err;
}

TEST_F(TidescanTest, ExitStatuses) {
  SeedProblems();
  struct Case {
    const wchar_t* args;
    DWORD status;
  };
  const std::vector<Case> cases = {
      {L"--version", 0},
      {L"--help", 0},
      {L"--areas VDD --no-exclude", 0},
      {L"--areas HKCU --no-exclude", 1},
      {L"--areas NOPE", 2},
      {L"--undo-dir x", 2},
      {L"--frobnicate", 2},
      {L"--areas HKCU --exclude Z:\\no\\such.lst", 3},
      {L"--areas HKCU --output Z:\\no\\such\\dir\\out.json", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunTidescan(c.args).status, c.status) << platform::WideToUtf8(c.args);
  }
  const Outcome usage = RunTidescan(L"--areas NOPE");
  EXPECT_EQ(usage.err, "tidescan: unknown area code 'NOPE' (see tidescan --help)\n");
  EXPECT_EQ(RunTidescan(L"--version").out, "tidescan " + std::string(common::kSuiteVersion) + "\n");
}

TEST_F(TidescanTest, OutputFileAndFormats) {
  SeedProblems();
  const std::wstring csv = temp_.path() + L"\\out.csv";
  const Outcome outcome = RunTidescan(L"--areas HKCU --no-exclude --quiet --format csv --output \"" + csv + L"\"");
  EXPECT_EQ(outcome.status, 1u);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "") << "--quiet leaves out the summary";
  const std::string text = ReadWhole(csv);
  EXPECT_EQ(text.rfind("location,value_name,value_data,reason,reason_id,registry_type,area,repaired\r\n", 0), 0u);
  EXPECT_NE(text.find(std::string(kShownKey) + ",\"\xc3\xa9t\xc3\xa9 \"\"q\"\", x\",C:\\missing\\\xe4\xb8\xad\xe6\x96\x87\\a.exe,"),
            std::string::npos)
      << text;
  DeleteFileW(csv.c_str());
}

// Ctrl+C while tidescan scans every area. Wine 8 cannot send a console
// event to another process (GenerateConsoleCtrlEvent fails with
// ERROR_INVALID_HANDLE even on a console of the test's own), so the test
// runs tidescan's scan in-process and calls the installed handler from a
// thread of its own, as the console calls it: the scan stops at its next
// test, what was found is kept and marked incomplete, status 130.
TEST_F(TidescanTest, CtrlCStopsTheScanCleanly) {
  constexpr int kBroken = 3000;  // keeps the first area busy past the event
  std::vector<Seed> seeds;
  for (int i = 0; i < kBroken; ++i) {
    seeds.push_back({L"", L"v" + std::to_wstring(i), REG_SZ,
                     L"C:\\missing\\break\\a" + std::to_wstring(i) + L".exe"});
  }
  tidemark_test::SeedValues(kTestKey, seeds);

  std::atomic<bool> stop{false};
  platform::StopOnConsoleInterrupt(&stop);
  std::thread console_thread;
  console::ConsoleHost host;
  host.program_folder = platform::ProgramFolder();
  host.stop = &stop;
  host.now = shell::LocalNow;
  host.progress = [&console_thread](const std::string&, std::uint64_t) {
    if (!console_thread.joinable()) {
      console_thread = std::thread([] { platform::OnConsoleControl(CTRL_C_EVENT); });
    }
  };
  console::ScanOptions options;
  options.areas = scan::AreaCodes();
  options.no_exclude = true;
  const console::ConsoleScanResult result =
      console::RunConsoleScan(registry_, files_, texts_, options, host);
  console_thread.join();

  EXPECT_TRUE(stop);
  EXPECT_FALSE(result.summary.complete);
  EXPECT_EQ(console::ExitStatusOf(result), 130);
  EXPECT_LT(result.summary.problems_per_area.size(), 8u) << "stopped before the last area";
  EXPECT_LT(result.records.size(), static_cast<std::size_t>(kBroken)) << "stopped in the first area";
}

// The seams tidescan's main reads the process through. The token's
// elevation agrees with what the token's groups say: the administrators'
// group is enabled in an elevated token only (deny-only in an unelevated
// administrator's). Wine's single user is neither the system account nor
// unelevated, so only that case shows here.
TEST(TidescanProcessTest, TheTokenSaysTheRights) {
  const platform::ProcessFacts facts = platform::CurrentProcessFacts();
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                       DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administrators));
  BOOL member = FALSE;
  ASSERT_TRUE(CheckTokenMembership(nullptr, administrators, &member));
  FreeSid(administrators);
  EXPECT_EQ(facts.elevated, member != FALSE);
  wchar_t name[256] = {};
  DWORD length = 256;
  ASSERT_TRUE(GetUserNameW(name, &length));
  EXPECT_EQ(facts.system_account, std::wstring(name) == L"SYSTEM");
}

// The portable reading of relative names agrees with Windows' own
// (GetFullPathNameW) in the current folder the program reports. A name
// that begins with "/" is left to the native table: Wine reads it as a
// path of the Linux file system.
TEST(TidescanProcessTest, RelativeNamesReadAsWindowsReadsThem) {
  tidescan_test::TempFolder folder(L"tidescan_paths");
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));
  const std::string current = platform::CurrentFolder();
  const std::string drive = current.substr(0, 2);
  const std::string other_drive = drive == "Q:" ? "R:" : "Q:";
  const std::vector<std::string> names = {
      "rules.lst",        ".\\a\\..\\rules.lst", "..\\rules.lst",     "..\\..\\..\\..\\..\\..\\x",
      "a/b//c.lst",       "undo\\",            "\\Lists\\rules.lst",
      drive + "rules.lst", drive + "..\\x",   other_drive + "x\\y",   "C:\\a\\..\\b",
      "C:/a/./b",         "\\\\server\\share\\a\\..\\b", "//server/share/x",
  };
  for (const std::string& name : names) {
    wchar_t full[MAX_PATH] = {};
    ASSERT_GT(GetFullPathNameW(platform::Utf8ToWide(name).c_str(), MAX_PATH, full, nullptr), 0u);
    EXPECT_EQ(common::FullPath(name, current), platform::WideToUtf8(full)) << name;
  }
  SetCurrentDirectoryW(before);
}

// Ctrl+C reaches the handler as the console delivers it: the flag is set and
// the event is taken, so the process is not ended and the scan stops cleanly
// (the stop itself is tested with the scan host). Events of closing and
// logoff are left to the system.
TEST(TidescanInterruptTest, CtrlCAndBreakSetTheStopFlag) {
  std::atomic<bool> stop{false};
  platform::StopOnConsoleInterrupt(&stop);
  EXPECT_FALSE(platform::OnConsoleControl(CTRL_CLOSE_EVENT));
  EXPECT_FALSE(stop);
  EXPECT_TRUE(platform::OnConsoleControl(CTRL_C_EVENT));
  EXPECT_TRUE(stop);
  stop = false;
  EXPECT_TRUE(platform::OnConsoleControl(CTRL_BREAK_EVENT));
  EXPECT_TRUE(stop);
}

}  // namespace
