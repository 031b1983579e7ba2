#include "shell/link_label.h"

#include <algorithm>
#include <utility>

#include "shell/artwork.h"
#include "shell/controls.h"
#include "shell/link_accessible.h"

namespace shell {

namespace {

// "&&" shows as one "&", as in any label.
constexpr UINT kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

// The link's extra window bytes: the font WM_SETFONT gave it.
constexpr int kFontSlot = 0;
constexpr int kExtraBytes = sizeof(LONG_PTR);

// Posted by the accessible object's default action: the link runs from
// the message loop, not inside the screen reader's call.
constexpr UINT kMsgRun = WM_APP;

// A key held down repeats its WM_KEYDOWN with bit 30 set; a link runs once.
constexpr LPARAM kKeyWasDown = 1 << 30;

const LinkArt* ArtOf(HWND link) {
  return reinterpret_cast<const LinkArt*>(GetWindowLongPtrW(link, GWLP_USERDATA));
}

void Run(HWND link) {
  SendMessageW(GetParent(link), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(link), STN_CLICKED),
               reinterpret_cast<LPARAM>(link));
}

// The parent paints the link's background, as it does a label's.
HBRUSH BackgroundOf(HWND link, HDC dc) {
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(link), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
      reinterpret_cast<LPARAM>(link)));
  return brush ? brush : GetSysColorBrush(COLOR_WINDOW);
}

