#include "bench/window_run.h"

#include <commctrl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/registry_settings.h"
#include "common/strings.h"
#include "platform/win32/program_folder.h"
#include "repair/repair.h"
#include "platform/win32/text_convert.h"
#include "platform/message_boxes.h"
#include "shell/controls.h"
#include "shell/start_page.h"

namespace bench {

namespace {

// The window's settings key and the folder a first start makes for it.
constexpr wchar_t kSettingsMadeBelow[] = L"Software\\Brightwell";

std::wstring BackupFolder() { return platform::Utf8ToWide(platform::ProgramFolder()) + L"\\Backups"; }

// The undo files of repairs in the backup folder.
std::vector<std::wstring> UndoFiles() {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((BackupFolder() + L"\\Repair undo *.reg").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.emplace_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Handles what is queued for this thread's windows.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;  // the window's end; nothing runs a loop here
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Posts a close to `window` when `limit` passes before the guard goes.
class LimitGuard {
 public:
  LimitGuard(HWND window, std::chrono::seconds limit)
      : thread_([this, window, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (done_condition_.wait_for(lock, limit, [this] { return done_; })) return;
          fired_ = true;
          PostMessageW(window, WM_CLOSE, 0, 0);
        }) {}
  ~LimitGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_condition_.notify_one();
    thread_.join();
  }
  // True once the close was posted; read it after the step.
  bool fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_condition_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;  // last: it starts once the rest is there
};

}  // namespace

int AnsweringBoxes::Show(void*, const std::string& text, const std::string&, unsigned style) {
  shown.push_back({text, Clock::now()});
  return (style & 0xF) == platform::kMbYesNo ? platform::kIdYes : platform::kIdOk;
}

WindowRun::WindowRun(platform::FileSystem& files, std::chrono::seconds limit) : limit_(limit) {
  shell::RegisterControlClasses();
  settings_.emplace(HKEY_CURRENT_USER, platform::Utf8ToWide(common::kSettingsKey),
                    kSettingsMadeBelow);
  exclude_file_.emplace(platform::Utf8ToWide(platform::ProgramFolder()) + L"\\Exclude.lst");
  window_ = std::make_unique<shell::MainWindow>(registry_, files, texts_, boxes_,
                                                platform::ProgramFolder());
  if (!window_->Create()) {
    window_.reset();
    return;
  }
  if (shell::StartPage* start = window_->start_page()) {
    SendMessageW(start->control(shell::kStartOKButton), BM_CLICK, 0, 0);
  }
  ShowWindow(window_->hwnd(), SW_SHOWNOACTIVATE);
  // The user's choice of areas, through the list's check boxes.
  const std::vector<scan::ScanArea> areas = window_->ScanAreas();
  for (std::size_t i = 0; i < areas.size(); ++i) {
    ListView_SetCheckState(control(shell::kLvLocations), static_cast<int>(i),
                           areas[i].code == "HKCU");
  }
  Pump();
}

WindowRun::~WindowRun() {
  window_.reset();
  Pump();
  exclude_file_.reset();
  settings_.reset();
}

bool WindowRun::open() const { return window_ && window_->hwnd() && !stopped_; }

StepTime WindowRun::Timed(const std::string& done_text, const std::function<void()>& step) {
  if (!open()) return {};
  const std::size_t boxes_before = boxes_.shown.size();
  bool fired = false;
  const Clock::time_point start = Clock::now();
  {
    LimitGuard guard(window_->hwnd(), limit_);
    step();
    fired = guard.fired();
  }
  Clock::time_point end = Clock::now();
  for (std::size_t i = boxes_before; !done_text.empty() && i < boxes_.shown.size(); ++i) {
    if (boxes_.shown[i].text.starts_with(done_text)) {
      end = boxes_.shown[i].at;
      break;
    }
  }
  if (fired) {
    Pump();  // a close that came after the step's last yield
    stopped_ = true;
  }
  return {std::chrono::duration<double>(end - start).count(), !fired};
}

bool WindowRun::ShowMainPage() {
  if (!open()) return false;
  if (shell::StartPage* start = window_->start_page(); start && start->hwnd()) {
    SendMessageW(start->control(shell::kStartOKButton), BM_CLICK, 0, 0);
    Pump();
  }
  return IsWindowVisible(window_->hwnd()) != FALSE;
}

StepTime WindowRun::Scan() {
  return Timed(texts_.GetText("HIVECARE_REGCLEANER_STRING_91"),
               [this] { SendMessageW(control(shell::kCmdScan), BM_CLICK, 0, 0); });
}

// A click on a column header, as the mouse gives it.
StepTime WindowRun::SortBy(int column) {
  return Timed("", [this, column] {
    HWND header = ListView_GetHeader(control(shell::kLvInvalidLoc));
    RECT r{};
    if (!Header_GetItemRect(header, column, &r)) return;
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
  });
}

StepTime WindowRun::RepairAll() {
  const bool had_folder = GetFileAttributesW(BackupFolder().c_str()) != INVALID_FILE_ATTRIBUTES;
  const std::vector<std::wstring> before = UndoFiles();
  // Until the message after the repair (it goes on to name the undo file):
  // what follows it, going back to the start page, is no part of the repair.
  const std::string done =
      repair::RepairDoneText(texts_.GetText("HIVECARE_REGCLEANER_STRING_81"), "");
  const StepTime time =
      Timed(done, [this] { SendMessageW(control(shell::kCmdRemoveAll), BM_CLICK, 0, 0); });
  for (const std::wstring& name : UndoFiles()) {
    if (std::find(before.begin(), before.end(), name) == before.end()) {
      DeleteFileW((BackupFolder() + L"\\" + name).c_str());
    }
  }
  if (!had_folder) RemoveDirectoryW(BackupFolder().c_str());
  return time;
}

int WindowRun::RowCount() const {
  return window_ && window_->hwnd() ? ListView_GetItemCount(control(shell::kLvInvalidLoc)) : 0;
}

bool WindowRun::RowsAllBelow(const std::string& prefix) const {
  if (!window_ || !window_->hwnd()) return false;
  const std::string upper = common::UpperAscii(prefix);
  HWND list = control(shell::kLvInvalidLoc);
  for (int row = 0; row < RowCount(); ++row) {
    if (!common::UpperAscii(shell::ItemText(list, row, 0)).starts_with(upper)) return false;
  }
  return true;
}

}  // namespace bench
