// tidemark's start under Wine: the main window loads invisible behind the
// start page, "&Next >" and "Repair all" pass between them, "Exit" and
// "Change Language" end the program, a second copy ends unseen, and the
// programs the links start are found by their full path.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/single_instance.h"
#include "stand_in.h"
#include "tidemark_test_window.h"

namespace {

using tidemark_test::WindowText;
namespace fs = std::filesystem;

// Takes a WM_QUIT from this thread's queue if one is there and reports whether it found one.
// Because the message is removed, a second call sees only quits posted after the first call.
bool QuitPosted() {
  MSG msg{};
  return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

class TidemarkStartupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs once for the whole suite, before any test creates a window that uses these classes.
    shell::RegisterControlClasses();
  }
  void SetUp() override {
    // A folder with a space in its name, holding only what a test puts there.
    folder_ = fs::temp_directory_path() / L"tidemark start test" / L"program folder";
    // The parent folder is removed first, so whatever an earlier run left behind is gone and the
    // folder holds only what this test places.
    fs::remove_all(folder_.parent_path());
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The window is destroyed first; then any WM_QUIT still in the thread's queue is taken out, so
    // it cannot make a later test's QuitPosted() true.
    window_.reset();
    QuitPosted();
    std::error_code ignored;
    // Uses the error_code overload, so a folder that is still in use cannot throw out of TearDown.
    fs::remove_all(folder_.parent_path(), ignored);
  }

  // A program start in the test folder: the main window loads.
  void Start() {
    // The test folder is passed in UTF-8 as the program folder; the links look there for the
    // programs they start.
    window_ = std::make_unique<shell::MainWindow>(registry_, files_, texts_, boxes_,
                                                  platform::WideToUtf8(folder_.wstring()));
    // A fatal assertion here returns only from this helper, not from the test. The test goes on
    // without a window.
    ASSERT_TRUE(window_->Create());
    ASSERT_NE(window_->start_page(), nullptr);
  }
  fs::path PlaceStandIn(const wchar_t* name) {
    // copy_file throws if the target already exists. SetUp empties the folder, so each name can be
    // placed once per test.
    fs::copy_file(stand_in::Binary(), folder_ / name);
    return folder_ / name;
  }
  // Looks up a control on the start page. This needs start_page() to be non-null, so it is only
  // valid before "&Next >" or after "Repair all".
  HWND Start(int id) const { return window_->start_page()->control(id); }
  void Click(HWND target) { SendMessageW(target, BM_CLICK, 0, 0); }
  void ClickLink(HWND target) { tidemark_test::ClickLink(target); }
  std::string Text(const char* id) { return texts_.GetText(id); }

  // Declared first, so it is built before the window and destroyed after it. It puts the settings
  // key aside for the test and brings it back afterwards.
  tidemark_test::SavedKey settings_{HKEY_CURRENT_USER, tidemark_test::kSettingsKey,
                                    tidemark_test::kSettingsMadeBelow};
  platform::Win32Registry registry_;
  platform::Win32FileSystem files_;
  platform::PhrasebookTexts texts_;
  tidemark_test::ScriptedBoxes boxes_;
  fs::path folder_;
  std::unique_ptr<shell::MainWindow> window_;
};

