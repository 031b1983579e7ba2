#include "shell/exclude_dialog.h"

#include <commctrl.h>
#include <windowsx.h>

#include "platform/win32/dpi.h"
#include "platform/win32/window_icon.h"
#include "repair/exclude_text_check.h"
#include "platform/message_boxes.h"
#include "shell/controls.h"
#include "shell/focus.h"
#include "shell/message_pump.h"
#include "shell/text_room.h"

namespace shell {

namespace {

// A fixed dialog frame with a close box only, kept out of the task bar by
// its owner.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

constexpr FontStyle kTahoma825{L"Tahoma", 825};

// The design in twips, within the client area.
constexpr int kClientWidth = 6000;
constexpr int kClientHeight = 2760;
constexpr TwipRect kLabel1Place{180, 165, 5640, 210};
constexpr TwipRect kLocationPlace{180, 435, 5640, 1230};
constexpr TwipRect kMustBeginPlace{180, 1785, 5640, 255};
constexpr TwipRect kOkPlace{3390, 2235, 1125, 345};
constexpr TwipRect kCancelPlace{4695, 2235, 1125, 345};

// No ES_WANTRETURN: Enter in the text box presses the default button.
constexpr DWORD kEditStyle = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                             ES_AUTOVSCROLL | ES_AUTOHSCROLL;

// prgLang of the dialog, in this order.
constexpr std::pair<const char*, int> kTexts[] = {
    {"HIVECARE_EXCLUDE_1", 0},
    {"HIVECARE_EXCLUDE_2", kChkMustBegin},
    {"HIVECARE_EXCLUDE_3", kCancelButton},
    {"HIVECARE_EXCLUDE_4", kOKButton},
    {"HIVECARE_EXCLUDE_5", kExcludeLabel1},
};

constexpr char kCancelled[] = "HIVECARE_EXCLUDE_STRING_3";
constexpr char kAccepted[] = "HIVECARE_EXCLUDE_STRING_6";

}  // namespace

ExcludeDialog::ExcludeDialog(common::TextSource& texts, platform::MessageBoxes& boxes)
    : texts_(texts), boxes_(boxes), fonts_(layout_.dpi()) {}

ExcludeDialog::~ExcludeDialog() { Destroy(); }  // before the fonts its controls use

// Sized once it exists, at the DPI of the monitor it is on.
bool ExcludeDialog::Create(HWND owner) {
  if (!CreateWindowOf(kExcludeDialogClass, L"", kStyle, kExStyle, 0, 0, 0, 0, owner,
                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1))) {
    return false;
  }
  designed_.Rescale(platform::WindowDpi(hwnd()), layout_, fonts_, nullptr);
  SetWindowSize(hwnd(), DesignedSize(layout_.dpi()));
  CreateControls();
  SetTexts();
  platform::SetWindowIcon(hwnd(), L"AAA", true);
  CentreOnScreen(hwnd());
  choice_ = texts_.GetText(kCancelled);  // whatever the caller set before
  return true;
}

void ExcludeDialog::CreateControls() {
  struct Design {
    int id;
    const wchar_t* window_class;
    DWORD style;
    TwipRect place;
    DWORD ex_style;
  };
  const Design controls[] = {
      {kExcludeLabel1, L"STATIC", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kLabel1Place, 0},
      {kTxtLocation, L"EDIT", kEditStyle, kLocationPlace, WS_EX_CLIENTEDGE},
      {kChkMustBegin, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, kMustBeginPlace, 0},
      {kOKButton, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kOkPlace, 0},
      {kCancelButton, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kCancelPlace, 0},
  };
  for (const Design& c : controls) {
    designed_.Add(CreateControl(hwnd(), c.id, c.window_class, c.style, layout_.Rect(c.place),
                                fonts_.Get(kTahoma825), L"", c.ex_style),
                  c.place, kTahoma825);
  }
}

SIZE ExcludeDialog::DesignedSize(int dpi) const {
  const Layout layout(dpi);
  return platform::OuterSize(layout.Px(kClientWidth), layout.Px(kClientHeight + extra_height_),
                             kStyle, kExStyle, dpi);
}

void ExcludeDialog::LayOut(int dpi) {
  designed_.Rescale(dpi, layout_, fonts_, nullptr);
  MakeRoom();
}

