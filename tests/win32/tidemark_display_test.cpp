// The windows on any display: their design in twips at each DPI, laid out
// again when the window moves to a monitor of another DPI (WM_DPICHANGED),
// and their colours under High Contrast, followed while they are open
// (WM_SYSCOLORCHANGE, WM_SETTINGCHANGE). The system's colour scheme comes
// through the windows' seam, so no test changes the prefix's colours.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/dpi.h"
#include "platform/win32/handle_owners.h"
#include "shell/artwork.h"
#include "shell/colour_scheme.h"
#include "shell/exclude_dialog.h"
#include "shell/layout.h"
#include "shell/start_page.h"
#include "display_checks.h"
#include "tidemark_test_window.h"

namespace {

using namespace display_test;
using platform::GdiObject;

// --- twips to pixels ---------------------------------------------------

struct TwipCase {
  int dpi;
  int twips;
  int pixels;
};

TEST(LayoutTest, TwipsBecomePixelsAtEachDpi) {
  const TwipCase cases[] = {
      {96, 15, 1},       {96, 10920, 728},  {96, 375, 25},     {96, -60, -4},
      {120, 15, 1},      {120, 10920, 910}, {120, 8370, 698},  {120, 9, 1},
      {144, 10920, 1092}, {144, 975, 98},   {144, 7635, 764},  {144, -2220, -222},
      {192, 10920, 1456}, {192, 375, 50},   {192, 8115, 1082}, {192, 7, 1},
  };
  for (const TwipCase& c : cases) {
    EXPECT_EQ(shell::Layout(c.dpi).Px(c.twips), c.pixels) << c.twips << " twips at " << c.dpi;
  }
}

// Each edge falls where its own twips do: controls that meet in the design
// meet on the screen at every DPI, with no gap or overlap from rounding.
TEST(LayoutTest, ControlsThatMeetInTheDesignMeetOnTheScreen) {
  for (int dpi : {96, 120, 144, 192}) {
    const shell::Layout layout(dpi);
    for (int left : {330, 645, 3315, 5460, 9645}) {
      const RECT first = layout.Rect({left, 2055, 1125, 345});
      const RECT second = layout.Rect({left + 1125, 2055 + 345, 1600, 345});
      EXPECT_EQ(first.right, second.left) << left << " at " << dpi;
      EXPECT_EQ(first.bottom, second.top) << left << " at " << dpi;
    }
    const RECT list = layout.Rect({330, 2055, 10275, 3885});
    EXPECT_EQ(list.left, layout.Px(330));
    EXPECT_EQ(list.right, layout.Px(330 + 10275));
  }
}

// --- colours -----------------------------------------------------------

struct PaletteCase {
  const char* name;
  shell::ColourScheme scheme;
};
constexpr PaletteCase kSchemes[] = {{"house", kHouse},
                                    {"dark theme", kDarkTheme},
                                    {"High Contrast Black", kHighContrastBlack},
                                    {"High Contrast White", kHighContrastWhite}};

TEST(PaletteTest, EveryTextStandsOutFromTheSurfaceItIsDrawnOn) {
  for (const PaletteCase& c : kSchemes) {
    const shell::Palette p = shell::PaletteFor(c.scheme);
    for (COLORREF text : {p.text, p.count_text, p.note_text}) {
      EXPECT_TRUE(Readable(text, p.window)) << c.name << std::hex << " " << text;
      EXPECT_TRUE(Readable(text, p.panel)) << c.name << std::hex << " " << text;
    }
  }
}

TEST(PaletteTest, HighContrastDrawsEverythingInTheSystemColours) {
  for (const shell::ColourScheme& scheme : {kHighContrastBlack, kHighContrastWhite}) {
    const shell::Palette p = shell::PaletteFor(scheme);
    EXPECT_TRUE(p.outlines);
    for (COLORREF surface : {p.window, p.panel}) EXPECT_EQ(surface, scheme.window);
    for (COLORREF ink : {p.text, p.banner_text, p.count_text, p.note_text, p.rule}) {
      EXPECT_EQ(ink, scheme.window_text);
    }
    EXPECT_EQ(p.disabled_text, scheme.gray_text);
  }
  // Without it, the house colours, whatever the theme.
  const shell::Palette house = shell::PaletteFor(kDarkTheme);
  EXPECT_FALSE(house.outlines);
  EXPECT_EQ(house.window, RGB(255, 255, 255));
  EXPECT_EQ(house.text, RGB(0, 0, 0));
  EXPECT_EQ(house.banner_text, RGB(255, 255, 255));
}

TEST(ArtworkOutlineTest, UnderHighContrastTheBandsAreLinesOnTheWindowColour) {
  const shell::Palette p = shell::PaletteFor(kHighContrastBlack);
  Canvas canvas(40, 30);
  const RECT band{0, 0, 40, 30};
  shell::DrawBanner(canvas.dc(), band, p);
  EXPECT_EQ(GetPixel(canvas.dc(), 20, 10), p.window);    // no fixed blue fill
  EXPECT_EQ(GetPixel(canvas.dc(), 20, 29), p.rule);      // its lower edge
  shell::DrawFooterBand(canvas.dc(), band, p);
  EXPECT_EQ(GetPixel(canvas.dc(), 20, 0), p.rule);       // its upper edge
  EXPECT_EQ(GetPixel(canvas.dc(), 20, 15), p.window);
  // The emblem keeps its disc in the text colour around an arrow in the
  // window colour.
  const GdiObject<HBITMAP> emblem =
      shell::MakeArrowBullet(32, shell::EmblemColours(kHighContrastBlack));
  shell::DrawPictureCard(canvas.dc(), band, nullptr, p);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), p.rule);
  EXPECT_EQ(GetPixel(canvas.dc(), 20, 15), p.window);
  Canvas disc(32, 32);
  const RECT all{0, 0, 32, 32};
  const GdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
  FillRect(disc.dc(), &all, red.get());
  shell::DrawAlphaBitmap(disc.dc(), emblem.get(), 0, 0);
  EXPECT_EQ(GetPixel(disc.dc(), 16, 5), kHighContrastBlack.window_text);
  EXPECT_EQ(GetPixel(disc.dc(), 14, 16), kHighContrastBlack.window);
}

