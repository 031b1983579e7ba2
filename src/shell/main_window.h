// tidemark's main window (frmRegCleaner): the problem list a scan fills,
// the scan button, the count line, the links and the two pages laid over
// the list. It is the view of the scan, the repair and the exclusion list,
// and holds the problem list (scan::ProblemList) they share. The scan
// engine tells a presenter (scan::ScanPresenter) what happens, which draws
// it through scan::ScanView; the repair and the exclusion editor reach the
// controls through repair::RepairWindow and repair::ExclusionWindow. Each
// runs inside the click handler that starts it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/text_source.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/registry.h"
#include "repair/exclusion_list.h"
#include "repair/exclusion_window.h"
#include "repair/repair.h"
#include "repair/repair_window.h"
#include "scan/kept_texts.h"
#include "scan/problem_list.h"
#include "scan/scan_engine.h"
#include "scan/scan_presenter.h"
#include "scan/scan_view.h"
#include "platform/win32/single_instance.h"
#include "shell/background.h"
#include "shell/base_window.h"
#include "shell/colour_scheme.h"
#include "shell/designed_controls.h"
#include "shell/display_changes.h"
#include "shell/focus.h"
#include "shell/fonts.h"
#include "shell/layout.h"
#include "shell/link_label.h"
#include "shell/message_pump.h"
#include "shell/page.h"
#include "shell/start_page.h"

namespace shell {

// Control IDs. The link array lblLinks(i) has the IDs kLinks + i.
enum ControlId : int {
  kLabel7 = 100,
  kLabel3,
  kLabel1,
  kAnmSearch,
  kLvInvalidLoc,
  kCmdScan,
  kSBarMain,
  kProgress,
  kCmdRemoveSel,
  kCmdRemoveAll,
  kCmdAddtoExcludeList,
  kPicTab0,
  kPicTab2,
  kLabel4,
  kLvLocations,
  kChkSkipCDLan,
  kLabel5,
  kLvExclude,
  kCmdExclude0,
  kCmdExclude1,
  kCmdExclude2,
  kLinks = 200,
};
inline constexpr int kLinkCount = 11;  // lblLinks(0) .. lblLinks(10); 2 is not used
constexpr int LinkId(int index) { return kLinks + index; }

struct PageDesign;

class MainWindow : public BaseWindow<MainWindow>,
                   public scan::ScanView,
                   public repair::RepairWindow,
                   public repair::ExclusionWindow,
                   private StartPageOwner,
                   private DisplayFollower {
 public:
  // `program_folder`: where the program and its clip are, no trailing "\".
  MainWindow(platform::Registry& registry, platform::FileSystem& files,
             common::TextSource& texts, platform::MessageBoxes& boxes,
             std::string program_folder);
  ~MainWindow() override;

  // Creates the window, invisible, and runs its load step: texts, icon,
  // centred on the screen, the single-instance test, the settings and the
  // exclusion rules, then the start page. False when it cannot be created
  // or when another copy runs (another_copy_running() tells which).
  // `instance_name`: the session-wide name a running copy holds (e.g.
  // L"Local\\HivecareTidemark"); null for no test.
  bool Create(const wchar_t* instance_name = nullptr);
  bool another_copy_running() const { return another_copy_running_; }
  // An elevated program keeps the undo files and Exclude.lst it writes to
  // the administrators through `access`.
  void GiveFilesToAdministrators(platform::FileAccess* access) {
    repairer_.GiveFilesToAdministrators(access);
    exclusions_.GiveFilesToAdministrators(access);
  }
  // The start page while it is open, else null.
  StartPage* start_page() const;
  // A control by its ID (null for an unknown one); the window for 0.
  HWND control(int id) const;
  // The rows lvInvalidLoc shows, in its order.
  const scan::ProblemList& problems() const { return problems_; }

  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);

  // Draws the scan button's and the scan-now link's captions, and the busy
  // signs, as a scan in `state` shows them.
  void ShowScanState(scan::ScanState state) { scan_presenter_.StateChanged(state); }

