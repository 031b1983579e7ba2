// tidemark's real main window over the real registry, the given file
// system and the language library, driven as a user drives it: the real
// buttons and header clicks, its message boxes answered at once (Yes to a
// question). Each step is timed and limited: a step still running at the
// limit closes the window, which ends a scan or a repair at its next yield,
// and no later step runs.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/win32/phrasebook_texts.h"
#include "platform/win32/win32_registry.h"
#include "shell/main_window.h"
#include "tests/win32/saved_state.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Answers every box at once and keeps what it was shown, and when.
class AnsweringBoxes : public platform::MessageBoxes {
 public:
  struct Shown {
    std::string text;
    Clock::time_point at;
  };
  int Show(void* owner, const std::string& text, const std::string& title,
           unsigned style) override;
  std::vector<Shown> shown;
};

struct StepTime {
  double seconds = 0;
  bool finished = false;  // false: stopped at the limit, or the window was gone
};

class WindowRun {
 public:
  // Creates the window past its start page, shown, with only the area
  // "HKCU" checked. Its settings and exclusion file are put aside and come
  // back afterwards. `limit`: the longest a step may run.
  WindowRun(platform::FileSystem& files, std::chrono::seconds limit);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // False when the window could not be made, or was closed at a limit.
  bool open() const;
  // Goes on from the start page that "Repair all" leaves, as "&Next >"
  // does; true when the main window shows.
  bool ShowMainPage();
  // Clicks the scan button; the time until the completion message.
  StepTime Scan();
  // Clicks the header of the problem list's `column`.
  StepTime SortBy(int column);
  // Clicks "Repair all". Its undo file is removed afterwards (and the
  // backup folder, when the repair made it).
  StepTime RepairAll();
  // The rows of the problem list.
  int RowCount() const;
  // True when every row's location begins with `prefix` (ASCII case ignored).
  bool RowsAllBelow(const std::string& prefix) const;

 private:
  // Runs `step` and times it up to the first box whose text begins with
  // `done_text` (to its end when that is empty or never shown); closes the
  // window when the step runs past the limit.
  StepTime Timed(const std::string& done_text, const std::function<void()>& step);
  HWND control(int id) const { return window_->control(id); }

  std::chrono::seconds limit_;
  platform::Win32Registry registry_;
  platform::PhrasebookTexts texts_;
  AnsweringBoxes boxes_;
  std::optional<suite_test::SavedKey> settings_;
  std::optional<suite_test::SavedFile> exclude_file_;
  std::unique_ptr<shell::MainWindow> window_;
  bool stopped_ = false;
};

}  // namespace bench
