// Room for longer texts. The windows are designed for the English texts; a
// translation may need more. After its texts are set (and again at each
// new DPI) a window asks here what its controls need and makes the room:
// a button or check box grows to its text, the controls after it in its
// row move aside, a label wraps and what lies under it moves down, a cut
// column header widens. Nothing changes where the design has room enough,
// so the English layout stays exactly as designed.
#pragma once

#include <windows.h>

#include <vector>

#include "shell/layout.h"

namespace shell {

// The width `control` needs to show its caption whole at `dpi`: a push
// button's text within its borders, a check box's beside its box; 0 when
// its present width is enough.
int NeededWidth(HWND control, int dpi);
// The room a label (or a multi-line check box) needs for its text wrapped
// at `width` pixels: as wide as its longest line, as high as its lines.
SIZE WrappedSize(HWND control, int width, int dpi);
inline int WrappedHeight(HWND control, int width, int dpi) {
  return WrappedSize(control, width, dpi).cy;
}

// A control of a row and where the design puts it (pixels in its parent).
struct RowItem {
  HWND control;
  bool right_aligned = false;  // grows to the left, its right edge kept
};

// Where a row ends once spread, and how far past its design's end.
struct RowEnd {
  int right = 0;
  int past_design = 0;
};

// Grows each button of `row` (left to right) that its caption needs, then
// moves every item that would meet the one before it to its right, `gap`
// pixels on.
RowEnd SpreadRow(const std::vector<RowItem>& row, int gap, int dpi);

// How much wider than `client_width` a window must be for a row that ran
// past its design to keep `margin` pixels to the window's edge; 0 for a
// row that kept to its design.
int WidthBeyond(const RowEnd& row, int client_width, int margin);

// The same for a row that keeps to its right edge (OK and Cancel at the
// right of a dialog): right to left, each item moved left of the one after
// it. Returns the left edge of the row.
int SpreadRowLeftward(const std::vector<RowItem>& row, int gap, int dpi);

// Makes a check box as wide as its text, up to `max_right` in its parent;
// beyond that its text wraps onto more lines and it grows down. Returns
// how many pixels it grew down.
int FitCheckBox(HWND check_box, int max_right, int dpi);

// Gives a label whose text wraps the height it needs; returns how many
// pixels it grew.
int FitLabelHeight(HWND label, int dpi);

// Moves `control` down by `dy` pixels and, with `keep_bottom`, keeps its
// bottom edge where it was (a list or text box that gives up room).
void MoveDown(HWND control, int dy, bool keep_bottom);

// Widens each column of a list view whose header text is cut, taking the
// room from column `donor` (-1: none) as far as its own header allows.
void FitColumnHeaders(HWND list, int dpi, int donor = 0);

// A control's rectangle in its parent's client area.
RECT PlaceOf(HWND control);

// The width of a window's client area as designed, without the `extra`
// twips its texts made it grow by.
int DesignedClientWidth(HWND window, const Layout& layout, int extra);
// The twips a window designed `outer_width` twips wide grows by for
// `wider` more pixels of client area, within its monitor's work area.
int ExtraWidth(HWND window, const Layout& layout, int outer_width, int designed_client, int wider);

}  // namespace shell
