#include "backup/export_tracker.h"

#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/fake_process_runner.h"

namespace backup {

inline void PrintTo(ExportTracker::Step step, std::ostream* out) {
  constexpr const char* kNames[] = {"in progress", "complete", "failed"};
  *out << kNames[static_cast<int>(step)];
}

}  // namespace backup

namespace {

using Step = backup::ExportTracker::Step;

struct Measurement {
  std::int64_t hundredths;
  bool exporter_ended;
  Step expected;
  std::uint32_t exit_code = 0;  // once ended
};

struct Scenario {
  const char* label;
  bool with_exporter;  // false: nobody can tell whether the export still runs
  std::vector<Measurement> measurements;
};

TEST(BackupExportTracker, SuccessiveMeasurements) {
  constexpr Step kRun = Step::kInProgress;
  constexpr Step kDone = Step::kComplete;
  constexpr Step kFail = Step::kFailed;
  const Scenario scenarios[] = {
      {"same size twice after the editor ended", true, {{3742, true, kRun}, {3742, true, kDone}}},
      {"a first 1.00 MB is no completion", true, {{100, true, kRun}, {100, true, kDone}}},
      {"0.00 MB never completes", true, {{0, true, kRun}, {0, true, kRun}, {0, true, kRun}}},
      {"same size while the editor runs",
       true,
       {{3742, false, kRun}, {3742, false, kRun}, {3742, false, kRun}, {3742, true, kDone}}},
      {"growing, pausing, growing again",
       true,
       {{100, false, kRun}, {2000, false, kRun}, {2000, false, kRun}, {3742, true, kRun},
        {3742, true, kDone}}},
      {"grows from 0.00 MB", true, {{0, false, kRun}, {5, true, kRun}, {5, true, kDone}}},
      {"no exporter counts as ended", false, {{500, false, kRun}, {500, false, kDone}}},
      // An editor that ended with an error left the file cut short.
      {"same size, but the editor ended with an error",
       true,
       {{3742, false, kRun}, {3742, true, kFail, 1}}},
      {"an error at the first measurement", true, {{3742, true, kFail, 1}}},
      {"an error while the file still grew", true, {{100, false, kRun}, {2000, true, kFail, 1}}},
      {"an error at 0.00 MB", true, {{0, false, kRun}, {0, true, kFail, 1}}},
      {"any code but 0 is an error", true, {{500, true, kFail, 0xC0000005}}},
      {"259 after the end is no success", true, {{500, false, kRun}, {500, true, kFail, 259}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.label);
    auto ended = std::make_shared<bool>(false);
    auto exit_code = std::make_shared<std::uint32_t>(0);
    backup::ExportTracker tracker;
    tracker.Arm("Backup", scenario.with_exporter
                              ? std::make_unique<fakes::FakeRunningProcess>(ended, exit_code)
                              : nullptr);
    for (std::size_t i = 0; i < scenario.measurements.size(); ++i) {
      SCOPED_TRACE(i);
      const Measurement& m = scenario.measurements[i];
      ASSERT_TRUE(tracker.Tracks("Backup"));
      *ended = m.exporter_ended;
      *exit_code = m.exit_code;
      EXPECT_EQ(tracker.Measure(m.hundredths), m.expected);
    }
    // Completion and failure end the following; until then it goes on.
    const Step last = scenario.measurements.back().expected;
    EXPECT_EQ(tracker.Tracks("Backup"), last == kRun);
    EXPECT_EQ(tracker.Failed("Backup"), last == kFail);
  }
}

// After a failure nothing more is measured: no completion ever comes for
// that export, and its name stays failed until an export into it is armed.
TEST(BackupExportTracker, AFailedExportNeverCompletes) {
  auto ended = std::make_shared<bool>(true);
  auto exit_code = std::make_shared<std::uint32_t>(1);
  backup::ExportTracker tracker;
  tracker.Arm("Day", std::make_unique<fakes::FakeRunningProcess>(ended, exit_code));
  ASSERT_EQ(tracker.Measure(700), Step::kFailed);
  *exit_code = 0;
  for (int refresh = 0; refresh < 3; ++refresh) {
    EXPECT_EQ(tracker.Measure(700), Step::kInProgress);
    EXPECT_EQ(tracker.MeasureMissing(), Step::kInProgress);
  }
  EXPECT_FALSE(tracker.tracking());
  EXPECT_TRUE(tracker.Failed("Day"));
  EXPECT_FALSE(tracker.Failed("day"));

  tracker.Arm("Day (2)", nullptr);
  EXPECT_TRUE(tracker.Failed("Day")) << "another export leaves it failed";
  tracker.Arm("Day", nullptr);  // the failed file was deleted, its name is free again
  EXPECT_FALSE(tracker.Failed("Day"));
  EXPECT_EQ(tracker.Measure(700), Step::kInProgress);
  EXPECT_EQ(tracker.Measure(700), Step::kComplete);
}

// No file (yet): only an editor that ended with an error decides anything.
TEST(BackupExportTracker, AMissingFileFailsOnlyWithAnError) {
  struct Case {
    const char* label;
    bool with_exporter;
    bool ended;
    std::uint32_t exit_code;
    Step expected;
  };
  const Case cases[] = {
      {"editor still running", true, false, 0, Step::kInProgress},
      {"editor ended with success", true, true, 0, Step::kInProgress},
      {"editor ended with an error", true, true, 2, Step::kFailed},
      {"nobody can tell", false, false, 0, Step::kInProgress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    backup::ExportTracker tracker;
    tracker.Arm("Day", c.with_exporter ? std::make_unique<fakes::FakeRunningProcess>(
                                             std::make_shared<bool>(c.ended),
                                             std::make_shared<std::uint32_t>(c.exit_code))
                                       : nullptr);
    EXPECT_EQ(tracker.MeasureMissing(), c.expected);
    EXPECT_EQ(tracker.tracking(), c.expected == Step::kInProgress);
    EXPECT_EQ(tracker.Failed("Day"), c.expected == Step::kFailed);
  }
}

// A file that was missing at the last refresh is measured anew: its first
// size is never taken for one that stood still.
TEST(BackupExportTracker, AFileThatWasMissingIsMeasuredAnew) {
  backup::ExportTracker tracker;
  tracker.Arm("Day", nullptr);
  EXPECT_EQ(tracker.Measure(700), Step::kInProgress);
  EXPECT_EQ(tracker.MeasureMissing(), Step::kInProgress);
  EXPECT_EQ(tracker.Measure(700), Step::kInProgress);
  EXPECT_EQ(tracker.Measure(700), Step::kComplete);
}

TEST(BackupExportTracker, ReArmingFollowsTheNewExportFromScratch) {
  auto first_ended = std::make_shared<bool>(false);
  backup::ExportTracker tracker;
  tracker.Arm("Day", std::make_unique<fakes::FakeRunningProcess>(first_ended));
  EXPECT_EQ(tracker.Measure(700), Step::kInProgress);

  tracker.Arm("Day (2)", nullptr);
  EXPECT_FALSE(tracker.Tracks("Day"));
  EXPECT_TRUE(tracker.Tracks("Day (2)"));
  EXPECT_FALSE(tracker.Tracks("day (2)"));  // exact comparison
  // The size of the earlier export does not carry over, nor does its exporter.
  EXPECT_EQ(tracker.Measure(700), Step::kInProgress);
  EXPECT_EQ(tracker.Measure(700), Step::kComplete);
}

TEST(BackupExportTracker, IdleUntilArmed) {
  backup::ExportTracker tracker;
  EXPECT_FALSE(tracker.tracking());
  EXPECT_FALSE(tracker.Tracks(""));
  EXPECT_EQ(tracker.Measure(100), Step::kInProgress);
  EXPECT_EQ(tracker.Measure(100), Step::kInProgress);
  EXPECT_FALSE(tracker.tracking());
}

}  // namespace
