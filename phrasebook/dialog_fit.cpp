/*
 * Fits the language dialog's controls to their texts and rescales the dialog when its DPI changes.
 * FitDialogTexts grows the prompt to its wrapped height and moves the list's top down by the same
 * amount, then widens OK and Cancel leftward to fit their captions while keeping their template
 * gap. RescaleDialog scales each child and the font by new over old DPI, keeps the new DPI and
 * font as window properties and refits the texts. DpiOf reads the kept DPI, so sizes are scaled
 * from the last rescale rather than the window's DPI. ForgetDialogScale must run at WM_DESTROY to
 * free the font the dialog kept.
 */
#include "dialog_fit.h"

#include <algorithm>
#include <string>

#include "language_dialog_ids.h"
#include "platform/win32/dpi.h"
#include "platform/win32/handle_owners.h"

namespace phrasebook {
namespace {

// The window properties the dialog keeps: the DPI it is laid out at, and
// the font it made for it (none at the DPI it was created at).
constexpr wchar_t kDpiProperty[] = L"PhrasebookDpi";
constexpr wchar_t kFontProperty[] = L"PhrasebookFont";

int DpiOf(HWND dialog) {
  const auto stored = reinterpret_cast<INT_PTR>(GetPropW(dialog, kDpiProperty));
  // A missing property reads as 0, so before any rescale the window's own DPI is used.
  return stored > 0 ? static_cast<int>(stored) : platform::WindowDpi(dialog);
}

RECT PlaceOf(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  // Converts the two corner points from screen coordinates to the parent's client coordinates,
  // which SetWindowPos expects.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void Place(HWND control, const RECT& r) {
  SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The text's extent in the control's font; `width` 0: on one line.
SIZE Extent(HWND control, UINT format, int width = 0) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  // Resized to the count actually copied, dropping the slot kept for the terminator.
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  const platform::WindowDc dc(control);
  const platform::SelectedObject selected(
      dc.get(), reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r{0, 0, width, 0};
  DrawTextW(dc.get(), text.c_str(), -1, &r, DT_CALCRECT | format);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

void FitDialogTexts(HWND dialog) {
  const int dpi = DpiOf(dialog);
  // The prompt wraps; the list gives up its top to it.
  HWND prompt = GetDlgItem(dialog, PHRASEBOOK_LANGUAGE_PROMPT);
  RECT place = PlaceOf(prompt);
  // The current width bounds the wrapping, so only the height can grow.
  const int needed = Extent(prompt, DT_WORDBREAK, place.right - place.left).cy;
  if (needed > place.bottom - place.top) {
    const int grown = needed - (place.bottom - place.top);
    place.bottom += grown;
    Place(prompt, place);
    HWND list = GetDlgItem(dialog, PHRASEBOOK_LANGUAGE_LIST);
    RECT list_place = PlaceOf(list);
    list_place.top += grown;
    Place(list, list_place);
  }
  // The buttons keep to the right, each left of the one after it.
  const RECT ok = PlaceOf(GetDlgItem(dialog, IDOK));
  // Measured from the template places before either button moves.
  const int gap = PlaceOf(GetDlgItem(dialog, IDCANCEL)).left - ok.right;
  int next_left = 0;
  bool first = true;
  for (int id : {IDCANCEL, IDOK}) {
    HWND button = GetDlgItem(dialog, id);
    RECT r = PlaceOf(button);
    const int borders = 2 * MulDiv(3, dpi, 96);
    const int text = Extent(button, DT_SINGLELINE).cx;
    // Example at 192 DPI: borders 12 and margin 8. A 70-pixel caption in a 75-pixel button gives
    // 82 > 75, so the button becomes 90 wide with its right edge fixed.
    if (text + borders > r.right - r.left) r.left = r.right - text - borders - MulDiv(4, dpi, 96);
    // Cancel comes first; OK is shifted left only if it would close the gap to Cancel.
    if (!first && r.right > next_left - gap) OffsetRect(&r, next_left - gap - r.right, 0);
    Place(button, r);
    next_left = r.left;
    first = false;
  }
}

void DialogSizeAtDpi(HWND dialog, int dpi, SIZE& size) {
  RECT r{};
  GetWindowRect(dialog, &r);
  const int now = DpiOf(dialog);
  size = {MulDiv(r.right - r.left, dpi, now), MulDiv(r.bottom - r.top, dpi, now)};
}

void RescaleDialog(HWND dialog, int dpi, const RECT& suggested) {
  const int now = DpiOf(dialog);
  if (dpi <= 0 || dpi == now) return;
  LOGFONTW look{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof look, &look);
  // MulDiv keeps lfHeight's sign, so a negative character height stays negative.
  look.lfHeight = MulDiv(look.lfHeight, dpi, now);
  HFONT font = CreateFontIndirectW(&look);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r = PlaceOf(child);
    Place(child, {MulDiv(r.left, dpi, now), MulDiv(r.top, dpi, now), MulDiv(r.right, dpi, now),
                  MulDiv(r.bottom, dpi, now)});
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The font made for the DPI before goes once no control uses it.
  HANDLE old_font = RemovePropW(dialog, kFontProperty);
  SetPropW(dialog, kFontProperty, font);
  if (old_font) DeleteObject(old_font);
  SetPropW(dialog, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
  SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // The scaled places are refitted against extents measured in the new font.
  FitDialogTexts(dialog);
  InvalidateRect(dialog, nullptr, TRUE);
}

void ForgetDialogScale(HWND dialog) {
  RemovePropW(dialog, kDpiProperty);
  if (HANDLE font = RemovePropW(dialog, kFontProperty)) DeleteObject(font);
}

}  // namespace phrasebook
