// The two ways a program of the suite starts another (CreateProcessW, and
// the shell's "open" it falls back on when Windows asks for elevation),
// against a stand-in in a folder with spaces in its name: the program's own
// full path as its argv[0], the working folder it is given, and the error
// for a program that is not there, with no box of the shell's own (a box
// would keep the call from returning). Then the desktop's shell, which
// starts things as the signed-in user, and the web page opener that uses it.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../unit/fakes/scripted_message_boxes.h"
#include "platform/win32/desktop_shell.h"
#include "platform/win32/process_starter.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/web_page.h"
#include "platform/win32/win32_process_facts.h"
#include "stand_in.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) { return platform::WideToUtf8(path.wstring()); }

// A stand-in keeps its working folder in use until it has ended, a moment
// after it wrote its record: removing the folders waits for that, up to 20 s.
void RemoveOnceFree(const fs::path& folder) {
  std::error_code error;
  for (int tries = 0; tries < 200; ++tries) {
    fs::remove_all(folder, error);
    if (!error) return;
    Sleep(100);
  }
  FAIL() << "cannot remove " << Utf8(folder) << ": " << error.message();
}

class ProcessStarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / L"process starter test";
    RemoveOnceFree(root_);
    fs::create_directories(program_folder_ = root_ / L"program folder");
    fs::create_directories(work_folder_ = root_ / L"work folder");
    fs::copy_file(stand_in::Binary(), program_ = program_folder_ / L"tidemark.exe");
  }
  void TearDown() override {
    SetCurrentDirectoryW(own_folder_.c_str());
    RemoveOnceFree(root_);
  }

  const fs::path own_folder_ = fs::current_path();
  fs::path root_;
  fs::path program_folder_;
  fs::path work_folder_;
  fs::path program_;
};

const struct {
  const char* name;
  DWORD (*start)(const std::string& path, const std::string& folder);
} kStarters[] = {
    {"CreateProcessW", platform::CreateProgramProcess},
    {"ShellExecuteExW", platform::ShellOpenProgram},
};

TEST_F(ProcessStarterTest, BothWaysStartTheProgramByItsPathInTheFolderGiven) {
  for (const auto& starter : kStarters) {
    SCOPED_TRACE(starter.name);
    fs::remove(program_.wstring() + L".started");
    ASSERT_EQ(starter.start(Utf8(program_), Utf8(work_folder_)), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(stand_in::Starts(program_, 1), std::vector<std::string>{Utf8(program_) + " 1"});
    EXPECT_EQ(stand_in::WorkingFolder(program_), Utf8(work_folder_));
  }
}

TEST_F(ProcessStarterTest, BothWaysAnswerFileNotFoundForAMissingProgram) {
  for (const auto& starter : kStarters) {
    SCOPED_TRACE(starter.name);
    EXPECT_EQ(starter.start(Utf8(program_folder_ / L"missing.exe"), Utf8(work_folder_)),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

TEST_F(ProcessStarterTest, StartProgramHandsOnTheCallersWorkingFolder) {
  ASSERT_TRUE(SetCurrentDirectoryW(work_folder_.c_str()));
  EXPECT_TRUE(platform::StartProgram(Utf8(program_)));
  EXPECT_EQ(stand_in::Starts(program_, 1), std::vector<std::string>{Utf8(program_) + " 1"});
  EXPECT_EQ(stand_in::WorkingFolder(program_), Utf8(work_folder_));

  EXPECT_FALSE(platform::StartProgram(Utf8(program_folder_ / L"missing.exe")));
}

// The desktop's shell opens what it is given, in the folder given, from
// its own process: as the signed-in user. Wine's desktop (explorer.exe)
// answers each step of the way there as Explorer does.
TEST_F(ProcessStarterTest, TheDesktopShellOpensTheProgramInTheFolderGiven) {
  ASSERT_TRUE(platform::OpenThroughDesktopShell(Utf8(program_), Utf8(work_folder_)));
  EXPECT_EQ(stand_in::Starts(program_, 1), std::vector<std::string>{Utf8(program_) + " 1"});
  EXPECT_EQ(stand_in::WorkingFolder(program_), Utf8(work_folder_));
  EXPECT_EQ(stand_in::Parent(program_), "explorer.exe") << "started by the shell, not by us";
}

// The web page opener as tidemark and hivesafe call it, from a process
// that runs elevated as Wine runs everything: what it is given goes to the
// desktop's shell, and no message is shown. (A program stands in for the
// web address, so no browser starts.)
TEST_F(ProcessStarterTest, AnElevatedProgramOpensWebPagesThroughTheDesktopShell) {
  ASSERT_TRUE(platform::CurrentProcessFacts().elevated) << "Wine's token is elevated";
  fakes::ScriptedMessageBoxes boxes;
  platform::OpenWebPage(nullptr, Utf8(program_), Utf8(work_folder_), boxes,
                        {"cannot call the shell", "t"}, {"open it yourself", "t"});
  EXPECT_EQ(stand_in::Starts(program_, 1), std::vector<std::string>{Utf8(program_) + " 1"});
  EXPECT_EQ(stand_in::WorkingFolder(program_), Utf8(work_folder_));
  EXPECT_EQ(stand_in::Parent(program_), "explorer.exe");
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
