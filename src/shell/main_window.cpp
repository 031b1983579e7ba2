#include "shell/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "platform/win32/dpi.h"
#include "platform/win32/process_starter.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/web_page.h"
#include "platform/win32/window_icon.h"
#include "repair/exclude_text_check.h"
#include "repair/preferences.h"
#include "scan/scan_area.h"
#include "shell/controls.h"
#include "shell/exclude_dialog.h"
#include "shell/local_time.h"

namespace shell {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

}  // namespace

MainWindow::MainWindow(platform::Registry& registry, platform::FileSystem& files,
                       common::TextSource& texts, platform::MessageBoxes& boxes,
                       std::string program_folder)
    : registry_(registry),
      boxes_(boxes),
      texts_(texts),
      program_folder_(std::move(program_folder)),
      fonts_(layout_.dpi()),
      link_art_(layout_.dpi()),
      scan_presenter_(*this, texts, kept_, program_folder_),
      engine_(registry, files, settings_, scan_presenter_),
      repairer_(registry, files, texts, problems_, *this, boxes, kept_,
                backup::BackupFolder(program_folder_)),
      exclusions_(files, texts, problems_, *this, boxes, kept_,
                  program_folder_ + "\\Exclude.lst") {}

MainWindow::~MainWindow() {
  Destroy();  // the controls go before the fonts and brushes they use
}

bool MainWindow::Create(const wchar_t* instance_name) {
  // Sized once its status bar is there to measure.
  if (!CreateWindowOf(L"TidemarkMain", L"", kStyle, WS_EX_CONTROLPARENT, CW_USEDEFAULT,
                      CW_USEDEFAULT, 0, 0)) {
    return false;
  }
  designed_.Rescale(platform::WindowDpi(hwnd()), layout_, fonts_, &link_art_);
  UseColours();
  CreateControls();
  CreatePages();
  SizeWindow();
  MakeBackground();
  if (Load(instance_name)) return true;
  Destroy();  // another copy runs: this one ends unseen
  return false;
}

StartPage* MainWindow::start_page() const {
  return start_page_ && start_page_->hwnd() ? start_page_.get() : nullptr;
}

