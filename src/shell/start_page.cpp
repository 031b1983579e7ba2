/*
 * Builds and runs the start page window, owned by the main window. Create makes a fixed-frame
 * window, rescales the design to the window's DPI, sizes the window, creates the labels, links and
 * buttons, draws the pictures, then loads the translated texts and centres the window. SetTexts
 * ends in MakeRoom, which moves the paragraphs, the footer controls and the buttons to fit longer
 * texts. MakeRoom stores the extra width, extra height and warning shift in twips, and SizeWindow
 * and Paint read them so the frame and the painted footer and note picture follow the moved
 * controls. DPI and colour changes re-enter through the DisplayFollower methods, and clicks go
 * from OnCommand to the owner, a program start or a web page.
 */
#include "shell/start_page.h"

#include <algorithm>
#include <utility>

#include "platform/win32/process_starter.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/web_page.h"
#include "platform/win32/window_icon.h"
#include "shell/artwork.h"
#include "shell/controls.h"
#include "platform/win32/dpi.h"
#include "shell/focus.h"
#include "shell/main_window.h"  // LinkId
#include "shell/text_room.h"

namespace shell {

namespace {

// A fixed dialog frame with neither close box nor minimise or maximise
// button: the page is left only through its buttons and links.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
// WS_EX_APPWINDOW gives this owned window its own taskbar button, and WS_EX_CONTROLPARENT lets
// dialog navigation reach into it.
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
constexpr int kWindowWidth = 10950;  // outer, twips
// The design's client height in twips, before MakeRoom adds extra_height_; kFooter's top 7440 plus
// its height 660 ends exactly here.
constexpr int kFooterBottom = 8100;  // the client area ends with the footer band

// Two copies of the banner overlap by 135 twips (the first ends at 6000, the second starts at
// 5865), so the band has no gap across the window.
constexpr TwipRect kBanner[] = {{-60, 0, 6060, 975}, {5865, 0, 6060, 975}};
constexpr TwipRect kPicture{615, 1440, 2835, 3750};
constexpr TwipRect kNotePicture{4275, 4590, 240, 240};
// The footer band uses the same overlap trick; Paint lowers both copies by extra_height_ so they
// stay at the grown bottom.
constexpr TwipRect kFooter[] = {{0, 7440, 7125, 660}, {6285, 7440, 7125, 660}};

constexpr FontStyle kArial1125{L"Arial", 1125};
constexpr FontStyle kArialLink{L"Arial", 900, false, true};
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;

// prgLang, in this order; lblLinks(0) and lblLinks(9) keep their captions.
constexpr std::pair<const char*, int> kTexts[] = {
    {"HIVECARE_1", 0},
    {"HIVECARE_2", kStartCancelButton},
    {"HIVECARE_3", kStartOKButton},
    {"HIVECARE_4", kStartLabel4},
    {"HIVECARE_5", kStartLabel3},
    {"HIVECARE_6", kStartLabel2},
    {"HIVECARE_7", kStartLabel1},
    {"HIVECARE_8", kStartLabel6},
};

}  // namespace

// fonts_ and link_art_ can take layout_'s DPI because layout_ is declared before them in the
// class; the window's real DPI is applied later, in Create.
StartPage::StartPage(common::TextSource& texts, platform::MessageBoxes& boxes,
                     std::string program_folder, StartPageOwner& owner)
    : texts_(texts),
      boxes_(boxes),
      program_folder_(std::move(program_folder)),
      owner_(owner),
      fonts_(layout_.dpi()),
      link_art_(layout_.dpi()) {}

StartPage::~StartPage() {
  Destroy();  // the controls go before the fonts they use
}

bool StartPage::Create(HWND main_window) {
  if (!CreateWindowOf(L"TidemarkStart", L"Norvane Hivecare for Vista", kStyle, kExStyle,
                      CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, main_window,
                      nullptr)) {
    return false;
  }
  // Runs before any control exists, so that SizeWindow and CreateControls work at the window's own
  // DPI rather than the default layout's.
  designed_.Rescale(platform::WindowDpi(hwnd()), layout_, fonts_, &link_art_);
  SizeWindow();
  // Order matters: the controls must exist before MakePictures and SetTexts, and SetTexts may
  // resize the window, so centring comes after it.
  CreateControls();
  MakePictures();
  // Form_Load.
  SetTexts();
  CentreOnScreen(hwnd());
  platform::SetWindowIcon(hwnd(), L"AAA", true);
  return true;
}

HWND StartPage::control(int id) const {
  if (id == 0) return hwnd();
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// As wide as designed; as tall as the footer band plus whatever frame and
// caption the system draws, so the buttons on the band stay in view.
void StartPage::SizeWindow() {
  SetWindowSize(hwnd(), DesignedSize(layout_.dpi()));
}

// Builds a Layout for `dpi` instead of using layout_, so the size can be computed for a DPI the
// window is about to move to; the extras are twips, so they scale with it.
SIZE StartPage::DesignedSize(int dpi) const {
  const Layout layout(dpi);
  return FittedSize(hwnd(), layout.Px(kWindowWidth + extra_width_),
                    layout.Px(kFooterBottom + extra_height_), dpi);
}

void StartPage::MakeRoom() {
  const int dpi = layout_.dpi();
  // Puts the controls back as designed at the present DPI before measuring, so each call (after
  // texts, after each DPI change) starts from the design instead of adding to earlier moves.
  designed_.Apply(layout_, fonts_, &link_art_);
  // The paragraphs and links, top to bottom: each starts below the text of
  // the one before it.
  const int gap = layout_.Px(75);
  // Starting at 0 means the first paragraph never moves: its top (1590 twips) is always below the
  // gap.
  int text_bottom = 0;
  int note_shift = 0;
  for (int id : {int{kStartLabel2}, int{kStartLabel3}, int{kStartLabel4}, int{kStartLabel1}, LinkId(9)}) {
    HWND item = control(id);
    RECT place = PlaceOf(item);
    // At 96 DPI the gap is 5 px; if the first paragraph (top 106 px) needs 90 px, text_bottom is
    // 196, and the next paragraph (top 177 px) moves down by 196 + 5 - 177 = 24.
    const int dy = std::max(0, text_bottom + gap - static_cast<int>(place.top));
    // The warning's shift is kept so that Paint moves the small picture beside it by the same
    // amount.
    if (id == kStartLabel4) note_shift = dy;
    const bool label = id == kStartLabel2 || id == kStartLabel3 || id == kStartLabel4;
    // Only the three paragraphs are measured as wrapped text; the links keep the height the link
    // art gave them.
    const int needed = label ? WrappedHeight(item, place.right - place.left, dpi)
                             : place.bottom - place.top;
    if (dy > 0 || needed > place.bottom - place.top) {
      // A moved box keeps its designed bottom unless its text needs more.
      const int height = std::max<int>(needed, place.bottom - place.top - dy);
      place.top += dy;
      SetWindowPos(item, nullptr, place.left, place.top, place.right - place.left, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The next item follows the text, not the box, so a paragraph whose text is shorter than its
    // box leaves no blank room.
    text_bottom = place.top + needed;
  }
  // How far the last link's text, plus the gap, runs into the footer band at 7440 twips.
  const int taller = std::max(0, text_bottom + gap - layout_.Px(kFooter[0].top));
  for (int id : {LinkId(0), int{kStartOKButton}, int{kStartCancelButton}}) MoveDown(control(id), taller, false);
  // "&Next >" and "Exit" keep to the right; the window widens when they
  // would meet the language link.
  const int left = SpreadRowLeftward({{control(kStartOKButton), true}, {control(kStartCancelButton), true}},
                                     layout_.Px(170), dpi);
  // How far the buttons' row must move right to leave 240 twips after the language link's right
  // edge; 0 when they are already clear of it.
  const int wider = std::max(0, static_cast<int>(PlaceOf(control(LinkId(0))).right) + layout_.Px(240) - left);
  for (int id : {kStartOKButton, kStartCancelButton}) {
    const RECT place = PlaceOf(control(id));
    SetWindowPos(control(id), nullptr, place.left + wider, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The pixel amounts go back to twips with 15 more, so that DesignedSize scaling them to pixels
  // again never gives less than was measured.
  const int extra_width = wider > 0 ? layout_.Twips(wider) + 15 : 0;
  const int extra_height = taller > 0 ? layout_.Twips(taller) + 15 : 0;
  note_shift_ = layout_.Twips(note_shift);
  // The window is resized and the pictures remade only when an extra changed; MakePictures
  // rebuilds the background for the new client size.
  if (extra_width != extra_width_ || extra_height != extra_height_) {
    extra_width_ = extra_width;
    extra_height_ = extra_height;
    SizeWindow();
    MakePictures();
  }
  // The footer band's buttons and link follow the grown bottom exactly.
  const int moved = layout_.Px(extra_height_) - taller;
  for (int id : {LinkId(0), int{kStartOKButton}, int{kStartCancelButton}}) MoveDown(control(id), moved, false);
}

HWND StartPage::Add(int id, const wchar_t* window_class, DWORD style, const TwipRect& place,
                    const FontStyle& font, const wchar_t* text) {
  // WS_CLIPSIBLINGS is added to every control, whatever style the caller passes.
  HWND control = controls_[id] = CreateControl(hwnd(), id, window_class, style | WS_CLIPSIBLINGS,
                                               layout_.Rect(place), fonts_.Get(font), text);
  // The welcome is as large as its text; the paragraphs wrap in their boxes.
  designed_.Add(control, place, font, place.width ? Sizing::kDesigned : Sizing::kFitText);
  return control;
}

HWND StartPage::AddLink(int id, int left, int top, const FontStyle& font, const wchar_t* text) {
  // A link is placed by its top-left corner only; its size comes from the link art and its text,
  // which the link art takes as UTF-8.
  HWND link = controls_[id] =
      link_art_.Create(hwnd(), id, layout_.Px(left), layout_.Px(top), fonts_.Get(font));
  designed_.Add(link, {left, top, 0, 0}, font, Sizing::kLink);
  link_art_.SetText(link, platform::WideToUtf8(text));
  return link;
}

void StartPage::CreateControls() {
  Add(kStartLabel6, L"STATIC", kLabel, {615, 375, 0, 0}, kArial1125,
      L"Welcome to Norvane Hivecare for Vista");
  // The map holds pointers to Palette members, not colours, so a later palette change recolours
  // these labels with no update to the map.
  text_colours_[control(kStartLabel6)] = &Palette::banner_text;
  Add(kStartLabel2, L"STATIC", kLabel, {4275, 1590, 5900, 990}, kArial9,
      L"Use this program to fix problems with your Windows Vista by cleaning your Windows "
      L"Registry and removing invalid or dangerous entries and references left by installing or "
      L"uninstalling programs, by Internet activity or by Windows' normal activity.");
  Add(kStartLabel3, L"STATIC", kLabel, {4275, 2655, 5895, 1425}, kArial9,
      L"Your Windows Vista will become faster and more stable when you clean the registry and "
      L"fix its problems.");
  Add(kStartLabel4, L"STATIC", kLabel, {4635, 4575, 5250, 1500}, kArial9,
      L"Remember that handling the registry is a task that could cause problems in your system. "
      L"Norvane Hivecare can undo changes to your registry by creating a Windows Registry "
      L"Backup, therefore we recommend that you create a restoration point before performing "
      L"any cleaning.");
  text_colours_[control(kStartLabel4)] = &Palette::note_text;
  // The backup link is created by the link art, so SetTexts sets its translated text through
  // link_art_ rather than SetText.
  AddLink(kStartLabel1, 4635, 6060, kArialLink, L"Create a Windows Registry Backup");
  AddLink(LinkId(9), 4635, 6675, kLinkFont, L"Click here for more Windows Utilities && Fixes");
  AddLink(LinkId(0), 585, 7680, kLinkFont, L"Change Language");
  Add(kStartOKButton, L"BUTTON", kButton | BS_DEFPUSHBUTTON, {7395, 7650, 1600, 345}, kArial9,
      L"&Next >");
  Add(kStartCancelButton, L"BUTTON", kButton | BS_PUSHBUTTON, {9165, 7635, 1600, 345}, kArial9,
      L"Exit");
}

void StartPage::LayOut(int dpi) {
  designed_.Rescale(dpi, layout_, fonts_, &link_art_);
  MakeRoom();
  // The pictures are remade every time, because their pixel sizes follow the new DPI even when
  // MakeRoom did not resize the window.
  MakePictures();
}

void StartPage::MakePictures() {
  scheme_ = CurrentColourScheme();
  palette_ = PaletteFor(scheme_);
  link_art_.SetScheme(scheme_);
  // The emblem is drawn at half the pixel width of its card.
  picture_ = MakeArrowBullet(layout_.Px(kPicture.width) / 2, EmblemColours(scheme_));
  note_picture_ = MakeArrowBullet(layout_.Px(kNotePicture.width), NoteColours(scheme_));
  // The background is painted from Paint, which reads note_shift_ and extra_height_, so this must
  // run after MakeRoom has set them.
  background_.Make(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
}

void StartPage::Paint(HDC dc, const RECT& client) const {
  const platform::GdiObject<HBRUSH> window(CreateSolidBrush(palette_.window));
  FillRect(dc, &client, window.get());
  for (const TwipRect& copy : kBanner) DrawBanner(dc, layout_.Rect(copy), palette_);
  DrawPictureCard(dc, layout_.Rect(kPicture), picture_.get(), palette_);
  TwipRect note_place = kNotePicture;
  // Lowers the note picture by the warning's shift; at 96 DPI a shift of 24 px is 360 twips.
  note_place.top += note_shift_;
  const RECT note = layout_.Rect(note_place);
  DrawAlphaBitmap(dc, note_picture_.get(), note.left, note.top);
  for (TwipRect copy : kFooter) {
    // For example, an extra height of 315 twips moves the band from 7440 to 7755 twips.
    copy.top += extra_height_;
    DrawFooterBand(dc, layout_.Rect(copy), palette_);
  }
}

// prgLang. A text the library lacks leaves its caption empty.
void StartPage::SetTexts() {
  // The pair with ID 0 sets the window's caption, because control(0) returns the window itself.
  for (const auto& [text_id, id] : kTexts) {
    const std::string text = texts_.GetText(text_id);
    if (id == kStartLabel1) {
      link_art_.SetText(control(id), text);
    } else {
      SetText(control(id), text);
    }
  }
  SizeToText(control(kStartLabel6));
  // The translated texts differ in length from the English ones, so the room is worked out again
  // here.
  MakeRoom();
}

LRESULT StartPage::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  // DPI and colour change messages are handled first, through the DisplayFollower methods.
  if (LRESULT result = 0; HandleDisplayChange(hwnd(), *this, msg, wparam, lparam, result)) {
    return result;
  }
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_CLOSE:
      return 0;  // no close box, and Alt+F4 does not stand in for one
    case DM_GETDEFID:  // Enter presses the focused button, else "&Next >"
      return MAKELRESULT(DefaultButtonFor(hwnd(), kStartOKButton), DC_HASDEFID);
    case WM_ACTIVATE:
      // FocusMemory handles focus on activation, falling back to the Next button.
      if (focus_memory_.OnActivate(hwnd(), wparam, control(kStartOKButton))) return 0;
      break;
    case WM_ERASEBKGND:
      background_.Erase(hwnd(), reinterpret_cast<HDC>(wparam));
      // Returning 1 tells Windows the background has been erased.
      return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      HWND target = reinterpret_cast<HWND>(lparam);
      auto colour = text_colours_.find(target);
      SetTextColor(dc, colour == text_colours_.end() ? palette_.text : palette_.*colour->second);
      SetBkMode(dc, TRANSPARENT);
      // The controls draw transparently on a brush from background_, so the painted page shows
      // behind them.
      return reinterpret_cast<LRESULT>(background_.For(hwnd(), dc, target));
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd(), msg, wparam, lparam);
}

// Whatever the owner does may end this window: nothing follows its calls.
void StartPage::OnCommand(int id, int code) {
  if (code != BN_CLICKED && code != STN_CLICKED) return;  // the same number
  switch (id) {
    case kStartOKButton:
      owner_.StartPageNext();
      break;
    case kStartCancelButton:
      owner_.StartPageExit();
      break;
    case kStartLabel1:
      // Each click starts one more copy; a missing program starts nothing.
      platform::StartProgram(program_folder_ + "\\hivesafe.exe");
      break;
    case LinkId(0):
      owner_.ChangeLanguage();
      break;
    case LinkId(9):
      platform::OpenWebPage(hwnd(), platform::kMakerWebAddress, program_folder_, boxes_, texts_);
      break;
    default:
      break;
  }
}

}  // namespace shell
