/*
 * Runs a registry scan, and optionally its repair, without a window, and gathers what a console
 * front end reports. RunConsoleScan chooses the areas and rules and wraps the registry in a
 * CountingRegistry that both the scan and the repair use. It runs ScanEngine with a
 * ConsoleScanHost standing in for the window: the host collects the problems, answers the repair's
 * questions and records the notices. The problems then become records with per-area counts, rights
 * warnings and timing, and ExitStatusOf maps the result to an exit code.
 */
#include "console/console_scan.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "console/counting_registry.h"
#include "console/scan_rights.h"
#include "console/unread_key_tally.h"
#include "repair/exclusion_list.h"
#include "repair/preferences.h"
#include "repair/repair.h"
#include "scan/scan_area.h"
#include "scan/scan_engine.h"

namespace console {

ConsoleScanHost::ConsoleScanHost(const ConsoleHost& host, scan::ScanSettings settings,
                                     std::function<void(const std::string& area)> yielded)
    : host_(host), settings_(std::move(settings)), yielded_(std::move(yielded)) {}

// Problems and their repaired flags are cleared together, so position i in one always matches
// position i in the other.
void ConsoleScanHost::ScanStarts() {
  problems_.Clear();
  repaired_.clear();
}

void ConsoleScanHost::AreaBegins(const std::string& code) {
  area_ = code;
  // Every area begun is kept in order; the per-area counts and the unread-key tally are built from
  // this list.
  started_areas_.push_back(code);
}

void ConsoleScanHost::ProblemFound(const scan::ProblemEntry& entry, int) {
  problems_.Append(entry);
  repaired_.push_back(false);
}

bool ConsoleScanHost::MayGoOn() {
  // Each chance to stop also reports progress for the area being scanned.
  if (yielded_) yielded_(area_);
  return !stop_requested();
}

int ConsoleScanHost::Show(void*, const std::string& text, const std::string&, unsigned style) {
  // The repair's "delete these?": --repair said yes. A question whose
  // default is no (whether to change who may use the Backups folder) is
  // not answered for the user: it is told, and the answer is no.
  if ((style & platform::kMbYesNo) == platform::kMbYesNo &&
      (style & platform::kMbDefButton2) == 0) {
    // Example: a yes/no question whose first button is the default is answered yes; one with
    // kMbDefButton2 is recorded and answered no.
    return platform::kIdYes;
  }
  // Any other message is kept as a notice for the console to print.
  notices_.push_back(text);
  if ((style & platform::kMbYesNo) == platform::kMbYesNo) return platform::kIdNo;
  return platform::kIdOk;
}

std::vector<int> ConsoleScanHost::SelectedProblemRows() {
  // Every problem counts as selected, so a repair works on all of them.
  std::vector<int> all(problems_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  return all;
}

void ConsoleScanHost::RemoveProblemRows(const std::vector<int>& positions) {
  // at() throws for a position outside the list.
  for (const int position : positions) repaired_.at(position) = true;
}

namespace {

// The areas in list order, checked as the options or the stored choice
// say, and the CD-ROM/network filter as the options or the stored choice
// say; the rules come from the exclusion file. Reading writes nothing.
scan::ScanSettings ChosenSettings(platform::Registry& registry, common::TextSource& texts,
                                  const ScanOptions& options) {
  scan::ScanSettings settings;
  settings.areas = scan::LoadLocations(registry, texts);
  if (options.areas) {
    for (scan::ScanArea& area : settings.areas) {
      // When the options give areas, exactly the listed codes are checked; codes naming no area
      // are ignored.
      area.checked = std::find(options.areas->begin(), options.areas->end(), area.code) !=
                     options.areas->end();
    }
  }
  settings.skip_cd_net =
      options.skip_cd_net ? *options.skip_cd_net : repair::LoadSkipCdLan(registry);
  return settings;
}

// What the writers write of a row: its texts as the problem list shows them.
ProblemRecord RecordOf(const scan::ProblemRow& row, const scan::KeptTexts& kept) {
  const auto text = [&](int column) { return scan::ProblemCellText(row, column, kept.reason); };
  return {text(scan::kLocationColumn), text(scan::kValueNameColumn), text(scan::kValueDataColumn),
          text(scan::kReasonColumn),   row.reason(),                 row.reg_type(),
          row.area(),                  std::nullopt};
}

// The rights the scan ran with, the keys they left unread, and the lines
// that say so.
void SummarizeRights(const platform::ProcessFacts& process, const std::vector<std::string>& chosen,
                     std::vector<UnreadKeys> unread, ConsoleScanResult* result) {
  result->summary.elevated = process.elevated;
  result->summary.system_account = process.system_account;
  // Warnings list the rights notes first, then the notes for areas with unread keys.
  result->warnings = RightsNotes(process, chosen);
  for (std::string& note : UnreadAreaNotes(unread)) result->warnings.push_back(std::move(note));
  result->summary.keys_not_read = std::move(unread);
}

}  // namespace

ConsoleScanResult RunConsoleScan(platform::Registry& registry, platform::FileSystem& files,
                                 common::TextSource& texts, const ScanOptions& options,
                                 const ConsoleHost& host) {
  const auto started = std::chrono::steady_clock::now();
  ConsoleScanResult result;
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);
  // The scan and the repair both go through this wrapper, so the key and value counts read at the
  // end include the repair's calls.
  CountingRegistry counting(registry);

  scan::ScanSettings settings = ChosenSettings(registry, texts, options);
  std::vector<std::string> chosen;
  for (const scan::ScanArea& area : settings.areas) {
    if (area.checked) chosen.push_back(area.code);
  }
  // With no area checked, the run fails before the exclusion rules are read or the scan starts.
  if (chosen.empty()) {
    result.failure = "no area to scan: none is checked in tidemark; choose some with --areas";
    return result;
  }
  if (!options.no_exclude) {
    const std::string path = options.exclude_file.value_or(host.program_folder + "\\Exclude.lst");
    repair::ExcludeRulesRead read = repair::ReadExcludeRules(files, texts, path);
    // Rules that cannot be read never read as none: what they exclude would
    // be listed, and with --repair deleted.
    if (read.failed()) {
      result.failure = "cannot read the exclusion file " + path + ": " +
                       repair::ExcludeReadFailureText(read.outcome) +
                       ". Nothing was scanned; make the file readable, or scan without the "
                       "rules with --no-exclude";
      return result;
    }
    // Only a file named in the options must exist; when the default file is missing, the scan goes
    // on with whatever rules the read returned.
    if (options.exclude_file && read.outcome == repair::ExcludeRulesRead::Outcome::kNoFile) {
      result.failure = "cannot read the exclusion file " + path + ": there is no such file";
      return result;
    }
    settings.exclusions = std::move(read.rules);
  }
  ConsoleScanHost scan_host(host, std::move(settings),
                            [&host, &counting](const std::string& area) {
                              // Progress carries the keys opened so far, counted by the wrapper.
                              if (host.progress) host.progress(area, counting.keys_opened());
                            });

  scan::ScanEngine engine(counting, files, scan_host.settings(), scan_host);
  // Ctrl+C stops the scan as a second press of the scan button does.
  engine.stop_token().Follow(host.stop);
  // The access used to open keys follows the process's rights.
  engine.reader().set_scan_access(ScanAccessFor(host.process));
  UnreadKeyTally unread;
  // Each key read is tallied against the area being scanned at that moment.
  engine.reader().set_key_read_observer(
      [&unread, &scan_host](long status) { unread.Observe(scan_host.area(), status); });
  engine.OnScanPressed();
  // The scan runs within OnScanPressed, so a stop request seen afterwards means it was cut short.
  result.summary.complete = !scan_host.stop_requested();
  SummarizeRights(host.process, chosen, unread.Of(scan_host.started_areas()), &result);

  // Only a complete scan is repaired.
  if (options.repair && result.summary.complete) {
    repair::Repairer repairer(counting, files, texts, scan_host.problems(), scan_host, scan_host,
                              kept,
                              options.undo_dir.value_or(backup::BackupFolder(host.program_folder)));
    repairer.GiveFilesToAdministrators(host.administrators_files);
    // Notices from before the repair are left out of the result.
    const std::size_t shown_before = scan_host.notices().size();
    const repair::RepairOutcome outcome = repairer.Remove(false);
    if (outcome == repair::RepairOutcome::kUndoFailed) {
      result.failure = "cannot write the undo file in " +
                       options.undo_dir.value_or(backup::BackupFolder(host.program_folder)) +
                       "; nothing was deleted";
    }
    // A repair that stopped marks the run incomplete, which ExitStatusOf reports as interrupted.
    if (outcome == repair::RepairOutcome::kStopped) result.summary.complete = false;
    if (!repairer.undo_file().empty()) result.summary.undo_file = repairer.undo_file();
    // The failure above says why nothing was deleted in the console's words.
    if (outcome != repair::RepairOutcome::kUndoFailed) {
      result.notices.assign(scan_host.notices().begin() + shown_before,
                            scan_host.notices().end());
    }
  }

  for (const std::string& area : scan_host.started_areas()) {
    // Every started area gets a count, even one with no problems.
    result.summary.problems_per_area.emplace_back(area, 0);
  }
  const scan::ProblemList& problems = scan_host.problems();
  for (int position = 0; position < problems.size(); ++position) {
    result.records.push_back(RecordOf(problems[position], kept));
    // Repaired flags are reported only when the repair was asked for and nothing failed.
    if (options.repair && result.failure.empty()) {
      result.records.back().repaired = scan_host.repaired(position);
    }
    for (auto& [area, count] : result.summary.problems_per_area) {
      if (area == problems[position].area()) ++count;
    }
  }
  result.summary.keys_visited = counting.keys_opened();
  result.summary.values_judged = counting.values_read();
  result.summary.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

int ExitStatusOf(const ConsoleScanResult& result) {
  if (!result.failure.empty()) return kExitFailure;
  if (!result.summary.complete) return kExitInterrupted;
  const auto& unread = result.summary.keys_not_read;
  // An area in which nothing could be read fails the run, even after a complete scan.
  if (std::any_of(unread.begin(), unread.end(), [](const UnreadKeys& u) { return u.nothing_read; })) {
    return kExitFailure;
  }
  // Otherwise the exit status tells whether any problem was found.
  return result.records.empty() ? kExitNoProblems : kExitProblems;
}

}  // namespace console
