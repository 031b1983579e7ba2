// The scan run: the scan button's handler, the area dispatch and the stop
// test. A second press during a scan runs the handler again, nested inside
// a yield of the running scanner; it asks the scan to stop, and every
// scanner sees the state at its next stop test and unwinds.
#include <algorithm>
#include <string>
#include <vector>

#include "common/strings.h"
#include "scan/scan_engine.h"

namespace scan {

ScanEngine::ScanEngine(platform::Registry& registry, platform::FileSystem& files,
                       common::TextSource& texts, const ScanSettings& settings,
                       ScanWindow& window, const KeptTexts& kept)
    : reader_(registry),
      check_(files),
      texts_(texts),
      settings_(settings),
      window_(window),
      kept_(kept) {}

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
  window_.SetProgress(progress_);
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
    for (const std::string& start : area.start_keys) {
      // A start key this Windows does not have (the VxD services since
      // Windows 2000, the 9x font list) holds nothing to scan and is no key
      // the scan failed to read.
      if (reader_.RegKeyExists(area.root, start)) (this->*area.scanner)(area.root, start);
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
  window_.ClearProblems();
  window_.Yield();
  BeginRun();
  window_.ScanStateChanged(state());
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
      window_.Yield();
      window_.BeginArea(area.code);
      ScanKey(area.code);
      window_.Yield();
    }
    if (ScanStopped()) break;
  }
  current_user_software_.clear();
  if (!area_scanned) window_.ShowMessage(kept_.no_area, "", platform::kMbOk);
}

void ScanEngine::CloseScan(bool ends_run) {
  progress_ = 1;
  window_.SetProgress(progress_);
  window_.ShowProgress(false);
  window_.SetBusyCursor(false);
  for (const int link : {5, 6, 1, 3, 4}) window_.EnableLink(link, true);
  window_.StopClip();
  window_.ShowMessage(texts_.GetText("HIVECARE_REGCLEANER_STRING_91"),
                      texts_.GetText("HIVECARE_REGCLEANER_STRING_92"),
                      platform::kMbOk | platform::kMbIconInformation);
  window_.EnableProblemList(true);

  const std::string count = std::to_string(problem_count_);
  window_.SetStatusPanel(1, kept_.panel1_prefix + count);
  window_.SetCountLabel(count + kept_.count_suffix);
  window_.SetStatusPanel(2, kept_.panel2_prefix + count);

  // The press that ends a running scan (its own end, or the second press)
  // tells the window; one after a stop changes nothing it shows.
  const bool was_running = state() == ScanState::kRunning;
  if (ends_run) {
    EndRun();
  } else {
    RequestStop();
  }
  if (was_running) window_.ScanStateChanged(state());
}

void ScanEngine::OnScanPressed() {
  window_.PlayClip(window_.ProgramFolder() + "\\clock.avi");
  window_.ShowProgress(true);
  window_.SetBusyCursor(true);
  window_.EnableProblemList(false);
  window_.EnableLink(1, false);
  window_.EnableLink(3, false);

  const bool starts = state() == ScanState::kIdle;
  if (starts) RunAreas();
  CloseScan(starts);
}

}  // namespace scan
