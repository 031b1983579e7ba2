// A link on its own under Wine: what screen readers are told of it (MSAA),
// and what runs it (click, Enter, Space, a screen reader's default action)
// and what does not (a press let go elsewhere, a held key's repeats, a
// disabled link).
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/com_apartment.h"
#include "shell/controls.h"
#include "shell/link_accessible.h"
#include "shell/link_label.h"

namespace {

constexpr int kLinkId = 42;

// The parent counts the link's clicks as its owner window would.
int clicks = 0;

// Counts only STN_CLICKED notifications from kLinkId, read from wparam's high word. Every message
// still goes on to default handling.
LRESULT CALLBACK Parent(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COMMAND && LOWORD(wparam) == kLinkId && HIWORD(wparam) == STN_CLICKED) ++clicks;
  return DefWindowProcW(window, msg, wparam, lparam);
}

// Drains every message already queued for this thread, so a posted click notification is counted
// before the test checks clicks.
void Settle() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Initialised on construction, with any contents it owns, such as a BSTR, released on destruction.
struct Variant : VARIANT {
  Variant() { VariantInit(this); }
  ~Variant() { VariantClear(this); }
};

// CHILDID_SELF addresses the link object itself rather than a child of it.
VARIANT Self() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Parent;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LinkTestParent";
    // From the second test on, the class already exists and registration fails. That result is
    // ignored, and the first registration serves.
    RegisterClassW(&wc);
    parent_ = CreateWindowExW(0, L"LinkTestParent", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              400, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    link_ = art_.Create(parent_, kLinkId, 40, 40, nullptr);
    art_.SetText(link_, "Utilities && Fixes");
    // clicks is a global shared by all tests, so it is reset for each one.
    clicks = 0;
  }
  // Destroying the parent also destroys the link, its child.
  void TearDown() override { DestroyWindow(parent_); }

  IAccessible* Accessible() {
    // __uuidof, not IID_IAccessible: the import library's symbol of that
    // name is no GUID.
    IAccessible* object = nullptr;
    // The caller owns the returned reference and must Release it. The result is null if the call
    // fails.
    AccessibleObjectFromWindow(link_, OBJID_CLIENT, __uuidof(IAccessible),
                               reinterpret_cast<void**>(&object));
    return object;
  }
  LONG State(IAccessible* object) {
    Variant state;
    object->get_accState(Self(), &state);
    // A result of any type other than VT_I4 counts as no state bits.
    return state.vt == VT_I4 ? state.lVal : 0;
  }

  // Declared first, so the apartment is set up before the other members and torn down after them.
  platform::ComApartment apartment_;
  shell::LinkArt art_{96};
  HWND parent_ = nullptr;
  HWND link_ = nullptr;
};