HWND MainWindow::control(int id) const {
  if (id == 0) return hwnd();
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// Form_Load: texts, icon, place, then (unless another copy runs) the
// user's settings and rules, the idle caption of the scan button and the
// start page. The window itself stays invisible until "&Next >".
bool MainWindow::Load(const wchar_t* instance_name) {
  SetTexts();
  platform::SetWindowIcon(hwnd(), L"AAA", true);
  CentreOnScreen(hwnd());
  if (instance_name && !instance_.Claim(instance_name)) {
    another_copy_running_ = true;
    return false;
  }
  SetInitValues();
  SetCaption(kCmdScan, kept_.idle_caption);
  ShowStartPage();
  return true;
}

// The skip-drives box is checked in the window's design: clearing it here
// is a change of the box, stored as "0" as its click stores it (also when
// nothing was stored); a stored "1" writes nothing.
void MainWindow::SetInitValues() {
  settings_ = repair::LoadScanSettings(registry_, texts_);
  FillLocations();
  Button_SetCheck(control(kChkSkipCDLan), settings_.skip_cd_net ? BST_CHECKED : BST_UNCHECKED);
  if (!settings_.skip_cd_net) repair::SaveSkipCdLan(registry_, false);
  exclusions_.LoadExclude();
}

void MainWindow::FillLocations() {
  HWND list = control(kLvLocations);
  filling_ = true;
  ListView_DeleteAllItems(list);
  for (const scan::ScanArea& area : settings_.areas) {
    ListView_SetCheckState(list, AppendRow(list, {area.name, area.description}), area.checked);
  }
  filling_ = false;
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (LRESULT result = 0; HandleDisplayChange(hwnd(), *this, msg, wparam, lparam, result)) {
    return result;
  }
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_NOTIFY:
      OnNotify(*reinterpret_cast<NMHDR*>(lparam));
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case kMsgDrawProblems:
      DrawProblems();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return OnCtlColor(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case DM_GETDEFID:  // Enter presses the focused button, else the scan button
      return MAKELRESULT(DefaultButtonFor(hwnd(), kCmdScan), DC_HASDEFID);
    case WM_ACTIVATE:
      if (focus_memory_.OnActivate(hwnd(), wparam, control(kCmdScan))) return 0;
      break;
    case WM_SETCURSOR:
      if (OnSetCursor()) return TRUE;
      break;
    case WM_ERASEBKGND:
      background_.Erase(hwnd(), reinterpret_cast<HDC>(wparam));
      return 1;
    case WM_DESTROY:
      // A scan running under this close unwinds at its next stop test.
      engine_.RequestStop();
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd(), msg, wparam, lparam);
}

void MainWindow::OnCommand(int id, int code) {
  if (id >= kLinks && id < kLinks + kLinkCount) {
    if (code == STN_CLICKED) OnLinkClicked(id - kLinks);
    return;
  }
  if (code != BN_CLICKED) return;
  if (id >= kCmdExclude0 && id <= kCmdExclude2) {
    if (!repair_running_) exclusions_.OnExcludeButton(id - kCmdExclude0);
    return;
  }
  switch (id) {
    case kCmdScan:
      PressScan();
      break;
    case kCmdRemoveSel:
      RunRepair(false);
      break;
    case kCmdRemoveAll:
      RunRepair(true);
      break;
    case kCmdAddtoExcludeList:
      if (!repair_running_) exclusions_.OnAddToExcludeList();
      break;
    case kChkSkipCDLan:
      settings_.skip_cd_net = Button_GetCheck(control(kChkSkipCDLan)) == BST_CHECKED;
      repair::StoreSkipCdLan(registry_, texts_, boxes_, hwnd(), settings_.skip_cd_net);
      break;
    default:
      break;
  }
}

// A check box ticked or cleared in lvLocations or lvExclude: stored at once.
void MainWindow::OnNotify(NMHDR& header) {
  if (header.idFrom == kLvInvalidLoc) {
    if (header.code == LVN_GETDISPINFOW) GiveProblemText(reinterpret_cast<NMLVDISPINFOW&>(header));
    if (header.code == LVN_COLUMNCLICK) {
      OnColumnClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
    }
    return;
  }
  if (header.code != LVN_ITEMCHANGED || filling_) return;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  const bool check_changed = (change.uChanged & LVIF_STATE) &&
                             ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK);
  if (!check_changed || change.iItem < 0) return;
  const bool checked = ListView_GetCheckState(header.hwndFrom, change.iItem) != 0;
  if (header.idFrom == kLvLocations &&
      change.iItem < static_cast<int>(settings_.areas.size())) {
    settings_.areas[change.iItem].checked = checked;
    repair::StoreScanAreas(registry_, texts_, boxes_, hwnd(), settings_.areas);
  } else if (header.idFrom == kLvExclude &&
             change.iItem < static_cast<int>(settings_.exclusions.size())) {
    settings_.exclusions[change.iItem].enabled = checked;
    exclusions_.OnRuleChecked();
  }
}

// Form_Unload: the area choices are stored once more, then the program ends.
// During a repair the close waits until the repair has ended its current row.
void MainWindow::OnClose() {
  if (repair_running_) {
    close_after_repair_ = true;
    return;
  }
  repair::StoreScanAreas(registry_, texts_, boxes_, hwnd(), settings_.areas);
  DestroyWindow(hwnd());
}

// cmdScan_Click, also run by the scan-now link.
void MainWindow::PressScan() {
  if (repair_running_) return;  // a scan would refill the list being repaired
  pump_.Defer();
  engine_.OnScanPressed();
}

