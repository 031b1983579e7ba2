// The main window's side of a scan: turns what the engine tells (ScanSink)
// into what the window's controls show (ScanView), in the order and with
// the texts the window has always shown them.
#pragma once

#include <string>

#include "common/text_source.h"
#include "scan/kept_texts.h"
#include "scan/scan_sink.h"
#include "scan/scan_view.h"

namespace scan {

class ScanPresenter : public ScanSink {
 public:
  // `program_folder`: where the clip is, no trailing backslash.
  ScanPresenter(ScanView& view, common::TextSource& texts, const KeptTexts& kept,
                std::string program_folder);

  void PressBegins() override;
  void ScanStarts() override;
  void StateChanged(ScanState state) override;
  void ProblemFound(const ProblemEntry& entry, int count) override;
  void Progress(int value) override;
  void ScanningAt(const std::string& place) override;
  bool MayGoOn() override;
  void NoAreaChecked() override;
  void PressEnded(int count) override;

 private:
  ScanView& view_;
  common::TextSource& texts_;
  const KeptTexts& kept_;
  std::string program_folder_;
};

}  // namespace scan
