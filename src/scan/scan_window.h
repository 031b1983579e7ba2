// What the scan run and the scanners need of the main window. The window
// implements it over its controls; tests implement it with plain data.
#pragma once

#include <string>

// <windows.h> defines Yield() as an empty macro (a 16-bit Windows relic) that
// would swallow ScanWindow::Yield wherever both are seen.
#ifdef Yield
#undef Yield
#endif

#include "platform/message_boxes.h"
#include "scan/problem_entry.h"
#include "scan/scan_state.h"

namespace scan {

class ScanWindow {
 public:
  virtual ~ScanWindow() = default;

  // The engine's state became running, or left running (stopping, idle):
  // the window draws the scan button's (cmdScan) and the scan-now link's
  // (lblLinks(0)) captions from it, and on leaving ends the busy signs.
  virtual void ScanStateChanged(ScanState state) = 0;

  // The scanner of a checked area is about to start: the rows appended
  // until the next call are that area's.
  virtual void BeginArea(const std::string& code) { static_cast<void>(code); }

  // Lets the window handle what is queued (repaint, a second press, ...).
  // A press on the scan button runs ScanEngine::OnScanPressed nested in here.
  virtual void Yield() = 0;

  // The problem list (lvInvalidLoc), the count label (Label1), the status bar.
  virtual void ClearProblems() = 0;
  virtual void AppendProblem(const ProblemEntry& entry) = 0;
  virtual void EnableProblemList(bool enabled) = 0;
  virtual void SetCountLabel(const std::string& text) = 0;
  virtual void SetStatusPanel(int panel, const std::string& text) = 0;  // panel 1 or 2

  // Activity: progress bar, hourglass, clock clip (empty path closes it).
  virtual void ShowProgress(bool shown) = 0;
  virtual void SetProgress(int value) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  virtual void PlayClip(const std::string& path) = 0;
  virtual void StopClip() = 0;

  // Links by their index in the link array.
  virtual void EnableLink(int index, bool enabled) = 0;

  // A message box; returns the answer (MessageAnswer).
  virtual int ShowMessage(const std::string& text, const std::string& title, unsigned style) = 0;

  virtual std::string ProgramFolder() = 0;  // where the clip is; no trailing backslash
};

}  // namespace scan