  // scan::ScanView (KeepResponsive and SetCountLabel serve
  // repair::RepairWindow too)
  void SetScanCaptions(const std::string& button, const std::string& link) override;
  void KeepResponsive() override;
  void ClearProblems() override;
  void AppendProblem(const scan::ProblemEntry& entry) override;
  void EnableProblemList(bool enabled) override;
  void SetCountLabel(const std::string& text) override;
  void SetStatusPanel(int panel, const std::string& text) override;
  void ShowProgress(bool shown) override;
  void SetProgress(int value) override;
  void SetBusyCursor(bool busy) override;
  void PlayClip(const std::string& path) override;
  void StopClip() override;
  void EnableLink(int index, bool enabled) override;
  int ShowMessage(const std::string& text, const std::string& title, unsigned style) override;

  // The scan settings as the controls show them (chkSkipCDLan, lvLocations
  // and lvExclude, in list order): kept as each control changes.
  const scan::ScanSettings& settings() const { return settings_; }
  bool SkipCdLan() const { return settings_.skip_cd_net; }
  const std::vector<scan::ScanArea>& ScanAreas() const { return settings_.areas; }
  const std::vector<scan::ExcludeRule>& ExcludeRules() const { return settings_.exclusions; }

  // repair::RepairWindow and repair::ExclusionWindow (the problem rows,
  // the pump and the message owner serve both)
  std::vector<int> SelectedProblemRows() override;
  void RemoveProblemRows(const std::vector<int>& positions) override;
  std::optional<int> SelectedProblemRow() override;
  void PumpMessages() override { KeepResponsive(); }
  void* MessageOwner() override { return hwnd(); }
  backup::Moment Now() override;
  bool RepairStopped() override { return close_after_repair_; }
  void HideMainWindow() override;
  void ShowStartPage() override;
  std::vector<scan::ExcludeRule>& ExcludeRulesModel() override { return settings_.exclusions; }
  void ShowExcludeRules() override;
  std::optional<int> SelectedExcludeRule() override;
  void ScrollExcludeRuleIntoView(int index) override;
  repair::ExcludeDialogResult ShowExcludeDialog(
      const repair::ExcludeDialogResult& initial) override;

 private:
  // main_window_layout.cpp: the design, control by control.
  void SizeWindow();
  void CreateControls();
  void CreatePages();
  HWND AddPage(Page& page, const PageDesign& design);
  // The pages' pictures at the window's DPI, in its colours.
  void LookPages();
  // From the design, the room the texts now set need (text_room.h): the
  // window grows wider only when a row of controls needs it.
  void MakeRoom();
  void PaintBackground(HDC dc, const RECT& client) const;
  // main_window_texts.cpp: prgLang2.
  void SetTexts();
  void SetCaption(int id, const std::string& text);

  bool Load(const wchar_t* instance_name);
  // StartPageOwner
  void StartPageNext() override;
  void StartPageExit() override;
  void ChangeLanguage() override;
  void SetInitValues();
  void FillLocations();
  HWND Add(int id, const wchar_t* window_class, DWORD style, const TwipRect& place,
           const FontStyle& font, const wchar_t* text = L"", HWND parent = nullptr,
           DWORD ex_style = 0, Sizing sizing = Sizing::kDesigned);
  HWND AddLink(int index, int left, int top, bool bold, const wchar_t* text,
               HWND parent = nullptr);
  void MakeBackground();
  // The colour scheme now, and the brushes made from it.
  void UseColours();
  // DisplayFollower
  int Dpi() const override { return layout_.dpi(); }
  SIZE DesignedSize(int dpi) const override;
  void LayOut(int dpi) override;
  const ColourScheme& Scheme() const override { return scheme_; }
  void Recolour() override;