TEST_F(LinkTest, TellsScreenReadersItIsALinkWithItsText) {
  IAccessible* object = Accessible();
  ASSERT_NE(object, nullptr);
  Variant role;
  ASSERT_EQ(object->get_accRole(Self(), &role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_LINK);
  BSTR name = nullptr;
  ASSERT_EQ(object->get_accName(Self(), &name), S_OK);
  // The caption's "&&" is expected to be read as a single "&".
  EXPECT_EQ(std::wstring(name), L"Utilities & Fixes") << "read as it shows";
  SysFreeString(name);
  EXPECT_TRUE(State(object) & STATE_SYSTEM_LINKED);
  EXPECT_TRUE(State(object) & STATE_SYSTEM_FOCUSABLE);
  EXPECT_FALSE(State(object) & STATE_SYSTEM_UNAVAILABLE);

  SetFocus(link_);
  EXPECT_TRUE(State(object) & STATE_SYSTEM_FOCUSED);
  art_.Enable(link_, false);
  EXPECT_TRUE(State(object) & STATE_SYSTEM_UNAVAILABLE);
  // Disabled, the default action must fail and leave clicks unchanged, which the count of 1 below
  // confirms.
  EXPECT_NE(object->accDoDefaultAction(Self()), S_OK) << "a disabled link does not run";

  art_.Enable(link_, true);
  EXPECT_EQ(object->accDoDefaultAction(Self()), S_OK);
  Settle();
  EXPECT_EQ(clicks, 1) << "the default action runs the link";
  object->Release();
}

TEST_F(LinkTest, IsATabStopThatRunsWithEnterAndSpaceOncePerPress) {
  EXPECT_TRUE(GetWindowLongPtrW(link_, GWL_STYLE) & WS_TABSTOP);
  struct Case {
    const char* what;
    UINT message;
    WPARAM key;
    LPARAM data;
    int runs;
  };
  // Bit 30 of lparam marks a key that was already down, that is, an autorepeat. Bit 31 marks a key
  // being let go.
  const Case cases[] = {
      {"Enter", WM_KEYDOWN, VK_RETURN, 1, 1},
      {"Space", WM_KEYDOWN, VK_SPACE, 1, 1},
      {"Enter held down", WM_KEYDOWN, VK_RETURN, 1 | (1 << 30), 0},
      {"a letter", WM_KEYDOWN, 'A', 1, 0},
      {"Space let go", WM_KEYUP, VK_SPACE, 1 | (1 << 30) | (1u << 31), 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    SendMessageW(link_, c.message, c.key, c.data);
    EXPECT_EQ(clicks, c.runs) << c.what;
  }
  // The dialog manager leaves Enter and the characters of both keys to it.
  MSG enter{link_, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_TRUE(SendMessageW(link_, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) &
              DLGC_WANTMESSAGE);
  MSG space{link_, WM_CHAR, L' ', 1, 0, {}};
  EXPECT_TRUE(SendMessageW(link_, WM_GETDLGCODE, L' ', reinterpret_cast<LPARAM>(&space)) &
              DLGC_WANTMESSAGE);
}

TEST_F(LinkTest, RunsWhenAPressIsLetGoOverIt) {
  RECT r{};
  GetClientRect(link_, &r);
  const LPARAM inside = MAKELPARAM(r.right / 2, r.bottom / 2);
  // 20 pixels right of the client area, outside the link on the same row.
  const LPARAM outside = MAKELPARAM(r.right + 20, r.bottom / 2);
  struct Case {
    const char* what;
    bool enabled;
    LPARAM released_at;
    int runs;
  };
  const Case cases[] = {
      {"let go over it", true, inside, 1},
      {"let go elsewhere", true, outside, 0},
      {"disabled", false, inside, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    art_.Enable(link_, c.enabled);
    SendMessageW(link_, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    SendMessageW(link_, WM_LBUTTONUP, 0, c.released_at);
    EXPECT_EQ(clicks, c.runs) << c.what;
    // Each release, whether over the link, elsewhere or while disabled, must leave no mouse
    // capture behind.
    EXPECT_EQ(GetCapture(), nullptr) << c.what;
  }
}

// The link's pixels as it paints itself on white.
std::vector<COLORREF> Render(const shell::LinkArt& art, HWND link) {
  RECT r{};
  GetClientRect(link, &r);
  BITMAPINFO info{};
  // A negative height makes a top-down DIB, with rows running from the top. At 32 bits each pixel
  // is four bytes in B, G, R order, hence RGB(p[2], p[1], p[0]).
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.right, -r.bottom, 1, 32, BI_RGB};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  art.Paint(link, dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Makes sure GDI has finished drawing into the section before its bits are read.
  GdiFlush();
  std::vector<COLORREF> pixels;
  for (const auto* p = static_cast<const BYTE*>(bits), *end = p + 4 * r.right * r.bottom; p < end;
       p += 4) {
    pixels.push_back(RGB(p[2], p[1], p[0]));
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

int CountOf(const std::vector<COLORREF>& pixels, COLORREF colour) {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

TEST_F(LinkTest, DrawsInTheLinkColourGreyWhenDisabledWithACueWhenFocused) {
  // The keyboard is in use: focus cues show.
  SendMessageW(parent_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  const std::vector<COLORREF> plain = Render(art_, link_);
  EXPECT_GT(CountOf(plain, shell::kLinkColour), 0) << "text and underline in the link colour";

  SetFocus(link_);
  // Only focus changes between this render and plain, so any difference is the focus cue.
  EXPECT_NE(Render(art_, link_), plain) << "a focus cue";
  SetFocus(parent_);
  EXPECT_EQ(Render(art_, link_), plain) << "gone with the focus";

  art_.Enable(link_, false);
  const std::vector<COLORREF> disabled = Render(art_, link_);
  EXPECT_EQ(CountOf(disabled, shell::kLinkColour), 0);
  EXPECT_GT(CountOf(disabled, GetSysColor(COLOR_GRAYTEXT)), 0);
}

TEST(LinkTextColour, IsTheDesignsOrInHighContrastTheSystems) {
  shell::ColourScheme normal;
  normal.gray_text = RGB(109, 109, 109);
  shell::ColourScheme contrast{true, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0),
                               RGB(255, 255, 0)};
  const struct {
    bool enabled;
    const shell::ColourScheme& scheme;
    COLORREF text;
    COLORREF disc;
  } cases[] = {
      {true, normal, shell::kLinkColour, RGB(28, 74, 150)},
      {false, normal, normal.gray_text, RGB(150, 150, 150)},
      {true, contrast, contrast.hot_light, contrast.hot_light},
      {false, contrast, contrast.gray_text, contrast.gray_text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", high contrast "
                                    << c.scheme.high_contrast);
    EXPECT_EQ(shell::LinkTextColour(c.enabled, c.scheme), c.text);
    const shell::BulletColours disc = shell::LinkBulletColours(c.enabled, c.scheme);
    EXPECT_EQ(disc.dark, c.disc);
    // The arrow stands out of its disc.
    EXPECT_NE(disc.arrow, disc.dark);
  }
}

TEST(ReadableCaption, ReadsACaptionAsItShows) {
  // A doubled ampersand reads as one ampersand, and a single ampersand, including one at the end,
  // is dropped. An empty caption stays empty.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"Scan options", L"Scan options"},
      {L"Utilities && Fixes", L"Utilities & Fixes"},
      {L"&Stop search", L"Stop search"},
      {L"trailing &", L"trailing "},
      {L"", L""},
  };
  for (const auto& [caption, read] : cases) {
    EXPECT_EQ(shell::ReadableCaption(caption), read);
  }
}

}  // namespace
