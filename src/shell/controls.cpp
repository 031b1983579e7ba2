/*
 * Wraps Win32 standard controls and list views. It creates child controls, reads and writes their
 * texts in UTF-8 converted at the boundary, and measures text. It also fills list view headers and
 * cells, and sizes and centres top-level windows. SizeToText combines WideText and TextSize to fit
 * a label to its own text.
 */
#include "shell/controls.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/handle_owners.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/dpi.h"

namespace shell {

std::wstring WideText(HWND control) {
  // The +1 is room for the terminator; the string is then cut to the count GetWindowTextW reports,
  // which is 0 when it fails.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  const int length = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(length, 0)));
  return text;
}

HWND CreateControl(HWND parent, int id, const wchar_t* window_class, DWORD style,
                   const RECT& place, HFONT font, const wchar_t* text, DWORD ex_style) {
  // WS_CHILD is always added, and the id travels in the HMENU argument as child windows take it.
  HWND control = CreateWindowExW(ex_style, window_class, text, WS_CHILD | style, place.left,
                                 place.top, place.right - place.left, place.bottom - place.top,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  // FALSE asks for no redraw now; a null font leaves the control's default font.
  if (control && font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

void SetText(HWND control, const std::string& text) {
  SetWindowTextW(control, platform::Utf8ToWide(text).c_str());
}

std::string GetText(HWND control) { return platform::WideToUtf8(WideText(control)); }

SIZE TextSize(HWND control, const std::wstring& text) {
  const platform::WindowDc dc(control);
  // Measures in the font given to the control by WM_SETFONT, selected into the control's DC.
  const platform::SelectedObject font(
      dc.get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r{0, 0, 0, 0};
  // An empty text still has a line's height.
  DrawTextW(dc.get(), text.empty() ? L" " : text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
  // The overhang is 2 pixels at platform::kDefaultDpi, scaled to the window's DPI and rounded by
  // MulDiv: at 1.5 times that DPI it is 3.
  const int overhang = MulDiv(2, platform::WindowDpi(control), platform::kDefaultDpi);
  // An empty text gets width 0 but still one line's height, measured on a space.
  return SIZE{text.empty() ? 0 : r.right - r.left + overhang, r.bottom - r.top};
}

void SizeToText(HWND control) {
  const SIZE size = TextSize(control, WideText(control));
  // SWP_NOMOVE keeps the control's left and top; only the width and height change.
  SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A static control may draw a new text at once, at its old width (Wine's
  // does), and growing then repaints only the strip it gained: the text cut
  // to the old width would stay, with the strip's letters beside it.
  InvalidateRect(control, nullptr, TRUE);
}

void SetColumnText(HWND list, int column, const std::string& text) {
  std::wstring wide = platform::Utf8ToWide(text);
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT;
  col.pszText = wide.data();
  // The column takes a non-const pointer, so the converted text is held in `wide` for the length
  // of the call.
  SendMessageW(list, LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&col));
}

std::string ColumnText(HWND list, int column) {
  // The buffer is zeroed, so a failed LVM_GETCOLUMNW gives an empty string; longer headers are cut
  // to 255 characters.
  wchar_t buffer[256] = {};
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT;
  col.pszText = buffer;
  col.cchTextMax = 256;
  SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&col));
  return platform::WideToUtf8(buffer);
}

void AddColumn(HWND list, int column, int width, const wchar_t* text) {
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  col.cx = width;
  col.pszText = const_cast<wchar_t*>(text);
  col.iSubItem = column;
  // LVCF_SUBITEM ties the new column to sub-item `column`, inserted at that same position.
  SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&col));
}

// LVM_GETITEMTEXT tells only how much it copied: a full buffer may mean a
// longer text, so the buffer grows until the text fits (a value's data can
// be long).
std::string ItemText(HWND list, int row, int column) {
  std::wstring buffer(256, L'\0');
  for (;;) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    const auto length = static_cast<size_t>(
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    // The text fits when at least one slot stays free. For example, 255 characters copied into 256
    // slots grow the buffer to 1024, and a second try copying 300 returns. Growth goes 256, 1024 …
    // 1048576; at that size it returns whatever was copied.
    if (length + 1 < buffer.size() || buffer.size() >= (1u << 20)) {
      buffer.resize(length);
      return platform::WideToUtf8(buffer);
    }
    buffer.resize(buffer.size() * 4);
  }
}

int AppendRow(HWND list, const std::vector<std::string>& cells, int position) {
  // With no cells, the row is inserted with empty text.
  std::wstring text = platform::Utf8ToWide(cells.empty() ? std::string() : cells[0]);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  // A negative position appends after the last row.
  item.iItem = position < 0 ? ListView_GetItemCount(list) : position;
  item.pszText = text.data();
  // The list view may place the row elsewhere than asked, for example when sorted, so sub-items
  // use the returned index.
  const int row = ListView_InsertItem(list, &item);
  for (size_t column = 1; column < cells.size(); ++column) {
    std::wstring cell = platform::Utf8ToWide(cells[column]);
    if (!cell.empty()) ListView_SetItemText(list, row, static_cast<int>(column), cell.data());
  }
  return row;
}

SIZE FittedSize(HWND window, int outer_width, int client_height, int dpi) {
  // OuterSize is asked only for the height, with a width of 0; the caller's outer_width is kept as
  // it is.
  const SIZE outer = platform::OuterSize(0, client_height,
                               static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                               static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
  return SIZE{outer_width, outer.cy};
}

void SetWindowSize(HWND window, const SIZE& size) {
  SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CentreOnScreen(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  // Uses the primary screen's size from GetSystemMetrics, whatever monitor the window is on;
  // integer division rounds toward zero.
  const int top = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RegisterControlClasses() {
  // Must run before any list view, trackbar, status bar, animation or progress control is created,
  // or those classes are not registered.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                     ICC_ANIMATE_CLASS | ICC_PROGRESS_CLASS |
                                                     ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

}  // namespace shell