  void OnCommand(int id, int code);
  void OnNotify(NMHDR& header);
  // lvInvalidLoc shows the model: its row count follows problems_ (at the
  // window's yields during a scan, at once otherwise) and its texts are
  // asked for row by row (LVN_GETDISPINFO).
  void ShowProblemCount();
  // True while a scan runs (the problem list is disabled then).
  bool Scanning();
  void ShowPendingProgress();
  // Lets the list draw itself again (its drawing is off while rows come in).
  void DrawProblems();
  void GiveProblemText(NMLVDISPINFOW& info);
  // Selects the rows at `positions` and focuses `focused` (-1: none).
  void SelectProblemRows(const std::vector<int>& positions, int focused);
  // main_window_sorting.cpp: lvInvalidLoc_ColumnClick, and where a new
  // problem row goes while the list is sorted.
  void OnColumnClick(int column);
  void SortProblems();
  int ProblemRowPlace(const scan::ProblemEntry& entry);
  void OnClose();
  void PressScan();
  // Runs "Repair all" (`all`) or "Repair selected" with the scan button and
  // the links disabled; then closes the window when that was asked meanwhile.
  void RunRepair(bool all);
  // Enables or disables a control; the focus leaves a control as it is
  // disabled (FocusFallback) and comes back when it is enabled again.
  void EnableControl(HWND control, bool enabled);
  // Where the focus goes from `leaving`: the scan button, else the list.
  HWND FocusFallback(HWND leaving) const;
  void OnLinkClicked(int index);
  void ShowPage(int id, bool shown);
  LRESULT OnCtlColor(HDC dc, HWND control);
  bool OnSetCursor();
  HBRUSH BackgroundFor(HDC dc, HWND control) const;
  bool IsLink(HWND control) const;

  platform::Registry& registry_;
  platform::MessageBoxes& boxes_;
  common::TextSource& texts_;
  std::string program_folder_;
  Layout layout_;
  Fonts fonts_;
  LinkArt link_art_;
  MessagePump pump_;
  int extra_width_ = 0;  // twips the texts need beyond the designed width

  std::map<int, HWND> controls_;
  DesignedControls designed_;
  // Labels in a colour of their own; the others are in the palette's text.
  std::map<HWND, COLORREF Palette::*> text_colours_;
  // Controls that sit on one colour, not on the window's picture.
  enum class Plain { kWindow, kPanel };
  std::map<HWND, Plain> plain_backgrounds_;
  Page pages_[2];
  Background background_;
  ColourScheme scheme_;
  Palette palette_ = PaletteFor(scheme_);
  platform::GdiObject<HBRUSH> window_brush_;
  platform::GdiObject<HBRUSH> panel_brush_;

  // How each column of lvInvalidLoc was last sorted: "", "A" or "D".
  static constexpr int kProblemColumns = scan::kProblemColumnCount;
  std::string sort_tags_[kProblemColumns];
  int sort_column_ = -1;  // none until the first header click
  // The problem list's model, in the order the list shows it.
  scan::ProblemList problems_;
  bool problem_count_stale_ = false;  // rows appended since the list last counted
  bool sort_pending_ = false;         // rows a running scan appended await the sort
  bool problems_drawing_ = true;      // the list's drawing is on
  bool problems_draw_posted_ = false;
  unsigned long long problems_drawn_at_ = 0;  // GetTickCount64 of the last DrawProblems
  static constexpr unsigned long long kProblemDrawInterval = 1000;  // ms, during a scan
  static constexpr UINT kMsgDrawProblems = WM_APP + 1;
  std::wstring problem_text_;         // the text last handed to the list
  // A scan sets the count label and the progress bar at every row; they
  // show with the rows (the label) and at a pump (the bar, at most every
  // kProgressDrawInterval: each position repaints it).
  std::optional<std::string> pending_count_label_;
  std::optional<int> pending_progress_;
  unsigned long long progress_drawn_at_ = 0;  // GetTickCount64 of the last position shown
  static constexpr unsigned long long kProgressDrawInterval = 50;  // ms, during a scan
  // Loaded once at start; the engine reads it.
  scan::ScanSettings settings_;
  bool busy_ = false;
  // A repair runs in a click handler and yields after every row: meanwhile
  // the scan button and the links are disabled, and a close waits for it.
  bool repair_running_ = false;
  bool close_after_repair_ = false;
  // Set while the window itself fills a list with check boxes: the list
  // reports those checks as changes, but they are no choice of the user.
  bool filling_ = false;

  platform::SingleInstance instance_;
  bool another_copy_running_ = false;
  // Made anew each time it is shown; its window goes with "&Next >", the
  // object at the next showing or with the main window.
  std::unique_ptr<StartPage> start_page_;
  FocusKeeper focus_keeper_;
  FocusMemory focus_memory_;

  scan::KeptTexts kept_;
  scan::ScanPresenter scan_presenter_;
  scan::ScanEngine engine_;
  repair::Repairer repairer_;
  repair::ExclusionEditor exclusions_;
};

}  // namespace shell
