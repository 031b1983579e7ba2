// tidescan's command line: what to scan, how to report it, whether to repair.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace console {

// The exit statuses scripts test.
enum ExitStatus : int {
  kExitNoProblems = 0,
  kExitProblems = 1,    // problems found, or found and repaired
  kExitUsage = 2,       // the command line is wrong
  kExitFailure = 3,     // a file cannot be written, the scan cannot start
  kExitInterrupted = 130,  // Ctrl+C, as shells report a SIGINT
};

enum class Format { kTable, kCsv, kJson, kJsonl };

struct ScanOptions {
  // Area codes in upper case, each once, in the order given; nothing for
  // the user's stored choice.
  std::optional<std::vector<std::string>> areas;
  // The exclusion file; nothing for Exclude.lst beside the program.
  std::optional<std::string> exclude_file;
  bool no_exclude = false;
  // The CD-ROM/network filter; nothing for the stored choice.
  std::optional<bool> skip_cd_net;
  // Nothing: a table on a console, JSON lines otherwise.
  std::optional<Format> format;
  std::optional<std::string> output;  // standard output when absent
  bool repair = false;
  std::optional<std::string> undo_dir;  // the Backups folder when absent
  bool quiet = false;
  bool help = false;
  bool version = false;

  bool operator==(const ScanOptions&) const = default;
};

struct ParsedOptions {
  ScanOptions options;
  std::string error;  // one line, empty when the command line is right
};

// Reads the arguments after the program name. Options take their value as
// the next argument or after "=" (`--format=json`).
ParsedOptions ParseScanOptions(const std::vector<std::string>& args);

// Makes the file and folder options absolute against `current_folder`
// (common::FullPath): the program reads and writes them where the user
// meant, whatever folder it is in later.
void MakePathsAbsolute(ScanOptions& options, const std::string& current_folder);

// The one line a usage error prints: the error and where help is.
std::string UsageErrorLine(const std::string& error);
// What --help prints.
std::string HelpText();
// The format's name on the command line.
const char* FormatName(Format format);

}  // namespace console
