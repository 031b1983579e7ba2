// The language dialog's room for its texts and its DPI. Its template is
// laid out for the English words: a longer prompt wraps, with the list
// moving down under it, and a longer button caption widens its button
// leftward. Moved to a monitor of another DPI, the dialog takes a font of
// the new size, scales its controls and makes that room again.
#pragma once

#include <windows.h>

namespace phrasebook {

// After the texts are set (WM_INITDIALOG).
void FitDialogTexts(HWND dialog);
// WM_GETDPISCALEDSIZE: the outer size at `dpi` into `size`.
void DialogSizeAtDpi(HWND dialog, int dpi, SIZE& size);
// WM_DPICHANGED: the dialog at `dpi` in the rectangle Windows suggests.
void RescaleDialog(HWND dialog, int dpi, const RECT& suggested);
// WM_DESTROY: frees the font a rescale made and what the dialog kept.
void ForgetDialogScale(HWND dialog);

}  // namespace phrasebook
