// The scan run: the scan button's handler, the area dispatch and the stop
// test. A second press during a scan runs the handler again, nested inside
// a yield of the running scanner; it asks the scan to stop, and every
// scanner sees the state at its next stop test and unwinds.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/strings.h"
#include "scan/scan_engine.h"
#include "scan/system_records.h"

namespace scan {

ScanEngine::ScanEngine(platform::Registry& registry, platform::FileSystem& files,
                       const ScanSettings& settings, ScanSink& sink)
    : reader_(registry), check_(files), settings_(settings), sink_(sink) {}

ScanState ScanEngine::state() const {
  if (!running_) return ScanState::kIdle;
  return stop_.Requested() ? ScanState::kStopping : ScanState::kRunning;
}

void ScanEngine::BeginRun() {
  stop_.Reset();
  running_ = true;
}

// The progress bar only shows activity: it climbs by 3 and falls back to 1.
void ScanEngine::StepProgress() {
  progress_ += 3;
  if (progress_ > 95) progress_ = 1;
  sink_.Progress(progress_);
}

// A host's no stops a running scan as a second press does, and the host
// hears that it left running.
void ScanEngine::KeepResponsive() {
  if (sink_.MayGoOn() || state() != ScanState::kRunning) return;
  RequestStop();
  sink_.StateChanged(state());
}

void ScanEngine::ScanKey(const std::string& skey) {
  using Scanner = void (ScanEngine::*)(std::uint32_t root, const std::string& path);
  struct Area {
    const char* code;
    Scanner scanner;
    std::uint32_t root;
    std::vector<std::string> start_keys;
  };
  static const std::vector<Area> kAreas = {
      {"HKCU", &ScanEngine::WalkKey, platform::kCurrentUser, {"software"}},
      {"HKU", &ScanEngine::WalkKey, platform::kUsers, {""}},
      {"HKLM", &ScanEngine::WalkKey, platform::kLocalMachine, {""}},
      {"DLL", &ScanEngine::ScanSharedDlls, platform::kLocalMachine,
       {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls"}},
      {"VDD", &ScanEngine::WalkKey, platform::kLocalMachine,
       {"SYSTEM\\CurrentControlSet\\Services\\VxD"}},
      {"FONT", &ScanEngine::ScanFontKey, platform::kLocalMachine,
       {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts",
        "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"}},
      {"IFA", &ScanEngine::ScanFileTypes, platform::kClassesRoot, {""}},
      {"COM", &ScanEngine::ScanComKey, platform::kLocalMachine,
       {"software\\classes\\CLSID", "software\\classes\\TypeLib",
        "software\\classes\\interface"}},
  };
  for (const Area& area : kAreas) {
    if (skey != area.code) continue;
    area_ = area.code;
    std::vector<std::string> scanned;  // the start keys' real places, upper case
    for (const std::string& start : area.start_keys) {
      // A start key this Windows does not have (the VxD services since
      // Windows 2000, the 9x font list) holds nothing to scan and is no key
      // the scan failed to read. One reached through a registry link
      // (CurrentControlSet) is walked where it lives, as its rows say, and
      // only once when two start keys lead there.
      const std::optional<std::string> path = reader_.StartKeyPath(area.root, start);
      if (!path) continue;
      const std::string place = common::UpperAscii(*path);
      if (std::find(scanned.begin(), scanned.end(), place) != scanned.end()) continue;
      scanned.push_back(place);
      walk_start_depth_ = KeyDepth(*path);
      (this->*area.scanner)(area.root, *path);
      walk_start_depth_ = 0;
    }
    return;
  }
}

void ScanEngine::RunAreas() {
  // The existence answers are remembered for this scan only.
  struct ScanMemory {
    FileReferenceCheck& check;
    explicit ScanMemory(FileReferenceCheck& c) : check(c) { check.BeginScan(); }
    ~ScanMemory() { check.EndScan(); }
  } const memory(check_);

  StepProgress();
  sink_.ScanStarts();
  KeepResponsive();
  BeginRun();
  sink_.StateChanged(state());
  problem_count_ = 0;

  // The areas as checked when the scan starts (a handler in a yield may change them).
  const std::vector<ScanArea> areas = settings_.areas;
  current_user_software_.clear();
  const bool current_user_checked = std::any_of(
      areas.begin(), areas.end(), [](const ScanArea& a) { return a.checked && a.code == "HKCU"; });
  const std::string sid = reader_.registry().CurrentUserSid();
  if (current_user_checked && !sid.empty()) {
    current_user_software_ = common::UpperAscii(sid + "\\Software");
  }

  bool area_scanned = false;
  for (const ScanArea& area : areas) {
    if (area.checked) {
      area_scanned = true;
      KeepResponsive();
      sink_.AreaBegins(area.code);
      ScanKey(area.code);
      KeepResponsive();
    }
    if (ScanStopped()) break;
  }
  current_user_software_.clear();
  if (!area_scanned) sink_.NoAreaChecked();
}

void ScanEngine::CloseScan(bool ends_run) {
  progress_ = 1;
  sink_.Progress(progress_);
  sink_.PressEnded(problem_count_);

  // The press that ends a running scan (its own end, or the second press)
  // tells the host; one after a stop changes nothing it shows.
  const bool was_running = state() == ScanState::kRunning;
  if (ends_run) {
    EndRun();
  } else {
    RequestStop();
  }
  if (was_running) sink_.StateChanged(state());
}

void ScanEngine::OnScanPressed() {
  sink_.PressBegins();
  const bool starts = state() == ScanState::kIdle;
  if (starts) RunAreas();
  CloseScan(starts);
}

}  // namespace scan
