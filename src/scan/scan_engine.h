// The scan engine: the scan run started by the scan button, the area
// dispatch, the registry walker, the exclusion match and the problem record.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>
#include <string>

#include "platform/file_system.h"
#include "platform/registry.h"
#include "scan/exclusion_match.h"
#include "scan/file_reference_check.h"
#include "scan/registry_reader.h"
#include "scan/scan_settings.h"
#include "scan/scan_state.h"
#include "scan/scan_sink.h"
#include "scan/walked_key.h"

namespace scan {

class ScanEngine {
 public:
  // `settings` is the host's, read as it is at each step: the host keeps it
  // as the user changes it.
  // The engine shows nothing and makes no text: it tells `sink`.
  ScanEngine(platform::Registry& registry, platform::FileSystem& files,
             const ScanSettings& settings, ScanSink& sink);

  // A press on the scan button (or the scan-now link): starts a scan when
  // none runs, otherwise asks the running one to stop; either way it ends
  // with the closing steps.
  void OnScanPressed();
  // Asks a running scan to stop at its next test (the window's close).
  void RequestStop() { stop_.Request(); }
  // The stop token, for a host whose own flag should stop the scan too.
  StopToken& stop_token() { return stop_; }
  ScanState state() const;
  // The running state without the run around it, for callers that drive
  // one scanner alone (tests, the scan report); EndRun returns to idle.
  void BeginRun();
  void EndRun() { running_ = false; }

  // Starts the scanner of one area code; unknown codes start nothing.
  void ScanKey(const std::string& skey);
  // Scans `path` below `root` and everything under it.
  void WalkKey(std::uint32_t root, const std::string& path);
  // True when an enabled exclusion rule covers strkey: a must-begin rule
  // when strkey begins with its text, any other where its text occurs,
  // letter case ignored as the registry ignores it.
  bool InExcludeList(const std::string& strkey);
  // Records one problem unless the CD-ROM/network filter drops it.
  // `sReason`: its entry in the reason table (KeptTexts::reason);
  // `read_digest`: ValueDigest of the value as read (kNothingRead for none).
  void AddtoList(std::uint32_t sRootKey, const std::string& sKeyLocation,
                 const std::string& sKeyname, const std::string& sKeyValue,
                 std::uint32_t vType, int sReason, std::uint64_t read_digest = kNothingRead);
  // True unless a scan runs and no stop was asked: the scanners' test.
  bool ScanStopped() const { return state() != ScanState::kRunning; }

  // The special areas. Each walks `path` below `root` depth first.
  // Shared files: every value name must name an existing file.
  void ScanSharedDlls(std::uint32_t root, const std::string& path);
  // Font lists: every value's data names a font file.
  void ScanFontKey(std::uint32_t root, const std::string& path);
  // Class, type library and interface registrations.
  void ScanComKey(std::uint32_t root, const std::string& path);
  // The extension keys directly below `path` whose default value names a type.
  void ScanFileTypes(std::uint32_t root, const std::string& path);
  // One extension key and everything below it.
  void ScanExtensionKey(std::uint32_t root, const std::string& path);

  int ProblemCount() const { return problem_count_; }
  int ProgressValue() const { return progress_; }

  RegistryReader& reader() { return reader_; }
  FileReferenceCheck& file_check() { return check_; }

 private:
  void StepProgress();
  // Lets the host handle what is queued; a host that answers no asks the stop.
  void KeepResponsive();
  void RunAreas();
  // `ends_run`: this press started the scan, so its closing steps end it.
  void CloseScan(bool ends_run);

  // True when a value whose data holds ":\" names a missing file on a drive
  // from A: to P: and the value is not excluded: what the walker reports,
  // and the first rule of the COM and file association scanners.
  bool IsBrokenDriveReference(const std::string& path, const ValueText& value);
  // The reason entry a COM rule records for one value, or -1 for none.
  int ComRuleEntry(const std::string& path, const ValueText& value);
  // Keys of class registrations, which only their own scanners enter.
  static bool IsClassRegistrationKey(std::uint32_t root, const std::string& path);
  // HKEY_USERS\<current user's SID>\Software while this scan also walks it
  // as the area "HKCU" (any letter case).
  bool IsCurrentUserSoftware(std::uint32_t root, const std::string& path) const;
  // Hands each named sub-key of the open `key` at `path` that no exclusion
  // rule covers to `scanner`, yielding after each; ends at the stop test.
  // The sub-keys of a key reached through a link are left alone.
  void ScanSubKeysUnlessExcluded(std::uint32_t root, const std::string& path, WalkedKey& key,
                                 void (ScanEngine::*scanner)(std::uint32_t, const std::string&));

  RegistryReader reader_;
  FileReferenceCheck check_;
  const ScanSettings& settings_;
  ScanSink& sink_;
  ExclusionMatch exclusion_match_;
  bool running_ = false;
  StopToken stop_;
  // "<SID>\SOFTWARE" of the current user, upper case, while a scan of the
  // area "HKCU" runs; empty otherwise.
  std::string current_user_software_;
  // The code of the area whose scanner runs: the problems it finds name it.
  std::string area_;
  // The number of names in the start key of the area being walked: a walk
  // that starts inside a system record on purpose (VDD) walks its own key.
  std::size_t walk_start_depth_ = 0;
  std::int32_t problem_count_ = 0;
  int progress_ = 0;
};

// The root key name ("HKEY_CURRENT_USER", ...); empty for any other handle.
std::string HkeyText(std::uint32_t sRootKey);
// The drive type of the drive whose root ("C:\") equals `root` exactly; 0 for none.
int DriveTypeOf(const std::vector<platform::Drive>& drives, const std::string& root);
// The root of a path as PathStripToRoot leaves it, as far as a drive root
// goes: "D:\" for a text beginning with "D:\", otherwise a text no drive has.
std::string DriveRootOf(const std::string& text);

}  // namespace scan
