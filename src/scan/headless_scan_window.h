// A scan host with nothing to show: the button's captions, the list's state,
// the labels, the progress bar, the cursor, the clip and the links take
// their calls and keep nothing. For the hosts that run the engine without
// a window (the console scanner, the bench).
#pragma once

#include <string>

#include "scan/scan_window.h"

namespace scan {

class HeadlessScanWindow : public ScanWindow {
 public:
  void ScanStateChanged(ScanState) override {}
  void EnableProblemList(bool) override {}
  void SetCountLabel(const std::string&) override {}
  void SetStatusPanel(int, const std::string&) override {}
  void ShowProgress(bool) override {}
  void SetProgress(int) override {}
  void SetBusyCursor(bool) override {}
  void PlayClip(const std::string&) override {}
  void StopClip() override {}
  void EnableLink(int, bool) override {}
};

}  // namespace scan