void MainWindow::RunRepair(bool all) {
  if (repair_running_) return;
  // Each control as it was before, to be restored after.
  std::vector<std::pair<HWND, bool>> disabled;
  std::vector<HWND> controls = {control(kCmdScan)};
  for (int index = 0; index < kLinkCount; ++index) controls.push_back(control(LinkId(index)));
  for (HWND control : controls) {
    if (!control) continue;
    disabled.emplace_back(control, IsWindowEnabled(control) != FALSE);
    EnableControl(control, false);
  }
  repair_running_ = true;
  if (all) {
    repairer_.OnRemoveAll();
  } else {
    repairer_.OnRemoveSelected();
  }
  repair_running_ = false;
  for (const auto& [control, enabled] : disabled) EnableControl(control, enabled);
  if (close_after_repair_) {
    close_after_repair_ = false;
    OnClose();
  }
}

// A link is drawn by its owner: it changes its look along with its state.
void MainWindow::EnableControl(HWND control, bool enabled) {
  if (!enabled) focus_keeper_.Leave(control, FocusFallback(control));
  if (IsLink(control)) {
    link_art_.Enable(control, enabled);
  } else {
    EnableWindow(control, enabled);
  }
  if (enabled) focus_keeper_.Return(control);
}

HWND MainWindow::FocusFallback(HWND leaving) const {
  for (HWND candidate : {control(kCmdScan), control(kLvInvalidLoc)}) {
    if (candidate != leaving && IsWindowVisible(candidate) && IsWindowEnabled(candidate)) {
      return candidate;
    }
  }
  return nullptr;
}

// lblLinks_Click.
void MainWindow::OnLinkClicked(int index) {
  if (repair_running_) return;  // disabled while a repair runs
  switch (index) {
    case 0:
      PressScan();
      break;
    case 1:
      ShowPage(kPicTab0, true);
      break;
    case 3:
      ShowPage(kPicTab2, true);
      break;
    case 4:
      exclusions_.OnAddToExcludeList();
      break;
    case 5:
      RunRepair(true);
      break;
    case 6:
      RunRepair(false);
      break;
    case 7:
      ShowPage(kPicTab0, false);
      break;
    case 8:
      ShowPage(kPicTab2, false);
      break;
    case 9:
      platform::OpenWebPage(hwnd(), platform::kMakerWebAddress, program_folder_, boxes_, texts_);
      break;
    case 10:
      ChangeLanguage();
      break;
    default:
      break;
  }
}

// A shown page lies over the count area, the list and both link rows; the
// scan button stays in view but cannot start a scan until the page closes.
// What the page covers is hidden with it, so that neither Tab nor a screen
// reader finds it there; the focus goes into the page and, when the page
// closes, back to where it was (the scan button, if that was in the page).
void MainWindow::ShowPage(int id, bool shown) {
  // Everything a shown page lies over that could take the focus or be read.
  constexpr int kCovered[] = {kLabel3,   kLabel1,   kAnmSearch, kLvInvalidLoc, LinkId(6),
                              LinkId(5), LinkId(4), LinkId(1),  LinkId(3)};
  HWND page = control(id);
  HWND scan = control(kCmdScan);
  if (shown) {
    const RECT place = layout_.Rect({0, 930, 0, 0});
    SetWindowPos(page, HWND_TOP, place.left, place.top, 0, 0, SWP_NOSIZE);
    EnableWindow(page, TRUE);
    ShowWindow(page, SW_SHOW);
    HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
    for (int covered : kCovered) focus_keeper_.Leave(control(covered), first, page);
    focus_keeper_.Leave(scan, first, page);
    for (int covered : kCovered) ShowWindow(control(covered), SW_HIDE);
    EnableWindow(scan, FALSE);
  } else {
    for (int covered : kCovered) ShowWindow(control(covered), SW_SHOW);
    EnableWindow(scan, TRUE);
    for (int covered : kCovered) focus_keeper_.Return(control(covered));
    focus_keeper_.Return(scan);
    if (HasFocusIn(page)) SetFocus(scan);
    ShowWindow(page, SW_HIDE);
  }
}

HBRUSH MainWindow::BackgroundFor(HDC dc, HWND control) const {
  if (auto it = plain_backgrounds_.find(control); it != plain_backgrounds_.end()) {
    return (it->second == Plain::kPanel ? panel_brush_ : window_brush_).get();
  }
  if (GetParent(control) != hwnd()) return window_brush_.get();  // on a page
  return background_.For(hwnd(), dc, control);
}

