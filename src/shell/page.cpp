/*
 * A child panel that fills its background in its palette's colour, draws a picture card and passes
 * its controls' messages up to its parent. Create makes the window, and SetLook stores the
 * picture's place, palette and emblem and repaints. Paint draws from that stored look.
 */
#include "shell/page.h"

#include <algorithm>

#include "shell/artwork.h"

namespace shell {

bool Page::Create(HWND parent, int id, const RECT& place) {
  // No class brush: the page erases itself in its palette's colour.
  if (!CreateWindowOf(L"TidemarkPage", L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                      WS_EX_CONTROLPARENT, place.left, place.top, place.right - place.left,
                      place.bottom - place.top, parent)) {
    return false;
  }
  // The id lets the parent's code tell this page apart in the messages it relays.
  SetWindowLongPtrW(hwnd(), GWLP_ID, id);
  return true;
}

void Page::SetLook(const RECT& picture, const ColourScheme& scheme) {
  picture_ = picture;
  palette_ = PaletteFor(scheme);
  const int width = picture.right - picture.left;
  // At least one pixel, so a zero or negative picture width still asks for a valid arrow.
  emblem_ = MakeArrowBullet(std::max(width / 2, 1), EmblemColours(scheme));
  // SetLook may come before Create; the stored look is then used at the first paint.
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT Page::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Controls on the page send these messages to their parent, the page. Passing them on lets
      // the main window handle them like its own controls'.
      return SendMessageW(GetParent(hwnd()), msg, wparam, lparam);
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd(), &client);
      const platform::GdiObject<HBRUSH> brush(CreateSolidBrush(palette_.window));
      FillRect(reinterpret_cast<HDC>(wparam), &client, brush.get());
      // Nonzero tells the system the background is erased.
      return 1;
    }
    case WM_PAINT: {
      const platform::PaintDc dc(hwnd());
      Paint(dc.get());
      return 0;
    }
    default:
      return DefWindowProcW(hwnd(), msg, wparam, lparam);
  }
}

void Page::Paint(HDC dc) { DrawPictureCard(dc, picture_, emblem_.get(), palette_); }

}  // namespace shell
