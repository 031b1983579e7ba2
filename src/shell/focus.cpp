/*
 * Gives plain windows run through IsDialogMessage the focus and default-button behaviour of a
 * dialog. Each free function answers or carries out one dialog message. FocusKeeper remembers the
 * control it last took the focus from, until Return names that control. FocusMemory keeps the last
 * focused child from one WM_ACTIVATE to the next.
 */
#include "shell/focus.h"

namespace shell {

namespace {

bool CanTakeFocus(HWND control) {
  return control && IsWindow(control) && IsWindowVisible(control) && IsWindowEnabled(control);
}

}  // namespace

bool HasFocusIn(HWND window) {
  HWND focus = GetFocus();
  return window && focus && (focus == window || IsChild(window, focus));
}

int DefaultButtonFor(HWND window, int default_id) {
  HWND focus = GetFocus();
  // Only a focused push button can take Enter; any other focused control, such as a text box,
  // leaves the window's own default in place.
  if (focus && IsChild(window, focus) &&
      (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    return GetDlgCtrlID(focus);
  }
  return default_id;
}

namespace {

BOOL CALLBACK SetDefaultLook(HWND control, LPARAM default_id) {
  const LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
  if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return TRUE;
  const bool is_default = GetDlgCtrlID(control) == default_id;
  // Restyles a button only where its look differs, so the other buttons are not redrawn on each
  // call.
  if (is_default != static_cast<bool>(code & DLGC_DEFPUSHBUTTON)) {
    SendMessageW(control, BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
  return TRUE;
}

}  // namespace

void ShowDefaultButton(HWND window) {
  const LRESULT answer = SendMessageW(window, DM_GETDEFID, 0, 0);
  // Without DC_HASDEFID in the high word there is no default, and 0 is passed on.
  const LPARAM default_id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
  EnumChildWindows(window, &SetDefaultLook, default_id);
}

void MoveDialogFocus(HWND window, WPARAM wparam, LPARAM lparam) {
  // A non-zero LOWORD(lparam) means wparam is the control's handle; otherwise wparam only picks
  // the direction.
  HWND target = LOWORD(lparam) ? reinterpret_cast<HWND>(wparam)
                               : GetNextDlgTabItem(window, GetFocus(), wparam != 0);
  if (!target || !IsChild(window, target)) return;
  SetFocus(target);
  // Only a move by Tab selects the text; a control named directly keeps its selection.
  if (!LOWORD(lparam) && (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
    SendMessageW(target, EM_SETSEL, 0, -1);
  }
}

void FocusKeeper::Leave(HWND control, HWND fallback, HWND area) {
  if (!control || !HasFocusIn(control) || !CanTakeFocus(fallback)) return;
  left_ = control;
  area_ = area ? area : fallback;
  SetFocus(fallback);
}

void FocusKeeper::Return(HWND control) {
  if (!control || control != left_) return;
  left_ = nullptr;
  // The focus comes back only while it is still in the area, so a click elsewhere in the meantime
  // is not undone.
  if (HasFocusIn(area_) && CanTakeFocus(control)) SetFocus(control);
}

bool FocusMemory::OnActivate(HWND window, WPARAM wparam, HWND initial) {
  if (LOWORD(wparam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    // Kept on deactivation so that the next activation can restore it.
    if (focus && IsChild(window, focus)) last_ = focus;
    return false;
  }
  if (HIWORD(wparam)) return false;  // minimised: nothing to focus
  HWND target = CanTakeFocus(last_) && IsChild(window, last_) ? last_ : initial;
  if (!CanTakeFocus(target)) return false;
  SetFocus(target);
  return true;
}

}  // namespace shell
