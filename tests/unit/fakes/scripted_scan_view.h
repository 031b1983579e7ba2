// The main window's controls as a scan shows them, held in plain data.
// Every call but KeepResponsive is logged as one line ("EnableLink 5 1");
// KeepResponsive runs `on_yield`, which is how a test presses the scan
// button mid-scan.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fakes/shown_message.h"
#include "platform/message_boxes.h"
#include "scan/scan_view.h"

namespace fakes {

class ScriptedScanView : public scan::ScanView {
 public:
  std::string caption;
  std::string link_caption;
  // Holds the rows appended since the last ClearProblems, in call order.
  std::vector<scan::ProblemEntry> problems;
  std::vector<ShownMessage> messages;
  // Holds every value passed to SetProgress, in call order. These values are kept here and not in
  // `log`.
  std::vector<int> progress;
  std::vector<std::string> log;
  // Counts the KeepResponsive calls; `on_yield`, when set, runs on each one.
  int yields = 0;
  std::function<void()> on_yield;

  std::string program_folder = "C:\\Program Files\\Suite";

  // The logged calls that begin with `name`, e.g. Calls("EnableLink").
  std::vector<std::string> Calls(const std::string& name) const {
    std::vector<std::string> found;
    for (const std::string& line : log) {
      // `rfind(name, 0) == 0` is a prefix test, so "EnableLink" matches "EnableLink 5 1" but not a
      // line that holds the name further in.
      if (line.rfind(name, 0) == 0) found.push_back(line);
    }
    return found;
  }

  // One call logs two lines, the button's caption first and then the link's.
  void SetScanCaptions(const std::string& button, const std::string& link) override {
    caption = button;
    link_caption = link;
    log.push_back("SetScanCaption " + caption);
    log.push_back("SetScanLinkCaption " + link_caption);
  }
  void KeepResponsive() override {
    ++yields;
    if (on_yield) on_yield();
  }
  void ClearProblems() override {
    problems.clear();
    log.push_back("ClearProblems");
  }
  // Nothing is logged here, so Calls never returns appended rows; tests read `problems` instead.
  void AppendProblem(const scan::ProblemEntry& entry) override { problems.push_back(entry); }
  void EnableProblemList(bool enabled) override {
    // `std::to_string` of a bool gives "1" or "0", so EnableProblemList(true) logs
    // "EnableProblemList 1".
    log.push_back("EnableProblemList " + std::to_string(enabled));
  }
  void SetCountLabel(const std::string& text) override { log.push_back("SetCountLabel " + text); }
  void SetStatusPanel(int panel, const std::string& text) override {
    log.push_back("SetStatusPanel " + std::to_string(panel) + " " + text);
  }
  void ShowProgress(bool shown) override { log.push_back("ShowProgress " + std::to_string(shown)); }
  void SetProgress(int value) override { progress.push_back(value); }
  void SetBusyCursor(bool busy) override { log.push_back("SetBusyCursor " + std::to_string(busy)); }
  void PlayClip(const std::string& path) override { log.push_back("PlayClip " + path); }
  void StopClip() override { log.push_back("StopClip"); }
  void EnableLink(int index, bool enabled) override {
    log.push_back("EnableLink " + std::to_string(index) + " " + std::to_string(enabled));
  }
  // Returns OK for every style, so a yes/no question asked here also gets OK.
  int ShowMessage(const std::string& text, const std::string& title, unsigned style) override {
    messages.push_back({text, title, style});
    log.push_back("ShowMessage " + text);
    return platform::kIdOk;
  }
};

}  // namespace fakes
