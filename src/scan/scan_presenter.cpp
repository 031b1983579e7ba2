#include "scan/scan_presenter.h"

#include <utility>

#include "platform/message_boxes.h"

namespace scan {

ScanPresenter::ScanPresenter(ScanView& view, common::TextSource& texts, const KeptTexts& kept,
                             std::string program_folder)
    : view_(view), texts_(texts), kept_(kept), program_folder_(std::move(program_folder)) {}

// The busy signs go up before the press is known to start or stop a scan;
// the list and the links that start other work rest until it ends.
void ScanPresenter::PressBegins() {
  view_.PlayClip(program_folder_ + "\\clock.avi");
  view_.ShowProgress(true);
  view_.SetBusyCursor(true);
  view_.EnableProblemList(false);
  view_.EnableLink(1, false);
  view_.EnableLink(3, false);
}

void ScanPresenter::ScanStarts() { view_.ClearProblems(); }

// A running scan shows its stop caption on the button and the link; one
// that ended or was asked to stop, the start caption and "scan again".
void ScanPresenter::StateChanged(ScanState state) {
  if (state == ScanState::kRunning) {
    view_.SetScanCaptions(kept_.stop_caption, kept_.stop_caption);
    return;
  }
  view_.SetScanCaptions(kept_.idle_caption, kept_.scan_done_link);
  view_.SetBusyCursor(false);
  view_.StopClip();
}

void ScanPresenter::ProblemFound(const ProblemEntry& entry, int count) {
  view_.AppendProblem(entry);
  view_.SetCountLabel(std::to_string(count) + kept_.count_suffix);
}

void ScanPresenter::Progress(int value) { view_.SetProgress(value); }

void ScanPresenter::ScanningAt(const std::string& place) { view_.SetStatusPanel(2, place); }

// The window stops a scan through a second press or its close, both
// handled in here; it never refuses on its own.
bool ScanPresenter::MayGoOn() {
  view_.KeepResponsive();
  return true;
}

void ScanPresenter::NoAreaChecked() { view_.ShowMessage(kept_.no_area, "", platform::kMbOk); }

void ScanPresenter::PressEnded(int count) {
  view_.ShowProgress(false);
  view_.SetBusyCursor(false);
  for (const int link : {5, 6, 1, 3, 4}) view_.EnableLink(link, true);
  view_.StopClip();
  view_.ShowMessage(texts_.GetText("HIVECARE_REGCLEANER_STRING_91"),
                    texts_.GetText("HIVECARE_REGCLEANER_STRING_92"),
                    platform::kMbOk | platform::kMbIconInformation);
  view_.EnableProblemList(true);

  const std::string counted = std::to_string(count);
  view_.SetStatusPanel(1, kept_.panel1_prefix + counted);
  view_.SetCountLabel(counted + kept_.count_suffix);
  view_.SetStatusPanel(2, kept_.panel2_prefix + counted);
}

}  // namespace scan