// A long label wraps over the text box's top; a long option wraps, and the
// buttons move down with the dialog's bottom; OK and Cancel grow leftward.
void ExcludeDialog::MakeRoom() {
  const int dpi = layout_.dpi();
  designed_.Apply(layout_, fonts_, nullptr);
  MoveDown(item(kTxtLocation), FitLabelHeight(item(kExcludeLabel1), dpi), true);
  const int taller = FitCheckBox(item(kChkMustBegin), layout_.Px(kClientWidth - 180), dpi);
  for (int id : {kOKButton, kCancelButton}) MoveDown(item(id), taller, false);
  SpreadRowLeftward({{item(kOKButton), true}, {item(kCancelButton), true}}, layout_.Px(165), dpi);
  const int extra = taller > 0 ? layout_.Twips(taller) + 15 : 0;
  if (extra != extra_height_) {
    extra_height_ = extra;
    SetWindowSize(hwnd(), DesignedSize(dpi));
  }
}

void ExcludeDialog::SetTexts() {
  for (const auto& [text_id, id] : kTexts) {
    SetText(id == 0 ? hwnd() : GetDlgItem(hwnd(), id), texts_.GetText(text_id));
  }
  MakeRoom();
}

void ExcludeDialog::Fill(const repair::ExcludeDialogResult& initial) {
  SetText(GetDlgItem(hwnd(), kTxtLocation), initial.text);
  Button_SetCheck(GetDlgItem(hwnd(), kChkMustBegin),
                  initial.must_begin ? BST_CHECKED : BST_UNCHECKED);
}

std::string ExcludeDialog::Location() const {
  return hwnd() ? GetText(GetDlgItem(hwnd(), kTxtLocation)) : std::string();
}

bool ExcludeDialog::MustBegin() const {
  return hwnd() && Button_GetCheck(GetDlgItem(hwnd(), kChkMustBegin)) == BST_CHECKED;
}

// The owner stays disabled while the dialog is up; a WM_QUIT ends the loop
// and is left for the program's own loop. The dialog hides only after its
// owner is enabled again: hidden first, it would leave the activation to
// some other program's window, the disabled owner being no candidate.
void ExcludeDialog::ShowModal() {
  HWND owner = GetWindow(hwnd(), GW_OWNER);
  const bool owner_was_enabled = owner && IsWindowEnabled(owner);
  if (owner) EnableWindow(owner, FALSE);
  shown_ = true;
  ShowWindow(hwnd(), SW_SHOW);
  SetFocus(GetDlgItem(hwnd(), kTxtLocation));
  MSG msg{};
  while (shown_ && hwnd()) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    RouteMessage(msg);
  }
  if (owner_was_enabled) EnableWindow(owner, TRUE);
  if (hwnd()) ShowWindow(hwnd(), SW_HIDE);
}

void ExcludeDialog::OnOk() {
  HWND location = GetDlgItem(hwnd(), kTxtLocation);
  const repair::ExcludeTextProblem problem = repair::CheckExcludeText(GetText(location));
  if (problem != repair::ExcludeTextProblem::kNone) {
    boxes_.Show(hwnd(), texts_.GetText(repair::ExcludeTextMessageId(problem)),
                texts_.GetText("HIVECARE_EXCLUDE_STRING_5"),
                platform::kMbOk | platform::kMbIconInformation);
    SetFocus(location);
    return;
  }
  Close(kAccepted);
}

// Ends the modal loop, which hides the dialog; not destroyed: the caller
// still reads the text and the option.
void ExcludeDialog::Close(const char* choice_id) {
  choice_ = texts_.GetText(choice_id);
  shown_ = false;
}

LRESULT ExcludeDialog::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (LRESULT result = 0; HandleDisplayChange(hwnd(), *this, msg, wparam, lparam, result)) {
    return result;
  }
  switch (msg) {
    case DM_GETDEFID:  // Enter presses the focused button, else OK
      return MAKELRESULT(DefaultButtonFor(hwnd(), kOKButton), DC_HASDEFID);
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED || lparam == 0) {
        if (LOWORD(wparam) == kOKButton) OnOk();
        if (LOWORD(wparam) == kCancelButton) Close(kCancelled);
      }
      return 0;
    case WM_CLOSE:
      Close(kCancelled);
      return 0;
    case WM_NEXTDLGCTL:
      // The multi-line text box asks for this on Tab and Enter, as a
      // dialog's control does; a plain window would ignore it.
      MoveDialogFocus(hwnd(), wparam, lparam);
      return 0;
    default:
      return DefWindowProcW(hwnd(), msg, wparam, lparam);
  }
}

}  // namespace shell