LRESULT MainWindow::OnCtlColor(HDC dc, HWND control) {
  auto colour = text_colours_.find(control);
  SetTextColor(dc, colour == text_colours_.end() ? palette_.text : palette_.*colour->second);
  SetBkMode(dc, TRANSPARENT);
  return reinterpret_cast<LRESULT>(BackgroundFor(dc, control));
}

bool MainWindow::IsLink(HWND control) const {
  const int id = GetDlgCtrlID(control);
  return id >= kLinks && id < kLinks + kLinkCount && this->control(id) == control;
}

// The wait cursor over the whole window while it is busy; a link wears its
// own hand cursor otherwise.
bool MainWindow::OnSetCursor() {
  if (busy_) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
  }
  return false;
}

// Every control at its designed place and in its font at the new DPI, the
// columns in proportion, then the pictures painted at the new size.
void MainWindow::LayOut(int dpi) {
  const int old_dpi = layout_.dpi();
  designed_.Rescale(dpi, layout_, fonts_, &link_art_);
  for (int list : {kLvInvalidLoc, kLvLocations, kLvExclude}) {
    ScaleColumns(control(list), old_dpi, dpi);
  }
  SizeWindow();
  MakeRoom();
  LookPages();
  MakeBackground();
}

void MainWindow::UseColours() {
  scheme_ = CurrentColourScheme();
  palette_ = PaletteFor(scheme_);
  link_art_.SetScheme(scheme_);
  window_brush_.reset(CreateSolidBrush(palette_.window));
  panel_brush_.reset(CreateSolidBrush(palette_.panel));
}

void MainWindow::Recolour() {
  UseColours();
  LookPages();
  MakeBackground();
}

// scan::ScanView

void MainWindow::SetScanCaptions(const std::string& button, const std::string& link) {
  SetCaption(kCmdScan, button);
  SetCaption(LinkId(0), link);
}

// A scan yields after every value. Its new rows show about once a second,
// when the pump is about to run: counting and drawing are the list's costly
// steps (its texts it asks for only as it draws them). The bar moves at
// nearly every pump of a scan that finds many problems, and each move
// repaints it: twenty a second show the activity as well as a hundred.
void MainWindow::KeepResponsive() {
  if (pump_.Due()) {
    const unsigned long long now = GetTickCount64();
    if (problem_count_stale_ && now - problems_drawn_at_ >= kProblemDrawInterval) {
      ShowProblemCount();
      DrawProblems();
    }
    if (now - progress_drawn_at_ >= kProgressDrawInterval) ShowPendingProgress();
  }
  pump_.PumpWhenDue();
}

bool MainWindow::Scanning() { return !IsWindowEnabled(control(kLvInvalidLoc)); }

void MainWindow::ShowPendingProgress() {
  if (!pending_progress_) return;
  SendMessageW(control(kProgress), PBM_SETPOS, *pending_progress_, 0);
  pending_progress_.reset();
  progress_drawn_at_ = GetTickCount64();
}

void MainWindow::ClearProblems() {
  problems_.Clear();
  ListView_SetItemState(control(kLvInvalidLoc), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ShowProblemCount();
  DrawProblems();
}

void MainWindow::AppendProblem(const scan::ProblemEntry& entry) {
  problems_.Insert(ProblemRowPlace(entry), entry);
  problem_count_stale_ = true;
  // Outside a scan (the list is disabled while one runs) the row counts at
  // once and shows when the window next handles its messages.
  if (IsWindowEnabled(control(kLvInvalidLoc))) {
    ShowProblemCount();
    if (!problems_draw_posted_) problems_draw_posted_ = PostMessageW(hwnd(), kMsgDrawProblems, 0, 0);
  }
}

// The list control redraws and measures itself whenever its count changes
// (~20 ms under Wine): with its drawing off, the count costs next to nothing.
void MainWindow::ShowProblemCount() {
  if (pending_count_label_) {
    SetCaption(kLabel1, *pending_count_label_);
    pending_count_label_.reset();
  }
  HWND list = control(kLvInvalidLoc);
  if (problems_drawing_) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    problems_drawing_ = false;
  }
  ListView_SetItemCountEx(list, problems_.size(),
                          LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  problem_count_stale_ = false;
}

void MainWindow::DrawProblems() {
  problems_draw_posted_ = false;
  if (problems_drawing_) return;
  HWND list = control(kLvInvalidLoc);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  // Rows placed by a sort may have moved the ones in view.
  InvalidateRect(list, nullptr, FALSE);
  problems_drawing_ = true;
  problems_drawn_at_ = GetTickCount64();
}

void MainWindow::GiveProblemText(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || item.iItem >= problems_.size() ||
      item.cchTextMax <= 0) {
    return;
  }
  // The row's text is made as the list asks for it: the model keeps none.
  platform::Utf8ToWide(scan::ProblemCellText(problems_[item.iItem], item.iSubItem, kept_.reason),
                       &problem_text_);
  // The list's buffer, cut to its size (lstrcpyn ends at a NUL inside the text too).
  lstrcpynW(item.pszText, problem_text_.c_str(), item.cchTextMax);
}

