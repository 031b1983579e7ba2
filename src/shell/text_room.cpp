/*
 * Measures control captions with DrawTextW's DT_CALCRECT in the control's own font, and moves or
 * resizes child controls to fit. All positions are pixels in the parent's client area, read
 * through PlaceOf. NeededWidth and WrappedSize measure; the row, check box, label and MoveDown
 * functions then reposition controls with SetWindowPos. FitColumnHeaders widens list view columns
 * and can take room from one donor column. Nothing is remembered between calls: each function
 * reads a control's present place and caption, so its result depends on where the caller left that
 * control.
 */
#include "shell/text_room.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/win32/handle_owners.h"
#include "shell/controls.h"

namespace shell {

namespace {

// MulDiv rounds, so 13 + 4 = 17 px at 120 DPI gives 21.
int Scaled(int pixels_at_96, int dpi) { return MulDiv(pixels_at_96, dpi, 96); }

// The text's extent in the control's font; `width` 0: on one line.
SIZE Extent(HWND control, HFONT font, const std::wstring& text, UINT format, int width = 0) {
  const platform::WindowDc dc(control);
  // A fresh window DC holds the system font, not the one the control was given, so the control's
  // font is selected before measuring.
  const platform::SelectedObject selected(dc.get(), font);
  RECT r{0, 0, width, 0};
  DrawTextW(dc.get(), text.c_str(), -1, &r, DT_CALCRECT | format);
  return {r.right - r.left, r.bottom - r.top};
}

HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

bool IsButton(HWND control) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  // Longer class names are cut to 15 characters and so never compare equal to "Button".
  return lstrcmpiW(name, L"Button") == 0;
}

bool IsCheckBox(HWND control) {
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// A push button draws its text inside a raised edge and its focus
// rectangle; a check box beside a box of 13 pixels (at 96 DPI) and a gap.
int Borders(HWND button, int dpi) {
  // At 96 DPI a check box needs 17 px and a push button 6; at 120 DPI, 21 and 8.
  return IsCheckBox(button) ? Scaled(13 + 4, dpi) : 2 * Scaled(3, dpi);
}

int Width(const RECT& r) { return r.right - r.left; }

}  // namespace

RECT PlaceOf(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int NeededWidth(HWND control, int dpi) {
  if (!IsButton(control)) return 0;
  const SIZE text = Extent(control, FontOf(control), WideText(control), DT_SINGLELINE);
  RECT client{};
  GetClientRect(control, &client);
  // For example, at 96 DPI a 70 px caption on a 75 px push button needs 76, so the button needs 70
  // + 6 + 4 = 80.
  if (text.cx + Borders(control, dpi) <= client.right) return 0;
  // A pixel or two more each side than the borders: the glyphs' overhang.
  return text.cx + Borders(control, dpi) + Scaled(4, dpi);
}

SIZE WrappedSize(HWND control, int width, int dpi) {
  if (IsButton(control)) width -= Borders(control, dpi);
  // SS_NOPREFIX is a static-control style bit that means something else on a button, so it is
  // honoured only on non-buttons; a button's "&" never counts in the width.
  const UINT prefix = (GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) && !IsButton(control)
                          ? DT_NOPREFIX
                          : 0;
  return Extent(control, FontOf(control), WideText(control), DT_WORDBREAK | DT_LEFT | prefix, width);
}

RowEnd SpreadRow(const std::vector<RowItem>& row, int gap, int dpi) {
  int right_edge = 0;
  int designed_right = 0;
  bool first = true;
  for (const RowItem& item : row) {
    RECT place = PlaceOf(item.control);
    designed_right = std::max<int>(designed_right, place.right);
    // The first item never moves; later ones are only pushed right, never pulled back left.
    if (const int needed = NeededWidth(item.control, dpi)) {
      if (item.right_aligned) {
        place.left = place.right - needed;
      } else {
        place.right = place.left + needed;
      }
    }
    // With buttons at 10..85 and 95..170 and a gap of 8, if the first grows to 10..100, the second
    // moves 13 px to 108..183, and the row returns {183, 13}.
    if (!first && place.left < right_edge + gap) OffsetRect(&place, right_edge + gap - place.left, 0);
    SetWindowPos(item.control, nullptr, place.left, place.top, Width(place),
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    right_edge = place.right;
    first = false;
  }
  // past_design measures against the rightmost designed edge, taken before any growth.
  return {right_edge, std::max(0, right_edge - designed_right)};
}

int WidthBeyond(const RowEnd& row, int client_width, int margin) {
  // For example, a row ending at 183 with a margin of 8 in a 180 px client area needs 11 px more.
  return row.past_design > 0 ? std::max(0, row.right + margin - client_width) : 0;
}

int SpreadRowLeftward(const std::vector<RowItem>& row, int gap, int dpi) {
  int left_edge = 0;
  bool first = true;
  for (auto item = row.rbegin(); item != row.rend(); ++item) {
    RECT place = PlaceOf(item->control);
    // Every item here grows leftward and keeps its right edge, whatever its right_aligned says; an
    // empty row returns 0.
    if (const int needed = NeededWidth(item->control, dpi)) place.left = place.right - needed;
    if (!first && place.right > left_edge - gap) OffsetRect(&place, left_edge - gap - place.right, 0);
    SetWindowPos(item->control, nullptr, place.left, place.top, Width(place),
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    left_edge = place.left;
    first = false;
  }
  return left_edge;
}

int FitCheckBox(HWND check_box, int max_right, int dpi) {
  const int needed = NeededWidth(check_box, dpi);
  if (!needed) return 0;
  RECT place = PlaceOf(check_box);
  // The right edge is capped at the larger of max_right and the present right: with left 10,
  // needed 200, max_right 150 and right 120, it becomes 150, too short, so the caption wraps.
  place.right = std::min<LONG>(place.left + needed, std::max<LONG>(max_right, place.right));
  int grown = 0;
  if (place.left + needed > place.right) {
    // Too long for the row: it wraps.
    SetWindowLongPtrW(check_box, GWL_STYLE, GetWindowLongPtrW(check_box, GWL_STYLE) | BS_MULTILINE);
    const int height = WrappedHeight(check_box, Width(place), dpi) + Scaled(2, dpi);
    grown = std::max<int>(0, height - (place.bottom - place.top));
    place.bottom += grown;
  }
  SetWindowPos(check_box, nullptr, place.left, place.top, Width(place), place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return grown;
}

int FitLabelHeight(HWND label, int dpi) {
  RECT place = PlaceOf(label);
  const int height = WrappedHeight(label, Width(place), dpi);
  // Only growth applies: a label with more room than its text keeps its height.
  const int grown = height - (place.bottom - place.top);
  if (grown <= 0) return 0;
  SetWindowPos(label, nullptr, 0, 0, Width(place), height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return grown;
}

void MoveDown(HWND control, int dy, bool keep_bottom) {
  if (dy <= 0) return;
  RECT place = PlaceOf(control);
  place.top += dy;
  if (!keep_bottom) place.bottom += dy;
  SetWindowPos(control, nullptr, place.left, place.top, Width(place),
               std::max<int>(place.bottom - place.top, 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

void FitColumnHeaders(HWND list, int dpi, int donor) {
  HWND header = ListView_GetHeader(list);
  if (!header) return;
  const HFONT font = FontOf(header);
  // A header needs its text plus 6 px each side at 96 DPI.
  const int margins = 2 * Scaled(6, dpi);
  auto header_need = [&](int column) {
    wchar_t text[256] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    Header_GetItem(header, column, &item);
    // Header texts longer than 255 characters are measured cut.
    return Extent(header, font, text, DT_SINGLELINE | DT_NOPREFIX).cx + margins;
  };
  const int columns = Header_GetItemCount(header);
  for (int column = 0; column < columns; ++column) {
    const int width = ListView_GetColumnWidth(list, column);
    // The donor is skipped here because the second pass decides its width.
    if (width <= 0 || column == donor) continue;  // a column of no width is hidden
    if (header_need(column) > width) {
      ListView_SetColumnWidth(list, column, header_need(column) + Scaled(2, dpi));
    }
  }
  if (donor < 0 || donor >= columns) return;
  // The donor gives what a header right of it lacks within the list's width.
  RECT client{};
  GetClientRect(list, &client);
  int start = 0;
  int lacking = 0;
  for (int column = 0; column < columns; ++column) {
    const int width = ListView_GetColumnWidth(list, column);
    if (column > donor && width > 0) {
      // `start` adds up every column's width, so `lacking` is the most any header right of the
      // donor runs past the list's client width.
      lacking = std::max<int>(lacking, start + header_need(column) - client.right);
    }
    start += width;
  }
  const int donor_width = ListView_GetColumnWidth(list, donor);
  const int donor_need = header_need(donor);
  // It keeps its own header whole, and a width that already does stays.
  const int least = donor_width >= donor_need ? std::min(donor_width, donor_need + Scaled(2, dpi))
                                              : donor_need + Scaled(2, dpi);
  // A donor of 200 px whose header needs 80, with 50 lacking, becomes max(150, 82) = 150. A donor
  // of 70 whose header needs 80 grows to 82 instead.
  const int width = std::max(donor_width - std::max(lacking, 0), least);
  if (width != donor_width) ListView_SetColumnWidth(list, donor, width);
}

int DesignedClientWidth(HWND window, const Layout& layout, int extra) {
  RECT client{};
  GetClientRect(window, &client);
  return client.right - layout.Px(extra);
}

int ExtraWidth(HWND window, const Layout& layout, int outer_width, int designed_client, int wider) {
  MONITORINFO info{sizeof info};
  // Falls back to the primary screen's width if the monitor information cannot be read.
  const int work_area = GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)
                            ? info.rcWork.right - info.rcWork.left
                            : GetSystemMetrics(SM_CXSCREEN);
  const int frame = layout.Px(outer_width) - designed_client;
  // With a 1280 px work area, an outer width of 730 px and a designed client of 714, the frame is
  // 16 px and the window can grow by at most 550.
  wider = std::min(wider, work_area - frame - designed_client);
  // A twip more than the pixels: the width rounds to no less at any DPI.
  return wider > 0 ? layout.Twips(wider) + 15 : 0;
}

}  // namespace shell
