// Starting a program of the suite: directly, and through the shell's
// consent prompt when Windows answers that the program asks for elevation.
#include "platform/program_start.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::kErrorCancelled;
using platform::kErrorElevationRequired;

constexpr unsigned long kFileNotFound = 2;
constexpr unsigned long kAccessDenied = 5;

// Both ways of starting, answering as told and noting each call.
struct RecordedStarts {
  struct Call {
    std::string how;
    std::string path;
    std::string folder;
    bool operator==(const Call&) const = default;
    friend void PrintTo(const Call& call, std::ostream* out) {
      *out << call.how << " (" << call.path << ", " << call.folder << ")";
    }
  };
  unsigned long create_process_answer = 0;
  unsigned long shell_open_answer = 0;
  std::vector<Call> calls;

  platform::ProgramStarters Starters() {
    return {
        [this](const std::string& path, const std::string& folder) {
          calls.push_back({"create process", path, folder});
          return create_process_answer;
        },
        [this](const std::string& path, const std::string& folder) {
          calls.push_back({"shell open", path, folder});
          return shell_open_answer;
        },
    };
  }
};

TEST(ProgramStartTest, TheShellIsTriedOnlyWhenElevationIsRequired) {
  const std::string path = "C:\\Users\\Ana Ruiz\\Downloads\\Hivecare\\tidemark.exe";
  const std::string folder = "C:\\Users\\Ana Ruiz\\Downloads\\Hivecare";
  const RecordedStarts::Call direct{"create process", path, folder};
  const RecordedStarts::Call shell{"shell open", path, folder};
  const struct {
    const char* what;
    unsigned long create_process_answer;
    unsigned long shell_open_answer;
    std::vector<RecordedStarts::Call> calls;
    unsigned long result;
  } cases[] = {
      {"started directly", 0, 0, {direct}, 0},
      {"elevation required, consent given", kErrorElevationRequired, 0, {direct, shell}, 0},
      // A refused prompt ends it: no retry either way.
      {"elevation required, consent refused", kErrorElevationRequired, kErrorCancelled, {direct, shell},
       kErrorCancelled},
      {"elevation required, shell fails", kErrorElevationRequired, kFileNotFound, {direct, shell},
       kFileNotFound},
      {"no such program", kFileNotFound, 0, {direct}, kFileNotFound},
      {"access denied", kAccessDenied, 0, {direct}, kAccessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedStarts starts;
    starts.create_process_answer = c.create_process_answer;
    starts.shell_open_answer = c.shell_open_answer;
    EXPECT_EQ(platform::StartProgramThrough(starts.Starters(), path, folder), c.result);
    EXPECT_EQ(starts.calls, c.calls);
  }
}

}  // namespace
