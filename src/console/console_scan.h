// A scan and repair without a window: the scan engine and the repair run
// over a console host that keeps the rows in memory, answers the repair's
// question with yes (asking is what --repair already did) and stops when
// the user presses Ctrl+C.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "backup/backup_names.h"
#include "common/text_source.h"
#include "console/scan_options.h"
#include "console/scan_records.h"
#include "platform/file_access.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/process_facts.h"
#include "platform/registry.h"
#include "repair/repair_window.h"
#include "scan/kept_texts.h"
#include "scan/problem_list.h"
#include "scan/scan_sink.h"
#include "scan/scan_settings.h"

namespace console {

// What the program around the scan supplies.
struct ConsoleHost {
  std::string program_folder;  // no trailing backslash
  // Set (from another thread) to stop the scan, or the repair after its
  // current row.
  const std::atomic<bool>* stop = nullptr;
  std::function<backup::Moment()> now;  // local time: names the undo file
  // Called often during the scan with the current area and the keys
  // visited so far; may be empty.
  std::function<void(const std::string& area, std::uint64_t keys)> progress;
  // The rights the program runs with: they choose how keys are opened.
  platform::ProcessFacts process;
  // Set when elevated: the undo file, and a folder made for it, are given
  // to the administrators through it.
  platform::FileAccess* administrators_files = nullptr;
};

struct ConsoleScanResult {
  std::vector<ProblemRecord> records;
  ScanSummary summary;
  // One line when the scan or repair could not run (exit status 3).
  std::string failure;
  // What the repair told beside its question (values it kept because they
  // changed since the scan), in the language of the texts.
  std::vector<std::string> notices;
  // What the rights the scan ran with left out or point elsewhere: one
  // line each, in the console's own words.
  std::vector<std::string> warnings;
};

// Scans the areas the options choose (or the stored choice) as tidemark
// would, with its exclusion rules and CD-ROM/network filter, then repairs
// every row with --repair. Keys are opened as the host's rights allow
// (ScanAccessFor); those that cannot be read are counted per area.
ConsoleScanResult RunConsoleScan(platform::Registry& registry, platform::FileSystem& files,
                                 common::TextSource& texts, const ScanOptions& options,
                                 const ConsoleHost& host);

// The exit status for a finished run: a failure, an interruption, then an
// area of which nothing could be read (a failure too), then the records.
int ExitStatusOf(const ConsoleScanResult& result);

// The host side of the engine and the repair: plain data. Its message
// boxes answer the repair's question with yes and keep the other texts.
class ConsoleScanHost : public scan::ScanSink,
                          public repair::RepairWindow,
                          public platform::MessageBoxes {
 public:
  // `yielded` runs each time the engine asks whether it may go on, with the
  // current area.
  ConsoleScanHost(const ConsoleHost& host, scan::ScanSettings settings,
                    std::function<void(const std::string& area)> yielded);

  // The rows the scan found; the repair leaves them all in place.
  const scan::ProblemList& problems() const { return problems_; }
  // Whether the repair took the value of the row at `position`.
  bool repaired(int position) const { return repaired_.at(position); }
  // The areas in the order their scanners started.
  const std::vector<std::string>& started_areas() const { return started_areas_; }
  // The area whose scanner runs; empty before the first.
  const std::string& area() const { return area_; }
  bool stop_requested() const { return host_.stop && host_.stop->load(); }
  // The texts of the messages shown, but for the repair's question.
  const std::vector<std::string>& notices() const { return notices_; }
  // What the scan is asked to do.
  const scan::ScanSettings& settings() const { return settings_; }

  // scan::ScanSink: keeps the rows; Ctrl+C is the answer no.
  void ScanStarts() override;
  void AreaBegins(const std::string& code) override;
  void ProblemFound(const scan::ProblemEntry& entry, int count) override;
  bool MayGoOn() override;

  // platform::MessageBoxes
  int Show(void* owner, const std::string& text, const std::string& title,
           unsigned style) override;

  // repair::RepairWindow: every row is chosen.
  std::vector<int> SelectedProblemRows() override;
  // The rows stay, marked as repaired: the report lists them all.
  void RemoveProblemRows(const std::vector<int>& positions) override;
  void PumpMessages() override { MayGoOn(); }
  bool RepairStopped() override { return stop_requested(); }
  void* MessageOwner() override { return nullptr; }
  backup::Moment Now() override { return host_.now ? host_.now() : backup::Moment{}; }
  void SetCountLabel(const std::string&) override {}
  void HideMainWindow() override {}
  void ShowStartPage() override {}

 private:
  const ConsoleHost& host_;
  scan::ScanSettings settings_;
  std::string area_;
  std::vector<std::string> started_areas_;
  scan::ProblemList problems_;
  std::vector<bool> repaired_;  // by position in problems_
  std::vector<std::string> notices_;
  std::function<void(const std::string& area)> yielded_;
};

}  // namespace console