// --- the main window ---------------------------------------------------

class TidemarkDisplayTest : public tidemark_test::MainWindowTest {
 protected:
  HWND main() const { return window_->hwnd(); }

  // Every child of the main window (the pages' controls too) and its place.
  std::map<HWND, RECT> Places() const {
    std::map<HWND, RECT> places;
    EnumChildWindows(
        main(),
        [](HWND child, LPARAM into) {
          (*reinterpret_cast<std::map<HWND, RECT>*>(into))[child] = PlaceIn(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&places));
    return places;
  }
};

TEST_F(TidemarkDisplayTest, AtANewDpiTheWindowTakesTheSuggestedPlaceAndLaysItselfOutAgain) {
  const int start_dpi = platform::WindowDpi(main());
  const int list_column = ListView_GetColumnWidth(control(shell::kLvInvalidLoc), 0);
  for (int dpi : {120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const shell::Layout layout(dpi);
    const RECT suggested = MoveToDpi(main(), dpi);
    RECT outer{};
    GetWindowRect(main(), &outer);
    EXPECT_EQ(outer.left, suggested.left);
    EXPECT_EQ(outer.top, suggested.top);
    EXPECT_EQ(outer.right, suggested.right);
    EXPECT_EQ(outer.right - outer.left, layout.Px(10920));
    // The status bar's own font decides its height within a few pixels.
    EXPECT_NEAR(outer.bottom, suggested.bottom, MulDiv(4, dpi, 96));

    // Controls at their designed places, in fonts of the new size.
    EXPECT_TRUE(Equal(PlaceIn(control(shell::kCmdScan)), layout.Rect({8370, 7635, 2280, 375})));
    EXPECT_TRUE(Equal(PlaceIn(control(shell::kLvInvalidLoc)), layout.Rect({330, 2055, 10275, 3885})));
    EXPECT_TRUE(Equal(PlaceIn(control(shell::kPicTab0)), layout.Rect({0, 930, 10875, 6555})));
    EXPECT_TRUE(Equal(PlaceIn(control(shell::kChkSkipCDLan)), layout.Rect({375, 4965, 4890, 255})));
    const RECT welcome = PlaceIn(control(shell::kLabel7));
    EXPECT_EQ(welcome.left, layout.Px(675));
    EXPECT_EQ(welcome.top, layout.Px(375));
    EXPECT_EQ(FontHeight(control(shell::kCmdScan)), -MulDiv(900, dpi, 72 * 100));
    EXPECT_EQ(FontHeight(control(shell::kLabel7)), -MulDiv(1125, dpi, 72 * 100));
    EXPECT_EQ(FontHeight(link(9)), -MulDiv(900, dpi, 72 * 100));
    // A label is as large as its text in the new font.
    const SIZE text = shell::TextSize(control(shell::kLabel7), shell::WideText(control(shell::kLabel7)));
    EXPECT_EQ(welcome.right - welcome.left, text.cx);
    EXPECT_EQ(welcome.bottom - welcome.top, text.cy);
    // A link's text starts where the design says; its picture lies left of it.
    const RECT web = PlaceIn(link(9));
    EXPECT_LT(web.left, layout.Px(720));
    EXPECT_GE(web.left, layout.Px(720) - MulDiv(30, dpi, 96));
    EXPECT_EQ(web.top, layout.Px(7710));
    EXPECT_EQ(ListView_GetColumnWidth(control(shell::kLvInvalidLoc), 0),
              MulDiv(list_column, dpi, start_dpi));

    // Nothing cut: the footer's controls stay clear of the status bar.
    RECT client{};
    GetClientRect(main(), &client);
    const RECT status = PlaceIn(control(shell::kSBarMain));
    EXPECT_EQ(status.bottom, client.bottom);
    for (HWND footer : {control(shell::kCmdScan), link(9), link(10)}) {
      EXPECT_LE(PlaceIn(footer).bottom, status.top);
      EXPECT_LE(PlaceIn(footer).right, client.right);
    }
  }
}

// Laid out from the design each time, not scaled from the last pixels: a
// round trip through other DPIs ends where it began, control by control.
TEST_F(TidemarkDisplayTest, BackAtItsFirstDpiEveryControlIsWhereItWas) {
  const int start_dpi = platform::WindowDpi(main());
  const std::map<HWND, RECT> before = Places();
  RECT outer_before{};
  GetWindowRect(main(), &outer_before);
  const HFONT font_before = reinterpret_cast<HFONT>(SendMessageW(control(shell::kCmdScan), WM_GETFONT, 0, 0));

  MoveToDpi(main(), 120);
  MoveToDpi(main(), 192);
  // The fonts made for the first DPI are gone with it.
  LOGFONTW gone{};
  EXPECT_EQ(GetObjectW(font_before, sizeof gone, &gone), 0);
  MoveToDpi(main(), start_dpi, outer_before.left, outer_before.top);

  const std::map<HWND, RECT> after = Places();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [child, place] : before) {
    EXPECT_TRUE(Equal(after.at(child), place))
        << "control " << GetDlgCtrlID(child) << ": " << after.at(child).left << ","
        << after.at(child).top << " " << after.at(child).right << "," << after.at(child).bottom
        << " was " << place.left << "," << place.top << " " << place.right << "," << place.bottom;
  }
  RECT outer_after{};
  GetWindowRect(main(), &outer_after);
  EXPECT_TRUE(Equal(outer_after, outer_before));
}

TEST_F(TidemarkDisplayTest, AnOpenPageFollowsTheNewDpi) {
  tidemark_test::ClickLink(link(1));  // "Scan options"
  ASSERT_TRUE(IsWindowVisible(control(shell::kPicTab0)));
  MoveToDpi(main(), 192);
  const shell::Layout layout(192);
  EXPECT_TRUE(Equal(PlaceIn(control(shell::kPicTab0)), layout.Rect({0, 930, 10875, 6555})));
  EXPECT_TRUE(Equal(PlaceIn(control(shell::kLvLocations)), layout.Rect({375, 720, 6825, 4095})));
  EXPECT_EQ(PlaceIn(link(7)).top, layout.Px(6105));
  EXPECT_TRUE(IsWindowVisible(control(shell::kPicTab0)));
}

// Labels whose design colours sit on the house's fixed artwork: under High
// Contrast they must not keep a fixed colour nor stand on one.
constexpr int kMainLabels[] = {shell::kLabel7, shell::kLabel3, shell::kLabel1, shell::kLabel4,
                               shell::kLabel5, shell::kChkSkipCDLan};

TEST_F(TidemarkDisplayTest, EveryLabelStaysReadableInEachScheme) {
  for (const PaletteCase& c : kSchemes) {
    SCOPED_TRACE(c.name);
    SchemeSeam seam(c.scheme);
    SendMessageW(main(), WM_SYSCOLORCHANGE, 0, 0);
    for (int id : kMainLabels) {
      const Ink ink = InkOf(control(id));
      EXPECT_TRUE(Readable(ink.text, ink.behind))
          << "control " << id << std::hex << ": text " << ink.text << " on " << ink.behind;
      if (c.scheme.high_contrast) {
        EXPECT_EQ(ink.text, c.scheme.window_text) << "control " << id;
        EXPECT_EQ(ink.behind, c.scheme.window) << "control " << id;
      }
    }
  }
}

TEST_F(TidemarkDisplayTest, AColourChangeWhileOpenRebuildsTheBrushesAndRepaints) {
  SchemeSeam seam(kHouse);
  SendMessageW(main(), WM_SYSCOLORCHANGE, 0, 0);
  const Ink house = InkOf(control(shell::kLabel7));
  EXPECT_EQ(house.text, RGB(255, 255, 255));  // white on the blue banner
  EXPECT_NE(house.behind, RGB(255, 255, 255));

  // High Contrast Black turned on: Windows changes the colours...
  seam.Set(kHighContrastBlack);
  SendMessageW(main(), WM_SYSCOLORCHANGE, 0, 0);
  Ink ink = InkOf(control(shell::kLabel7));
  EXPECT_EQ(ink.text, kHighContrastBlack.window_text);
  EXPECT_EQ(ink.behind, kHighContrastBlack.window);
  EXPECT_EQ(InkOf(control(shell::kChkSkipCDLan)).behind, kHighContrastBlack.window);
  // ...and the window repaints itself in them.
  EXPECT_TRUE(GetUpdateRect(main(), nullptr, FALSE));

  // A switch to High Contrast White comes as a setting change.
  UpdateWindow(main());
  seam.Set(kHighContrastWhite);
  SendMessageW(main(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  ink = InkOf(control(shell::kLabel1));
  EXPECT_EQ(ink.text, kHighContrastWhite.window_text);
  EXPECT_EQ(ink.behind, kHighContrastWhite.window);
  EXPECT_TRUE(GetUpdateRect(main(), nullptr, FALSE));

  // Any other setting leaves the look alone.
  UpdateWindow(main());
  SendMessageW(main(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  EXPECT_FALSE(GetUpdateRect(main(), nullptr, FALSE));

  seam.Set(kHouse);
  SendMessageW(main(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
  EXPECT_EQ(InkOf(control(shell::kLabel7)).text, RGB(255, 255, 255));
}

// What a control shows on the screen, pixel by pixel.
std::vector<COLORREF> ShownPixels(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  Canvas canvas(r.right, r.bottom);
  HDC shown = GetDC(control);
  BitBlt(canvas.dc(), 0, 0, r.right, r.bottom, shown, 0, 0, SRCCOPY);
  ReleaseDC(control, shown);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < r.bottom; ++y) {
    for (int x = 0; x < r.right; ++x) pixels.push_back(GetPixel(canvas.dc(), x, y));
  }
  return pixels;
}

// The count label grows with its text; what it shows afterwards is what it
// draws when painted whole, not the new text cut to the old width.
TEST_F(TidemarkDisplayTest, ACountLabelThatGrowsShowsItsWholeText) {
  HWND label = control(shell::kLabel1);
  window_->SetCountLabel("0" + Text("HIVECARE_REGCLEANER_STRING_20"));
  UpdateWindow(main());
  for (const char* count : {"13", "1300"}) {
    SCOPED_TRACE(count);
    window_->SetCountLabel(count + Text("HIVECARE_REGCLEANER_STRING_20"));
    UpdateWindow(main());
    const std::vector<COLORREF> shown = ShownPixels(label);
    RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(shown == ShownPixels(label));
  }
}

// --- the start page and the exclusion dialog ----------------------------

class NoOwner : public shell::StartPageOwner {
 public:
  void StartPageNext() override {}
  void StartPageExit() override {}
  void ChangeLanguage() override {}
};

class StartPageDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shell::RegisterControlClasses(); }
  void Open() {
    page_ = std::make_unique<shell::StartPage>(texts_, boxes_, platform::ProgramFolder(), owner_);
    ASSERT_TRUE(page_->Create(nullptr));
  }
  HWND control(int id) const { return page_->control(id); }

  platform::PhrasebookTexts texts_;
  tidemark_test::ScriptedBoxes boxes_;
  NoOwner owner_;
  std::unique_ptr<shell::StartPage> page_;
};

TEST_F(StartPageDisplayTest, AtANewDpiItTakesTheSuggestedRectangleAndItsDesign) {
  Open();
  for (int dpi : {120, 144, 192, 96}) {
    SCOPED_TRACE(dpi);
    const shell::Layout layout(dpi);
    const RECT suggested = MoveToDpi(page_->hwnd(), dpi, 25, 35);
    RECT outer{};
    GetWindowRect(page_->hwnd(), &outer);
    EXPECT_TRUE(Equal(outer, suggested));
    EXPECT_EQ(outer.right - outer.left, layout.Px(10950));
    RECT client{};
    GetClientRect(page_->hwnd(), &client);
    // Down to the footer band's end at least (the frame Wine draws stays at
    // its own DPI, so the client area may be larger).
    EXPECT_GE(client.bottom, layout.Px(8100));
    EXPECT_TRUE(Equal(PlaceIn(control(shell::kStartOKButton)), layout.Rect({7395, 7650, 1600, 345})));
    EXPECT_TRUE(Equal(PlaceIn(control(shell::kStartLabel2)), layout.Rect({4275, 1590, 5900, 990})));
    EXPECT_EQ(FontHeight(control(shell::kStartLabel2)), -MulDiv(900, dpi, 7200));
    EXPECT_EQ(PlaceIn(control(shell::kStartLabel1)).top, layout.Px(6060));
    EXPECT_EQ(PlaceIn(control(shell::kStartLabel6)).left, layout.Px(615));
  }
}

TEST_F(StartPageDisplayTest, ItsLabelsStayReadableAndFollowAColourChange) {
  SchemeSeam seam(kHouse);
  Open();
  EXPECT_EQ(InkOf(control(shell::kStartLabel4)).text, RGB(128, 128, 128));
  for (const PaletteCase& c : kSchemes) {
    SCOPED_TRACE(c.name);
    seam.Set(c.scheme);
    SendMessageW(page_->hwnd(), WM_SYSCOLORCHANGE, 0, 0);
    for (int id : {shell::kStartLabel6, shell::kStartLabel2, shell::kStartLabel3,
                   shell::kStartLabel4}) {
      const Ink ink = InkOf(control(id));
      EXPECT_TRUE(Readable(ink.text, ink.behind))
          << "control " << id << std::hex << ": text " << ink.text << " on " << ink.behind;
      if (c.scheme.high_contrast) {
        EXPECT_EQ(ink.text, c.scheme.window_text);
        EXPECT_EQ(ink.behind, c.scheme.window);
      }
    }
  }
}

TEST(ExcludeDialogDisplayTest, AtANewDpiItTakesTheSuggestedRectangleAndItsDesign) {
  platform::PhrasebookTexts texts;
  tidemark_test::ScriptedBoxes boxes;
  shell::ExcludeDialog dialog(texts, boxes);
  ASSERT_TRUE(dialog.Create(nullptr));
  for (int dpi : {144, 192, 120}) {
    SCOPED_TRACE(dpi);
    const shell::Layout layout(dpi);
    const RECT suggested = MoveToDpi(dialog.hwnd(), dpi);
    RECT outer{};
    GetWindowRect(dialog.hwnd(), &outer);
    EXPECT_TRUE(Equal(outer, suggested));
    RECT client{};
    GetClientRect(dialog.hwnd(), &client);
    EXPECT_GE(client.right, layout.Px(6000));
    EXPECT_GE(client.bottom, layout.Px(2760));
    HWND ok = GetDlgItem(dialog.hwnd(), shell::kOKButton);
    EXPECT_TRUE(Equal(PlaceIn(ok), layout.Rect({3390, 2235, 1125, 345})));
    EXPECT_TRUE(Equal(PlaceIn(GetDlgItem(dialog.hwnd(), shell::kTxtLocation)),
                      layout.Rect({180, 435, 5640, 1230})));
    EXPECT_EQ(FontHeight(ok), -MulDiv(825, dpi, 7200));
  }
}

}  // namespace