void MainWindow::EnableProblemList(bool enabled) {
  if (sort_pending_) SortProblems();
  if (problem_count_stale_ || pending_count_label_) ShowProblemCount();
  ShowPendingProgress();
  DrawProblems();
  EnableControl(control(kLvInvalidLoc), enabled);
}

void MainWindow::SetCountLabel(const std::string& text) {
  // Fitting the label to its text is costly, and a scan counts every row.
  if (Scanning()) {
    pending_count_label_ = text;
    return;
  }
  pending_count_label_.reset();
  SetCaption(kLabel1, text);
}

void MainWindow::SetStatusPanel(int panel, const std::string& text) {
  const std::wstring wide = platform::Utf8ToWide(text);
  SendMessageW(control(kSBarMain), SB_SETTEXTW, panel - 1, reinterpret_cast<LPARAM>(wide.c_str()));
}

void MainWindow::ShowProgress(bool shown) {
  ShowWindow(control(kProgress), shown ? SW_SHOW : SW_HIDE);
}

void MainWindow::SetProgress(int value) {
  pending_progress_ = value;
  if (!Scanning()) ShowPendingProgress();
}

void MainWindow::SetBusyCursor(bool busy) {
  busy_ = busy;
  SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

// A missing or unreadable clip leaves the control empty; the scan goes on.
void MainWindow::PlayClip(const std::string& path) {
  HWND clip = control(kAnmSearch);
  const std::wstring wide = platform::Utf8ToWide(path);
  if (SendMessageW(clip, ACM_OPENW, 0, reinterpret_cast<LPARAM>(wide.c_str()))) {
    SendMessageW(clip, ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF));
  }
}

void MainWindow::StopClip() {
  HWND clip = control(kAnmSearch);
  SendMessageW(clip, ACM_STOP, 0, 0);
  SendMessageW(clip, ACM_OPENW, 0, 0);
  InvalidateRect(clip, nullptr, TRUE);  // a closed clip leaves its last frame behind
}

void MainWindow::EnableLink(int index, bool enabled) {
  if (HWND link = control(LinkId(index))) EnableControl(link, enabled);
}

// Closed during a scan, the program is ending: the unwinding scan has
// nothing left to tell anyone.
int MainWindow::ShowMessage(const std::string& text, const std::string& title, unsigned style) {
  if (!hwnd()) return platform::kIdOk;
  // The window behind the message shows what the scan has come to.
  if (problem_count_stale_ || pending_count_label_) {
    ShowProblemCount();
    DrawProblems();
  }
  ShowPendingProgress();
  return boxes_.Show(hwnd(), text, title, style);
}

// repair::RepairWindow

std::vector<int> MainWindow::SelectedProblemRows() {
  HWND list = control(kLvInvalidLoc);
  std::vector<int> rows;
  // Each answer must lie past the last: the walk ends whatever the control says.
  const int count = ListView_GetItemCount(list);
  for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
       row >= 0 && row < count && (rows.empty() || row > rows.back());
       row = ListView_GetNextItem(list, row, LVNI_SELECTED)) {
    rows.push_back(row);
  }
  return rows;
}

