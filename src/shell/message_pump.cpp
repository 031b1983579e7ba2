#include "shell/message_pump.h"

#include "shell/focus.h"

namespace shell {

void MessagePump::PumpWhenDue() {
  if (skip_next_) {
    skip_next_ = false;
    return;
  }
  const Clock::time_point now = Clock::now();
  if (now < next_pump_) return;
  next_pump_ = now + interval_;
  Pump();
}

void MessagePump::Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The outer message loop must still see it and end the program.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    RouteMessage(msg);
  }
}

// The focus, and with it the keyboard, lies in the active window: the
// top-level window of a key's target is the active one. Taking it from the
// target keeps a key posted to a window right whatever is active.
void RouteMessage(MSG& msg) {
  HWND top = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (top && IsDialogMessageW(top, &msg)) {
    // A key may have moved the focus: the default look goes with Enter.
    if (msg.message == WM_KEYDOWN && IsWindow(top)) ShowDefaultButton(top);
    return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

int RunMessageLoop() {
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) RouteMessage(msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace shell