TEST_F(TidemarkStartupTest, TheStartPageIsTheOnlyWindowUntilNext) {
  Start();
  HWND page = window_->start_page()->hwnd();
  EXPECT_TRUE(IsWindowVisible(page));
  EXPECT_FALSE(IsWindowVisible(window_->hwnd()));

  RECT r{};
  GetWindowRect(page, &r);
  // The start page must be centred. For example, with a 1024-pixel screen and a 400-pixel page,
  // left is (1024 - 400) / 2 = 312.
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
  const LONG_PTR style = GetWindowLongPtrW(page, GWL_STYLE);
  // No system menu, sizing frame, minimize box or maximize box is allowed.
  EXPECT_FALSE(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

  // "&Next >": the same main window shows, the start page is gone.
  HWND main = window_->hwnd();
  Click(Start(shell::kStartOKButton));
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(window_->start_page(), nullptr);
  EXPECT_FALSE(IsWindow(page));
}

TEST_F(TidemarkStartupTest, EveryCaptionButTheTwoLinksComesFromTheLibrary) {
  Start();
  // Each pair is a text id in the language library and the id of the start-page control that must
  // show that text.
  const std::pair<const char*, int> captions[] = {
      {"HIVECARE_1", 0},
      {"HIVECARE_2", shell::kStartCancelButton},
      {"HIVECARE_3", shell::kStartOKButton},
      {"HIVECARE_4", shell::kStartLabel4},
      {"HIVECARE_5", shell::kStartLabel3},
      {"HIVECARE_6", shell::kStartLabel2},
      {"HIVECARE_7", shell::kStartLabel1},
      {"HIVECARE_8", shell::kStartLabel6},
  };
  for (const auto& [text_id, id] : captions) {
    // An empty text means the library was not loaded, so the comparisons below would say nothing.
    // The loop stops at the first such text.
    ASSERT_FALSE(Text(text_id).empty()) << text_id << ": phrasebook.dll beside the test?";
    EXPECT_EQ(WindowText(Start(id)), Text(text_id)) << text_id;
  }
  // The link captions are fixed strings. GetWindowText returns them as stored, so "&&" is compared
  // literally.
  EXPECT_EQ(WindowText(Start(shell::LinkId(0))), "Change Language");
  EXPECT_EQ(WindowText(Start(shell::LinkId(9))),
            "Click here for more Windows Utilities && Fixes");
}

TEST_F(TidemarkStartupTest, RepairAllBringsTheStartPageBackAndNextTheSameWindow) {
  Start();
  HWND main = window_->hwnd();
  HWND first_page = window_->start_page()->hwnd();
  Click(Start(shell::kStartOKButton));
  // The problem row gives "Repair all" something to work on.
  window_->AppendProblem({platform::kCurrentUser, "Software\\SuiteTest\\tidemark_startup_test",
                          "gone", "C:\\missing.exe", platform::kRegSz, 0});
  window_->EnableLink(5, true);  // as the end of a scan does: a disabled link does not run

  ClickLink(window_->control(shell::LinkId(5)));

  // After the repair the main window is hidden again, and a freshly loaded start page with the
  // same captions takes its place.
  EXPECT_FALSE(IsWindowVisible(main));
  ASSERT_NE(window_->start_page(), nullptr);
  EXPECT_NE(window_->start_page()->hwnd(), first_page) << "loaded anew";
  EXPECT_TRUE(IsWindowVisible(window_->start_page()->hwnd()));
  EXPECT_EQ(WindowText(Start(shell::kStartOKButton)), Text("HIVECARE_3"));

  Click(Start(shell::kStartOKButton));
  EXPECT_EQ(window_->hwnd(), main);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(window_->start_page(), nullptr);
}

TEST_F(TidemarkStartupTest, ExitEndsTheProgramWithoutStoringTheAreas) {
  Start();
  // Unchecking an area changes what the close step would store, and LocState is deleted. If the
  // close step ran, it would write LocState again, so its absence after Exit shows the step was
  // skipped.
  ListView_SetCheckState(window_->control(shell::kLvLocations), 0, FALSE);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, tidemark_test::kSettingsKey, 0, KEY_ALL_ACCESS,
                          &key),
            ERROR_SUCCESS);
  // The result is not checked, because the value may not exist yet.
  RegDeleteValueW(key, L"LocState");

  Click(Start(shell::kStartCancelButton));

  EXPECT_EQ(window_->hwnd(), nullptr);
  EXPECT_TRUE(QuitPosted()) << "the program ends";
  EXPECT_EQ(RegQueryValueExW(key, L"LocState", nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND)
      << "the close step did not run";
  RegCloseKey(key);
}

// Neither language.exe nor hivesafe.exe is in the folder: the links start
// nothing and the program goes on as it was.
TEST_F(TidemarkStartupTest, MissingProgramsLeaveEverythingAsItWas) {
  Start();
  // The backup link, then "Change Language". Neither program exists in the folder.
  ClickLink(Start(shell::kStartLabel1));
  ClickLink(Start(shell::LinkId(0)));
  ASSERT_NE(window_->start_page(), nullptr);
  EXPECT_TRUE(IsWindowVisible(window_->start_page()->hwnd()));

  Click(Start(shell::kStartOKButton));
  // In the main window, link 10 is "Change Language".
  ClickLink(window_->control(shell::LinkId(10)));
  EXPECT_NE(window_->hwnd(), nullptr);
  EXPECT_TRUE(IsWindowVisible(window_->hwnd()));
  EXPECT_FALSE(QuitPosted());
}

TEST_F(TidemarkStartupTest, StartsTheProgramsByTheirFullPath) {
  const fs::path hivesafe = PlaceStandIn(L"hivesafe.exe");
  const fs::path language = PlaceStandIn(L"language.exe");
  const std::string started_as = platform::WideToUtf8(hivesafe.wstring()) + " 1";
  Start();

  // The backup link, twice: two copies; the start page stays.
  ClickLink(Start(shell::kStartLabel1));
  ClickLink(Start(shell::kStartLabel1));
  // Two clicks must give two identical records, and the start page must still be there afterwards.
  EXPECT_EQ(stand_in::Starts(hivesafe, 2), (std::vector<std::string>{started_as, started_as}));
  ASSERT_NE(window_->start_page(), nullptr);

  // "Change Language" starts the changer and ends at once.
  ClickLink(Start(shell::LinkId(0)));
  EXPECT_EQ(stand_in::Starts(language, 1),
            std::vector<std::string>{platform::WideToUtf8(language.wstring()) + " 1"});
  EXPECT_EQ(window_->hwnd(), nullptr);
  EXPECT_TRUE(QuitPosted());
}