void MainWindow::SelectProblemRows(const std::vector<int>& positions, int focused) {
  HWND list = control(kLvInvalidLoc);
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  for (int row : positions) ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
  if (focused >= 0) ListView_SetItemState(list, focused, LVIS_FOCUSED, LVIS_FOCUSED);
}

void MainWindow::RemoveProblemRows(const std::vector<int>& positions) {
  if (positions.empty()) return;
  HWND list = control(kLvInvalidLoc);
  const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
  const std::vector<int> before = SelectedProblemRows();
  // Where each row that stays goes; -1 for the rows that leave.
  const std::vector<int> moved = problems_.Remove(positions);
  std::vector<int> selected;
  for (int row : before) {
    if (row < static_cast<int>(moved.size()) && moved[row] >= 0) selected.push_back(moved[row]);
  }
  ShowProblemCount();
  DrawProblems();
  const bool focus_stays = focused >= 0 && focused < static_cast<int>(moved.size()) &&
                           moved[focused] >= 0;
  SelectProblemRows(selected, focus_stays ? moved[focused] : -1);
}

std::optional<int> MainWindow::SelectedProblemRow() {
  HWND list = control(kLvInvalidLoc);
  int row = ListView_GetNextItem(list, -1, LVNI_SELECTED | LVNI_FOCUSED);
  if (row < 0) row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
  return row < 0 ? std::nullopt : std::optional<int>(row);
}

void MainWindow::ShowExcludeRules() {
  HWND list = control(kLvExclude);
  filling_ = true;
  ListView_DeleteAllItems(list);
  for (const scan::ExcludeRule& rule : settings_.exclusions) {
    ListView_SetCheckState(list, AppendRow(list, {rule.text, rule.must_begin_column}), rule.enabled);
  }
  filling_ = false;
}

std::optional<int> MainWindow::SelectedExcludeRule() {
  const int row = ListView_GetNextItem(control(kLvExclude), -1, LVNI_SELECTED);
  return row < 0 ? std::nullopt : std::optional<int>(row);
}

void MainWindow::ScrollExcludeRuleIntoView(int index) {
  ListView_EnsureVisible(control(kLvExclude), index, FALSE);
}

// A new dialog each time; its Choice is read before it goes.
repair::ExcludeDialogResult MainWindow::ShowExcludeDialog(
    const repair::ExcludeDialogResult& initial) {
  ExcludeDialog dialog(texts_, boxes_);
  if (!dialog.Create(hwnd())) return {};
  dialog.Fill(initial);
  dialog.ShowModal();
  return {repair::ChoiceConfirms(texts_, dialog.Choice()), dialog.Location(), dialog.MustBegin()};
}

void MainWindow::HideMainWindow() { ShowWindow(hwnd(), SW_HIDE); }

backup::Moment MainWindow::Now() { return LocalNow(); }

// Shown by the load step and again after "Repair all", loaded anew each time.
void MainWindow::ShowStartPage() {
  start_page_ = std::make_unique<StartPage>(texts_, boxes_, program_folder_,
                                            static_cast<StartPageOwner&>(*this));
  if (start_page_->Create(hwnd())) ShowWindow(start_page_->hwnd(), SW_SHOW);
}

// "&Next >": this window comes back as it was; the start page goes. Its
// object stays until the next showing, as its handler is still running.
void MainWindow::StartPageNext() {
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
  if (start_page_ && start_page_->hwnd()) DestroyWindow(start_page_->hwnd());
}

// "Exit" ends the program at once: the close step (storing the areas) is
// skipped, and the start page, which this window owns, goes with it.
void MainWindow::StartPageExit() { DestroyWindow(hwnd()); }

// Both "Change Language" links. The language changer restarts tidemark in
// the new language, so this copy ends; when it cannot start, nothing changes.
void MainWindow::ChangeLanguage() {
  if (platform::StartProgram(program_folder_ + "\\language.exe")) DestroyWindow(hwnd());
}

}  // namespace shell
