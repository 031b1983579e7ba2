// What the main window shows of a scan, control by control: the scan
// button and the scan-now link, the problem list, the count label, the
// status bar, the progress bar, the cursor, the clock clip, the links and
// its message boxes. ScanPresenter decides what they show; the main window
// draws it, a test records it.
#pragma once

#include <string>

#include "scan/problem_entry.h"

namespace scan {

class ScanView {
 public:
  virtual ~ScanView() = default;

  // The captions of the scan button (cmdScan) and the scan-now link (lblLinks(0)).
  virtual void SetScanCaptions(const std::string& button, const std::string& link) = 0;
  // Handles what is queued (repaint, a second press, ...): a press on the
  // scan button runs ScanEngine::OnScanPressed nested in here.
  virtual void KeepResponsive() = 0;

  // The problem list (lvInvalidLoc), the count label (Label1), the status bar.
  virtual void ClearProblems() = 0;
  virtual void AppendProblem(const ProblemEntry& entry) = 0;
  virtual void EnableProblemList(bool enabled) = 0;
  virtual void SetCountLabel(const std::string& text) = 0;
  virtual void SetStatusPanel(int panel, const std::string& text) = 0;  // panel 1 or 2

  // Activity: progress bar, hourglass, clock clip.
  virtual void ShowProgress(bool shown) = 0;
  virtual void SetProgress(int value) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  virtual void PlayClip(const std::string& path) = 0;
  virtual void StopClip() = 0;

  // Links by their index in the link array.
  virtual void EnableLink(int index, bool enabled) = 0;

  // A message box; returns the answer (MessageAnswer).
  virtual int ShowMessage(const std::string& text, const std::string& title, unsigned style) = 0;
};

}  // namespace scan
