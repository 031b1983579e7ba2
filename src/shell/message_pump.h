// Lets a long operation that runs inside a click handler (a scan, a repair)
// keep the window alive: repaints, a second press, the close box.
#pragma once

#include <windows.h>

#include <chrono>

namespace shell {

class MessagePump {
 public:
  explicit MessagePump(std::chrono::milliseconds interval = std::chrono::milliseconds(10))
      : interval_(interval) {}

  // Handles everything queued, at most once per interval. A PeekMessage costs
  // tens of microseconds under Wine and a scan yields after every value, so
  // between pumps a call costs only a clock read. The first call pumps.
  void PumpWhenDue();
  // Handles everything queued now.
  void Pump();
  // True when the next PumpWhenDue pumps.
  bool Due() const { return !skip_next_ && Clock::now() >= next_pump_; }
  // Counts now as a pump: the message being handled was just taken from the
  // queue, so what follows at once need not look again. The next
  // PumpWhenDue does not pump however long it takes to come, so a second
  // press meets a running scan, not one that has yet to set its stop
  // caption (the scan's first yield comes before that, and on a loaded
  // machine more than one interval after the press).
  void Defer() {
    next_pump_ = Clock::now() + interval_;
    skip_next_ = true;
  }

 private:
  using Clock = std::chrono::steady_clock;

  std::chrono::milliseconds interval_;
  Clock::time_point next_pump_{};
  bool skip_next_ = false;
};

// Handles one message as every loop of the programs does (the main loop,
// the pump a scan or repair yields to, a modal window's loop): keyboard
// input goes first to the dialog navigation of the top-level window it is
// meant for (Tab, Enter, Esc, arrows, access keys), everything else is
// translated and dispatched. So a key does the same whichever loop takes it.
void RouteMessage(MSG& msg);

// The programs' main loop: runs until WM_QUIT and returns its code.
int RunMessageLoop();

}  // namespace shell
