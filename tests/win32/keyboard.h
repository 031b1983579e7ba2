// The keyboard as the window tests use it: a key posted to whatever has the
// focus, with the scan code the keyboard would give, and the thread's
// messages handled through the programs' own routine (shell::RouteMessage),
// which is where a key's meaning (Tab, Enter, Esc, access keys) is decided.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shell/message_pump.h"

namespace keyboard {

// The key data of a WM_KEYDOWN/WM_KEYUP (or their WM_SYS forms with Alt).
inline LPARAM KeyData(UINT vk, bool up, bool alt) {
  LPARAM data = 1 | static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
  if (alt) data |= LPARAM{1} << 29;
  if (up) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return data;
}

// Handles everything queued, as the programs' loops do; a quit a closed
// window posted is dropped, the test goes on.
inline void Settle() {
  for (int round = 0; round < 3; ++round) {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_QUIT) shell::RouteMessage(msg);
    }
    Sleep(5);
  }
}

// Presses and lets go `vk` on the focused control (the active window when
// nothing has the focus); false when nothing could take the key.
inline bool Press(UINT vk) {
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) return false;
  PostMessageW(target, WM_KEYDOWN, vk, KeyData(vk, false, false));
  PostMessageW(target, WM_KEYUP, vk, KeyData(vk, true, false));
  Settle();
  return true;
}

// Alt + `letter` (an upper-case letter), an access key.
inline bool PressAlt(char letter) {
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) return false;
  const UINT vk = static_cast<UINT>(letter);
  PostMessageW(target, WM_SYSKEYDOWN, vk, KeyData(vk, false, true));
  PostMessageW(target, WM_SYSKEYUP, vk, KeyData(vk, true, true));
  Settle();
  return true;
}

// Types `text` into the focused control, character by character.
inline void Type(const std::wstring& text) {
  for (wchar_t c : text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
  Settle();
}

// Presses Tab until `target` has the focus; the controls passed on the way
// (the last is `target`, alone when it had the focus already), or an empty
// list when it was not reached within `limit` presses.
inline std::vector<HWND> TabTo(HWND target, int limit = 30) {
  std::vector<HWND> passed;
  for (int i = 0; i < limit && GetFocus() != target; ++i) {
    if (!Press(VK_TAB)) break;
    passed.push_back(GetFocus());
  }
  if (GetFocus() != target) return {};
  if (passed.empty()) passed.push_back(target);
  return passed;
}

// One round of Tab from the focused control back to it.
inline std::vector<HWND> TabRound(int limit = 40) {
  HWND start = GetFocus();
  std::vector<HWND> passed;
  for (int i = 0; i < limit; ++i) {
    Press(VK_TAB);
    passed.push_back(GetFocus());
    if (GetFocus() == start) break;
  }
  return passed;
}

}  // namespace keyboard
