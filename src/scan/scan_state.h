// Whether a scan runs: the engine's own state, and the token that asks a
// running scan to stop.
#pragma once

#include <atomic>

namespace scan {

enum class ScanState {
  kIdle,      // no scan runs: a press starts one
  kRunning,   // a scan runs: a press asks it to stop
  kStopping,  // a stop was asked: the scanners unwind at their next test
};

// Asked by the second press of the scan button, the main window's close or
// a console's interrupt; read by the scanners after every value. The
// outside flag it may follow is set from another thread (the console's
// interrupt handler), so both are atomic.
class StopToken {
 public:
  void Request() { requested_.store(true); }
  // Also reads as requested whenever `outside` is set; null follows nothing.
  void Follow(const std::atomic<bool>* outside) { outside_ = outside; }
  bool Requested() const { return requested_.load() || (outside_ && outside_->load()); }
  // A new scan starts unasked (the outside flag is its owner's to clear).
  void Reset() { requested_.store(false); }

 private:
  std::atomic<bool> requested_{false};
  const std::atomic<bool>* outside_ = nullptr;
};

}  // namespace scan
