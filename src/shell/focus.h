// Keyboard focus in the suite's windows, which are plain windows run by the
// dialog manager's keyboard handling (IsDialogMessage) rather than dialogs:
// what a dialog does for its controls they do through these.
#pragma once

#include <windows.h>

namespace shell {

// True when the focus is on `window` or on a control inside it.
bool HasFocusIn(HWND window);

// The ID Enter presses (the answer to DM_GETDEFID): the push button that
// has the focus, else the window's default button `default_id` (0: none).
int DefaultButtonFor(HWND window, int default_id);

// Gives the default button's look to the button DM_GETDEFID names and takes
// it from every other push button in `window`. The dialog manager moves the
// look to a push button the focus reaches but, in a window that is no
// dialog, does not give it back to the window's default button when the
// focus goes on to a control of another kind.
void ShowDefaultButton(HWND window);

// WM_NEXTDLGCTL as a dialog answers it: the focus goes to the control
// `wparam` names (when LOWORD(lparam) is set), else to the next tab stop
// (the previous one when `wparam` is non-zero); a text box it reaches by
// Tab has its text selected.
void MoveDialogFocus(HWND window, WPARAM wparam, LPARAM lparam);

// Keeps the keyboard on a control that can take it while another is
// disabled or hidden, and brings it back afterwards.
class FocusKeeper {
 public:
  // Before `control` is disabled or hidden: when it holds the focus, the
  // focus moves to `fallback`, and comes back at Return(control) if it is
  // then still inside `area` (null: the fallback itself), i.e. the user
  // has not taken it elsewhere meanwhile.
  void Leave(HWND control, HWND fallback, HWND area = nullptr);
  // After `control` is enabled or shown again.
  void Return(HWND control);

 private:
  HWND left_ = nullptr;
  HWND area_ = nullptr;
};

// What a dialog does and a plain window does not: the control that had the
// focus when the window lost the activation gets it back when the window
// is activated again; the first time, `initial` gets it.
class FocusMemory {
 public:
  // Handles WM_ACTIVATE for `window`; true when it has set the focus (the
  // window then returns 0 without DefWindowProc, which would focus itself).
  bool OnActivate(HWND window, WPARAM wparam, HWND initial);

 private:
  HWND last_ = nullptr;
};

}  // namespace shell