TEST_F(TidemarkStartupTest, TheMainWindowsChangeLanguageLinkEndsTheProgram) {
  const fs::path language = PlaceStandIn(L"language.exe");
  Start();
  Click(Start(shell::kStartOKButton));
  ClickLink(window_->control(shell::LinkId(10)));
  EXPECT_EQ(stand_in::Starts(language, 1).size(), 1u);
  EXPECT_EQ(window_->hwnd(), nullptr);
  EXPECT_TRUE(QuitPosted());
}

TEST_F(TidemarkStartupTest, ASecondCopyInTheSessionEndsUnseen) {
  // The "Local\" prefix puts the name in the current session's namespace.
  constexpr wchar_t kName[] = L"Local\\TidemarkStartupTest";
  shell::MainWindow first(registry_, files_, texts_, boxes_, platform::WideToUtf8(folder_.wstring()));
  ASSERT_TRUE(first.Create(kName));
  {
    shell::MainWindow second(registry_, files_, texts_, boxes_, platform::WideToUtf8(folder_.wstring()));
    // Create fails while the first window holds the name. The second copy makes neither a main
    // window nor a start page.
    EXPECT_FALSE(second.Create(kName));
    EXPECT_TRUE(second.another_copy_running());
    EXPECT_EQ(second.hwnd(), nullptr);
    EXPECT_EQ(second.start_page(), nullptr);
  }
  // Destroying the second copy must leave the first copy's start page in place.
  EXPECT_NE(first.start_page(), nullptr) << "the first copy goes on";
}

TEST(SingleInstance, TheNameIsFreeAgainWhenItsHolderEnds) {
  constexpr wchar_t kName[] = L"Local\\TidemarkStartupTestMutex";
  {
    platform::SingleInstance holder;
    ASSERT_TRUE(holder.Claim(kName));
    platform::SingleInstance later;
    // A second claim on a name that is already held fails.
    EXPECT_FALSE(later.Claim(kName));
  }
  // holder and later have both been destroyed at the end of the block, so the name can be claimed
  // again.
  platform::SingleInstance after;
  EXPECT_TRUE(after.Claim(kName));
}

// The real program, twice: the second ends by itself while the first runs.
TEST(TidemarkProgram, ASecondRunEndsWhileTheFirstRuns) {
  // Wine's Z: drive shows the Unix root, so the build's Unix path becomes a Windows path once its
  // slashes are turned into backslashes.
  std::wstring program = L"Z:" + platform::Utf8ToWide(SUITE_PROGRAM_DIR "/tidemark.exe");
  for (wchar_t& c : program) c = c == L'/' ? L'\\' : c;
  const auto run = [&](PROCESS_INFORMATION& process) {
    // The path is quoted because it may contain spaces. CreateProcessW may write into the command
    // buffer, so the buffer must be a writable wstring.
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{sizeof startup};
    return CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process) != 0;
  };
  PROCESS_INFORMATION first{};
  ASSERT_TRUE(run(first)) << "no " << platform::WideToUtf8(program);
  // Waits up to 20 s until the first copy is idle for input, so it is past its start before the
  // second copy runs.
  WaitForInputIdle(first.hProcess, 20000);
  PROCESS_INFORMATION second{};
  ASSERT_TRUE(run(second));
  EXPECT_EQ(WaitForSingleObject(second.hProcess, 20000), WAIT_OBJECT_0);
  // code starts at 1, so the check below still fails if GetExitCodeProcess does not fill it in.
  DWORD code = 1;
  GetExitCodeProcess(second.hProcess, &code);
  EXPECT_EQ(code, 0u);
  // A zero timeout only polls: WAIT_TIMEOUT means the first copy has not ended.
  EXPECT_EQ(WaitForSingleObject(first.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the first copy still runs";
  // The first copy is ended by force and waited for before both processes' handles are closed.
  TerminateProcess(first.hProcess, 0);
  WaitForSingleObject(first.hProcess, 10000);
  for (const PROCESS_INFORMATION& p : {first, second}) {
    CloseHandle(p.hThread);
    CloseHandle(p.hProcess);
  }
}

}  // namespace
