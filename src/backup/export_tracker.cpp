#include "backup/export_tracker.h"

#include <utility>

namespace backup {

void ExportTracker::Arm(const std::string& name,
                        std::unique_ptr<platform::RunningProcess> exporter) {
  tracking_ = true;
  measured_ = false;
  last_hundredths_ = 0;
  name_ = name;
  exporter_ = std::move(exporter);
  failed_.erase(name);  // the new export writes a new file of that name
}

bool ExportTracker::Tracks(const std::string& name) const {
  return tracking_ && name == name_;
}

bool ExportTracker::Failed(const std::string& name) const { return failed_.contains(name); }

ExportTracker::Exporter ExportTracker::AskExporter() {
  if (!exporter_) return Exporter::kSucceeded;
  if (!exporter_->HasEnded()) return Exporter::kRunning;
  return exporter_->ExitCode() == 0 ? Exporter::kSucceeded : Exporter::kFailed;
}

ExportTracker::Step ExportTracker::Finish(Step step) {
  if (step == Step::kFailed) failed_.insert(name_);
  tracking_ = false;
  measured_ = false;
  exporter_.reset();
  return step;
}

ExportTracker::Step ExportTracker::Measure(std::int64_t hundredths_of_mb) {
  if (!tracking_) return Step::kInProgress;
  const Exporter exporter = AskExporter();
  // The editor has stopped for good: nothing it left behind is a backup.
  if (exporter == Exporter::kFailed) return Finish(Step::kFailed);
  // A size of 0.00 MB is an export that has barely begun; a size that
  // stands still may be the editor pausing on a large key, so only its
  // successful end makes the file final.
  const bool settled = measured_ && hundredths_of_mb == last_hundredths_ && hundredths_of_mb != 0;
  if (settled && exporter == Exporter::kSucceeded) return Finish(Step::kComplete);
  measured_ = true;
  last_hundredths_ = hundredths_of_mb;
  return Step::kInProgress;
}

ExportTracker::Step ExportTracker::MeasureMissing() {
  if (!tracking_) return Step::kInProgress;
  // Right after the start the file is often not there yet; an editor that
  // ended with an error may never have made it.
  if (AskExporter() == Exporter::kFailed) return Finish(Step::kFailed);
  measured_ = false;  // a file that comes back is measured anew
  return Step::kInProgress;
}

}  // namespace backup
