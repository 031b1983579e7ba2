// tidescan, the registry scanner for the command line: tidemark's scan
// engine, exclusion rules and repair over the real registry and file
// system, reporting to standard output or a file.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/suite_version.h"
#include "console/console_scan.h"
#include "console/record_writer.h"
#include "console/scan_options.h"
#include "platform/program_folder_check.h"
#include "platform/win32/console_stream.h"
#include "platform/win32/phrasebook_texts.h"
#include "platform/win32/program_folder.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_process_facts.h"
#include "platform/win32/win32_file_access.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "shell/local_time.h"

namespace {

// How often the progress line is rewritten: often enough to look alive,
// rarely enough to cost nothing next to the scan.
constexpr auto kProgressInterval = std::chrono::milliseconds(200);
// The width the progress line is cleared to.
constexpr std::size_t kProgressWidth = 60;

std::atomic<bool> g_stop{false};

// The area and the keys visited, on one line of a console rewritten in place.
class ProgressLine {
 public:
  explicit ProgressLine(platform::ConsoleStream& err) : err_(err) {}
  void Show(const std::string& area, std::uint64_t keys) {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < kProgressInterval) return;
    last_ = now;
    std::string line = "Scanning " + area + ": " + std::to_string(keys) + " keys visited";
    line.resize(kProgressWidth, ' ');
    err_.Write("\r" + line);
    shown_ = true;
  }
  void Clear() {
    if (shown_) err_.Write("\r" + std::string(kProgressWidth, ' ') + "\r");
    shown_ = false;
  }

 private:
  platform::ConsoleStream& err_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
};

int Run(const std::vector<std::string>& args) {
  platform::ConsoleStream out = platform::ConsoleStream::Standard(STD_OUTPUT_HANDLE);
  platform::ConsoleStream err = platform::ConsoleStream::Standard(STD_ERROR_HANDLE);

  const console::ParsedOptions parsed = console::ParseScanOptions(args);
  if (!parsed.error.empty()) {
    err.Write(console::UsageErrorLine(parsed.error) + "\n");
    return console::kExitUsage;
  }
  console::ScanOptions options = parsed.options;
  // Before anything else: looking up a text makes the program folder the
  // current folder, and relative names are the user's.
  const std::string current_folder = platform::CurrentFolder();
  if (!current_folder.empty()) console::MakePathsAbsolute(options, current_folder);
  if (options.help) {
    out.Write(console::HelpText());
    return console::kExitNoProblems;
  }
  if (options.version) {
    out.Write(std::string("tidescan ") + common::kSuiteVersion + "\n");
    return console::kExitNoProblems;
  }

  // The file is made before the scan: a scan whose report has nowhere to go
  // would be wasted.
  std::optional<platform::ConsoleStream> file;
  if (options.output) {
    file = platform::ConsoleStream::CreateFileAt(*options.output);
    if (!file) {
      err.Write("tidescan: cannot write " + *options.output + "\n");
      return console::kExitFailure;
    }
  }
  platform::ConsoleStream& target = file ? *file : out;
  const console::Format format = options.format.value_or(
      target.is_console() ? console::Format::kTable : console::Format::kJsonl);

  platform::StopOnConsoleInterrupt(&g_stop);
  ProgressLine progress(err);
  console::ConsoleHost host;
  host.program_folder = platform::ProgramFolder();
  host.stop = &g_stop;
  host.now = shell::LocalNow;
  host.process = platform::CurrentProcessFacts();
  // Said before the language library is loaded; the scan goes on, as
  // nothing asks a console program's user.
  platform::Win32FileAccess access;
  if (host.process.elevated) {
    host.administrators_files = &access;
    if (const auto warning = platform::ProgramFolderWarning(access, host.program_folder,
                                                                platform::CurrentUserSid())) {
      err.Write("tidescan: warning: " + *warning + "\n");
    }
  }
  if (err.is_console() && !options.quiet) {
    host.progress = [&progress](const std::string& area, std::uint64_t keys) {
      progress.Show(area, keys);
    };
  }

  platform::Win32Registry registry;
  platform::Win32FileSystem files;
  platform::PhrasebookTexts texts;
  const console::ConsoleScanResult result =
      console::RunConsoleScan(registry, files, texts, options, host);
  progress.Clear();
  if (!result.failure.empty() && result.records.empty()) {
    err.Write("tidescan: " + result.failure + "\n");
    return console::kExitFailure;
  }

  const std::unique_ptr<console::RecordWriter> writer = console::MakeRecordWriter(format);
  std::string text;
  writer->Begin(&text);
  for (const console::ProblemRecord& record : result.records) writer->Record(record, &text);
  writer->End(result.summary, &text);
  const bool written = target.Write(text);
  if (!writer->HoldsSummary() && !options.quiet) err.Write(console::SummaryText(result.summary));
  for (const std::string& notice : result.notices) err.Write("tidescan: " + notice + "\n");
  for (const std::string& warning : result.warnings) err.Write("tidescan: " + warning + "\n");
  if (!result.failure.empty()) err.Write("tidescan: " + result.failure + "\n");
  if (!written) {
    err.Write("tidescan: cannot write the records\n");
    return console::kExitFailure;
  }
  return console::ExitStatusOf(result);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // DLLs come from System32 only, never from beside the program.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(platform::WideToUtf8(argv[i]));
  return Run(args);
}
