// The problem record: one row per problem, unless the reference lies on a
// CD-ROM, network or removable drive and the user asked to leave those
// alone (a removable drive comes and goes as a CD-ROM does).
#include <string>

#include "common/strings.h"
#include "scan/scan_engine.h"

namespace scan {

void ScanEngine::AddtoList(std::uint32_t sRootKey, const std::string& sKeyLocation,
                           const std::string& sKeyname, const std::string& sKeyValue,
                           std::uint32_t vType, int sReason, std::uint64_t read_digest) {
  if (common::Contains(sKeyValue, ":\\") && settings_.skip_cd_net) {
    const int type = DriveTypeOf(check_.Drives(), DriveRootOf(sKeyValue));
    if (type == platform::kDriveNetwork || type == platform::kDriveCdRom ||
        type == platform::kDriveRemovable) {
      return;
    }
  }

  ++problem_count_;
  sink_.ProblemFound(
      {sRootKey, sKeyLocation, sKeyname, sKeyValue, vType, sReason, read_digest, area_},
      problem_count_);
  StepProgress();
}

}  // namespace scan