LRESULT CALLBACK LinkProc(HWND link, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrW(link, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
                                                 reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
      break;
    case WM_SETFONT:
      SetWindowLongPtrW(link, kFontSlot, static_cast<LONG_PTR>(wparam));
      if (LOWORD(lparam)) InvalidateRect(link, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(link, kFontSlot);
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills the whole link
    case WM_PAINT: {
      const platform::PaintDc dc(link);
      if (const LinkArt* art = ArtOf(link)) {
        art->Paint(link, dc.get(), BackgroundOf(link, dc.get()));
      }
      return 0;
    }
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(link, msg, wparam, lparam);
      InvalidateRect(link, nullptr, TRUE);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      InvalidateRect(link, nullptr, TRUE);
      return 0;
    case WM_UPDATEUISTATE: {
      const LRESULT result = DefWindowProcW(link, msg, wparam, lparam);
      InvalidateRect(link, nullptr, TRUE);
      return result;
    }
    case WM_GETDLGCODE: {
      // Enter runs the focused link instead of the window's default button;
      // the characters of Enter and Space are the link's too, so the dialog
      // manager does not look for an access key in them (the link may be
      // gone from view by then, its page closed by the key it handled).
      const auto* key = reinterpret_cast<const MSG*>(lparam);
      if (!key) return 0;
      if (key->message == WM_KEYDOWN && key->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
      if (key->message == WM_CHAR && (key->wParam == L'\r' || key->wParam == L' ')) {
        return DLGC_WANTMESSAGE;
      }
      return 0;
    }
    case WM_KEYDOWN:
      if ((wparam == VK_RETURN || wparam == VK_SPACE) && !(lparam & kKeyWasDown)) {
        Run(link);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      if (!IsWindowEnabled(link)) return 0;
      SetFocus(link);
      SetCapture(link);
      return 0;
    case WM_LBUTTONUP: {
      // A press that ends outside the link is taken back, as on a button.
      if (GetCapture() != link) return 0;
      ReleaseCapture();
      RECT client{};
      GetClientRect(link, &client);
      const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      if (PtInRect(&client, at) && IsWindowEnabled(link)) Run(link);
      return 0;
    }
    case kMsgRun:
      if (IsWindowEnabled(link)) Run(link);
      return 0;
    case WM_GETOBJECT:
      if (static_cast<LONG>(lparam) == OBJID_CLIENT) {
        if (const LRESULT answer = AnswerAccessibleLink(link, wparam, kMsgRun)) return answer;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(link, msg, wparam, lparam);
}

void RegisterLinkClass() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(instance, kLinkClass, &wc)) return;
  wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &LinkProc;
  wc.cbWndExtra = kExtraBytes;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_HAND);  // a disabled link leaves the cursor to its parent
  wc.lpszClassName = kLinkClass;
  RegisterClassExW(&wc);
}

}  // namespace

COLORREF LinkTextColour(bool enabled, const ColourScheme& scheme) {
  if (!enabled) return scheme.gray_text;
  return scheme.high_contrast ? scheme.hot_light : kLinkColour;
}

BulletColours LinkBulletColours(bool enabled, const ColourScheme& scheme) {
  if (scheme.high_contrast) {
    const COLORREF disc = enabled ? scheme.hot_light : scheme.gray_text;
    return {disc, disc, scheme.window};
  }
  if (!enabled) return {RGB(200, 200, 200), RGB(150, 150, 150), RGB(255, 255, 255)};
  return {RGB(92, 150, 228), RGB(28, 74, 150), RGB(255, 255, 255)};
}

LinkArt::LinkArt(int dpi)
    : picture_size_(MulDiv(16, dpi, 96)), gap_(MulDiv(5, dpi, 96)), scheme_(CurrentColourScheme()) {
  MakePictures();
}

void LinkArt::MakePictures() {
  enabled_picture_ = MakeArrowBullet(picture_size_, LinkBulletColours(true, scheme_));
  disabled_picture_ = MakeArrowBullet(picture_size_, LinkBulletColours(false, scheme_));
}

void LinkArt::SetScheme(const ColourScheme& scheme) {
  if (scheme == scheme_) return;
  scheme_ = scheme;
  MakePictures();
}

HWND LinkArt::Create(HWND parent, int id, int text_left, int top, HFONT font,
                     bool tab_stop) const {
  RegisterLinkClass();
  const int left = text_left - picture_size_ - gap_;
  HWND link = CreateWindowExW(0, kLinkClass, L"", WS_CHILD | WS_VISIBLE | (tab_stop ? WS_TABSTOP : 0),
                              left, top, picture_size_, picture_size_, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), const_cast<LinkArt*>(this));
  if (link && font) SendMessageW(link, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return link;
}

void LinkArt::Place(HWND link, int text_left, int top) const {
  SetWindowPos(link, nullptr, text_left - picture_size_ - gap_, top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetText(link, GetText(link));
}

void LinkArt::SetDpi(int dpi) {
  picture_size_ = MulDiv(16, dpi, 96);
  gap_ = MulDiv(5, dpi, 96);
  MakePictures();
}

void LinkArt::SetText(HWND link, const std::string& text) const {
  shell::SetText(link, text);
  const SIZE size = TextSize(link, WideText(link));
  SetWindowPos(link, nullptr, 0, 0, size.cx + picture_size_ + gap_,
               std::max<LONG>(size.cy, picture_size_), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(link, nullptr, TRUE);
}

void LinkArt::Enable(HWND link, bool enabled) const {
  EnableWindow(link, enabled);
  InvalidateRect(link, nullptr, TRUE);
}

void LinkArt::Paint(HWND link, HDC dc, HBRUSH background) const {
  RECT r{};
  GetClientRect(link, &r);
  FillRect(dc, &r, background);
  const bool enabled = IsWindowEnabled(link);
  const int height = r.bottom - r.top;
  DrawAlphaBitmap(dc, (enabled ? enabled_picture_ : disabled_picture_).get(), r.left,
                  r.top + (height - picture_size_) / 2);

  const std::wstring text = WideText(link);
  RECT text_rect{r.left + picture_size_ + gap_, r.top, r.right, r.bottom};
  {
    const platform::SelectedObject font(
        dc, reinterpret_cast<HFONT>(SendMessageW(link, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, LinkTextColour(enabled, scheme_));
    DrawTextW(dc, text.c_str(), -1, &text_rect, kTextFormat);
  }

  // The focus cue goes round the text, once the keyboard is in use.
  const bool cue_hidden = SendMessageW(link, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS;
  if (GetFocus() == link && !cue_hidden) {
    SetTextColor(dc, scheme_.high_contrast ? scheme_.window_text : GetSysColor(COLOR_WINDOWTEXT));
    DrawFocusRect(dc, &text_rect);
  }
}

}  // namespace shell
