// What a scan tells its host as it goes. The main window shows it (through
// ScanPresenter); the console scanner, the bench and the tests keep the
// rows and what else they need. Every event but ProblemFound may be left
// alone.
#pragma once

#include <string>

#include "scan/problem_entry.h"
#include "scan/scan_state.h"

namespace scan {

class ScanSink {
 public:
  virtual ~ScanSink() = default;

  // A press on the scan button is being handled: it starts a scan, or asks
  // the running one to stop. PressEnded follows either way.
  virtual void PressBegins() {}
  // A scan starts: the rows of the last one are gone.
  virtual void ScanStarts() {}
  // The engine's state became running, or left running (stopping, idle).
  virtual void StateChanged(ScanState state) { static_cast<void>(state); }
  // The scanner of a checked area starts: the problems found until the
  // next area are that area's.
  virtual void AreaBegins(const std::string& code) { static_cast<void>(code); }
  // A problem the filters let through; `count`: the problems found so far.
  virtual void ProblemFound(const ProblemEntry& entry, int count) = 0;
  // The activity indicator moved (it climbs and falls back; it measures nothing).
  virtual void Progress(int value) { static_cast<void>(value); }
  // Where a scanner that takes long over each value is ("key : value").
  virtual void ScanningAt(const std::string& place) { static_cast<void>(place); }
  // Asked after every value and key: the host handles what is queued (a
  // repaint, a second press, the close box) and answers whether the scan
  // may go on; no asks it to stop.
  virtual bool MayGoOn() { return true; }
  // The press found no area checked: nothing was scanned.
  virtual void NoAreaChecked() {}
  // The press's closing steps are due; `count`: the problems of the scan.
  // The state changes after them.
  virtual void PressEnded(int count) { static_cast<void>(count); }
};

}  // namespace scan
