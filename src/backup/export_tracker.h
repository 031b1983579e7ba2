// Follows the export the last backup started: the registry editor writes the
// file in its own process, so the list watches the file grow and calls the
// backup complete once its size stands still and the editor has ended with
// success. An editor that ends with an error code leaves the file cut
// short: that backup has failed, whatever its size.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "platform/process_runner.h"

namespace backup {

class ExportTracker {
 public:
  enum class Step { kInProgress, kComplete, kFailed };

  // Starts following the export into the backup `name`, run by `exporter`
  // (may be null when nobody can tell whether it still runs; the file alone
  // then decides). Replaces whatever was followed before.
  void Arm(const std::string& name, std::unique_ptr<platform::RunningProcess> exporter);
  // True while the backup `name` is followed.
  bool Tracks(const std::string& name) const;
  // One measurement of the followed file, in hundredths of MB. Failed when
  // the exporter has ended with an exit code other than 0; complete when the
  // size equals the last measurement, is not 0.00 MB and the exporter has
  // ended with 0; in progress otherwise. Complete and failed end the
  // following.
  Step Measure(std::int64_t hundredths_of_mb);
  // The followed file is not in the folder (yet): failed, as above, when the
  // exporter has ended with an error; in progress otherwise.
  Step MeasureMissing();
  // True when an export into the backup `name` failed since the program
  // started (and no later export into that name was armed).
  bool Failed(const std::string& name) const;

  bool tracking() const { return tracking_; }
  const std::string& name() const { return name_; }

 private:
  enum class Exporter { kRunning, kSucceeded, kFailed };
  // Asks the exporter once per measurement, so that its end and its exit
  // code are one answer.
  Exporter AskExporter();
  Step Finish(Step step);

  bool tracking_ = false;
  bool measured_ = false;  // the first measurement after arming is never the last
  std::int64_t last_hundredths_ = 0;
  std::string name_;
  std::unique_ptr<platform::RunningProcess> exporter_;
  std::set<std::string> failed_;
};

}  // namespace backup
