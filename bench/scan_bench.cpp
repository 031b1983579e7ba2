// Measures a scan as tidemark's real window runs it against the least work
// any scan must do on the same keys, side by side in one run, over a
// synthetic registry of realistic shape seeded under
// HKCU\Software\SuiteBench (bench_tree.h); then sorting the whole problem
// list by each column and "Repair all" against bare deletes.
//
//   scan_bench.exe [--keys N] [--values M] [--broken B] [--rounds R] [--limit S]
//
// N keys (default 50000) with M values in all (default 250000), B of them
// naming missing files (default 5000): the rows of the list. The scans
// cover the area "HKCU" (HKEY_CURRENT_USER\Software: the seed and what the
// prefix has there besides); the least work walks the same keys. Best of
// R rounds (default 3; the scan that remembers no answer runs once), for
// the scans and for "Repair all" and the bare deletes of its values. A
// step of the window that runs longer than S seconds (default 1800) is
// stopped by closing the window, and the steps after it are skipped. The
// seed is kept between runs; a run with another B writes only the values
// that change. Prints the ratio window / least work last.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_tree.h"
#include "bench/counting_file_system.h"
#include "bench/least_work.h"
#include "bench/quiet_scan_sink.h"
#include "bench/window_run.h"
#include "platform/win32/phrasebook_texts.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "scan/kept_texts.h"
#include "scan/scan_area.h"
#include "scan/scan_engine.h"

namespace {

using bench::Clock;

constexpr wchar_t kScannedKey[] = L"Software";  // what the area "HKCU" covers
constexpr char kRowPrefix[] = "HKEY_CURRENT_USER\\Software\\SuiteBench\\";
constexpr int kColumns = 6;

struct Options {
  bench::TreeShape shape;
  bool window_only = false;  // the memory run: see WindowOnlyRun
  int rounds = 3;
  int limit_seconds = 1800;
};

Options ParseArgs(int argc, wchar_t** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (wcscmp(argv[i], L"--window-only") == 0) options.window_only = true;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    if (wcscmp(argv[i], L"--window-only") == 0) --i;  // a flag without a number
    const int n = _wtoi(argv[i + 1]);
    if (n < 0) continue;
    if (wcscmp(argv[i], L"--broken") == 0) options.shape.broken = n;
    if (n == 0) continue;
    if (wcscmp(argv[i], L"--keys") == 0) options.shape.keys = n;
    if (wcscmp(argv[i], L"--values") == 0) options.shape.values = n;
    if (wcscmp(argv[i], L"--rounds") == 0) options.rounds = n;
    if (wcscmp(argv[i], L"--limit") == 0) options.limit_seconds = n;
  }
  options.shape.broken = std::min(options.shape.broken, options.shape.values);
  return options;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <class Step>
double TimeOf(Step step) {
  const Clock::time_point start = Clock::now();
  step();
  return Seconds(Clock::now() - start);
}

// "1.234 s", or what stopped it.
std::string Figure(const bench::StepTime& time, int limit_seconds) {
  char text[96];
  if (time.finished) {
    std::snprintf(text, sizeof text, "%.3f s", time.seconds);
  } else if (time.seconds > 0) {
    std::snprintf(text, sizeof text, "stopped at the limit (%d s)", limit_seconds);
  } else {
    std::snprintf(text, sizeof text, "not run (the window is closed)");
  }
  return text;
}

std::vector<scan::ScanArea> OnlyCurrentUser(common::TextSource& texts) {
  std::vector<scan::ScanArea> areas = scan::DefaultScanAreas(texts);
  for (scan::ScanArea& area : areas) area.checked = area.code == "HKCU";
  return areas;
}

double WorkingSetMb(bool peak) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  const SIZE_T bytes = peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The largest working set seen while the window's steps run. The process's
// own peak also counts the window-less scans, whose rows the window's
// process would never hold; sampling every 20 ms sees the window's alone.
class WindowMemory {
 public:
  template <typename Step>
  auto During(Step step) {
    std::atomic<bool> done{false};
    std::thread sampler([&] {
      while (!done) {
        largest_ = std::max(largest_.load(), WorkingSetMb(false));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    auto result = step();
    done = true;
    sampler.join();
    largest_ = std::max(largest_.load(), WorkingSetMb(false));
    return result;
  }
  double largest() const { return largest_; }

 private:
  std::atomic<double> largest_{0};
};

// A process that holds only tidemark's window: what tidemark itself needs
// for the seeded rows. Scans, sorts by the first column and repairs all,
// then prints its peak working set.
int WindowOnlyRun(const Options& options) {
  bench::EnsureSeeded(options.shape);
  platform::Win32FileSystem files;
  {
    bench::WindowRun window(files, std::chrono::seconds(options.limit_seconds));
    if (!window.open()) return 1;
    const auto stage = [](const char* name) {
      std::printf("  %-24s working set %.1f MB, peak %.1f MB\n", name, WorkingSetMb(false),
                  WorkingSetMb(true));
    };
    stage("window open:");
    window.Scan();
    stage("scanned:");
    const long rows = window.RowCount();
    window.SortBy(0);
    stage("sorted:");
    if (rows > 0 && window.RowsAllBelow(kRowPrefix)) {
      bench::MarkIncomplete();
      window.RepairAll();
      stage("repaired:");
      bench::RestoreBroken(options.shape);
    }
    std::printf("peak working set of a process with only the window (%ld rows, scan, sort, "
                "repair all): %.1f MB\n",
                rows, WorkingSetMb(true));
  }
  return 0;
}

// Runs this program again with --window-only and the same tree.
void RunWindowOnly(const Options& options) {
  wchar_t self[MAX_PATH];
  if (!GetModuleFileNameW(nullptr, self, MAX_PATH)) return;
  std::wstring command = L"\"" + std::wstring(self) + L"\" --window-only --keys " +
                         std::to_wstring(options.shape.keys) + L" --values " +
                         std::to_wstring(options.shape.values) + L" --broken " +
                         std::to_wstring(options.shape.broken) + L" --limit " +
                         std::to_wstring(options.limit_seconds);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::fflush(stdout);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::printf("the window-only run could not start\n");
    return;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const Options options = ParseArgs(argc, argv);
  if (options.window_only) return WindowOnlyRun(options);
  const bench::TreeShape& shape = options.shape;
  std::printf("tree: %d keys, %d values, %d broken (HKCU\\Software\\SuiteBench); best of %d\n",
              shape.keys, shape.values, shape.broken, options.rounds);
  std::fflush(stdout);
  const double seeding = bench::EnsureSeeded(shape);
  if (seeding > 0) std::printf("seeded in %.1f s\n", seeding);

  platform::Win32Registry registry;
  platform::Win32FileSystem real_files;
  platform::PhrasebookTexts texts;
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);
  if (kept.stop_caption.empty()) {
    std::printf("the language library gave no texts: is phrasebook.dll beside scan_bench.exe?\n");
    return 1;
  }

  // The window-less scan: the engine as the window runs it, rows in memory.
  bench::CountingFileSystem quiet_files(real_files);
  bench::QuietScanSink quiet;
  scan::ScanSettings quiet_settings;
  quiet_settings.areas = OnlyCurrentUser(texts);
  scan::ScanEngine engine(registry, quiet_files, quiet_settings, quiet);

  bench::CountingFileSystem window_files(real_files);
  bench::WindowRun window(window_files, std::chrono::seconds(options.limit_seconds));
  if (!window.open()) std::printf("tidemark's window could not be made: no window figures\n");

  std::vector<BYTE> buffer(64 * 1024);
  bench::WalkCounts counts;
  // Once untimed: the first walk after a start finds the registry and the
  // files cold, and Wine's own services still starting.
  bench::LeastScan(HKEY_CURRENT_USER, kScannedKey, counts, buffer);
  double least_best = 1e9;
  double quiet_best = 1e9;
  double asking = 0;  // the same scan without remembering answers, once
  long asked_queries = 0;
  double window_best = 1e9;  // of the rounds that finished
  WindowMemory memory;
  double before_window = 0;
  bench::StepTime window_unfinished{0, true};
  long quiet_queries = 0;
  long quiet_rows = 0;
  long window_queries = 0;
  for (int round = 0; round < options.rounds; ++round) {
    counts = {};
    least_best = std::min(least_best, TimeOf([&] {
      bench::LeastScan(HKEY_CURRENT_USER, kScannedKey, counts, buffer);
    }));

    quiet_files.ResetCount();
    quiet_best = std::min(quiet_best, TimeOf([&] { engine.OnScanPressed(); }));
    quiet_queries = quiet_files.queries();
    quiet_rows = static_cast<long>(quiet.problems().size());

    // Outside a scan started by the button nothing is remembered: the
    // engine asks the file system every question. Once: it only shows
    // what remembering saves, and it is the slowest step by far.
    if (round == 0) {
      engine.BeginRun();
      quiet_files.ResetCount();
      asking = TimeOf([&] { engine.ScanKey("HKCU"); });
      asked_queries = quiet_files.queries();
      engine.EndRun();
    }
    // Its rows go before the window's scan: the working set is the window's.
    quiet.Clear();

    window_files.ResetCount();
    if (round == 0) before_window = WorkingSetMb(false);
    const bench::StepTime time = memory.During([&] { return window.Scan(); });
    if (time.seconds > 0) window_queries = window_files.queries();
    if (time.finished) {
      window_best = std::min(window_best, time.seconds);
    } else if (window_unfinished.finished) {
      window_unfinished = time;
    }
  }
  const long rows = window.RowCount();

  std::printf("keys walked:              %ld\n", counts.keys);
  std::printf("values read:              %ld\n", counts.values);
  std::printf("drive paths (A: to P:):   %ld\n", counts.drive_paths);
  std::printf("rows in the list:         %ld (without a window: %ld)\n", rows, quiet_rows);
  std::printf("file queries of a scan:   %ld (window: %ld); asking every time: %ld, "
              "so %ld saved (%.0f%%)\n",
              quiet_queries, window_queries, asked_queries, asked_queries - quiet_queries,
              asked_queries ? 100.0 * (asked_queries - quiet_queries) / asked_queries : 0.0);
  std::printf("least work:               %.3f s\n", least_best);
  if (window_best < 1e9) {
    std::printf("scan in the window:       %.3f s%s\n", window_best,
                window_unfinished.finished ? "" : " (a later round did not finish)");
  } else {
    std::printf("scan in the window:       %s\n",
                Figure(window_unfinished, options.limit_seconds).c_str());
  }
  std::printf("scan without a window:    %.3f s (asking every time: %.3f s, one round)\n",
              quiet_best, asking);
  std::fflush(stdout);

  for (int column = 0; column < kColumns; ++column) {
    const bench::StepTime time = memory.During([&] { return window.SortBy(column); });
    std::printf("sort by column %d:         %s\n", column + 1,
                Figure(time, options.limit_seconds).c_str());
    std::fflush(stdout);
  }

  if (!window.open()) {
    std::printf("repair all:               not run (the window is closed)\n");
  } else if (rows > 0 && !window.RowsAllBelow(kRowPrefix)) {
    std::printf("repair all:               not run: rows outside %s\n", kRowPrefix);
  } else if (rows > 0) {
    // Each round repairs the rows of a new scan, then deletes the same
    // values bare, side by side; the tree is restored after each.
    bench::StepTime repair_best{1e9, true};
    bench::StepTime repair_unfinished{0, true};
    double bare_best = 1e9;
    long left = 0;
    long deleted = 0;
    int repairs = 0;
    for (int round = 0; round < options.rounds; ++round) {
      if (round > 0 && !(window.ShowMainPage() && window.Scan().finished &&
                         window.RowCount() == rows)) {
        break;
      }
      bench::MarkIncomplete();
      const bench::StepTime repair = memory.During([&] { return window.RepairAll(); });
      left = window.RowCount();
      bench::RestoreBroken(shape);
      if (!repair.finished) {
        repair_unfinished = repair;
        break;
      }
      ++repairs;
      repair_best.seconds = std::min(repair_best.seconds, repair.seconds);
      bench::MarkIncomplete();
      bare_best = std::min(bare_best, TimeOf([&] { deleted = bench::LeastRepair(shape); }));
      bench::RestoreBroken(shape);
    }
    const bench::StepTime& repair = repairs > 0 ? repair_best : repair_unfinished;
    std::printf("repair all (%ld rows):     %s, %ld rows left (best of %d)\n", rows,
                Figure(repair, options.limit_seconds).c_str(), left, repairs);
    if (repairs > 0) {
      std::printf("bare open/delete/close:   %.3f s (%ld values)\n", bare_best, deleted);
      std::printf("ratio repair / bare:      %.2f (goal: at most 1.50)\n",
                  repair_best.seconds / bare_best);
    }
  }

  std::printf("working set of the window: %.1f MB at most (%.1f MB before its first scan; "
              "the process's peak with the window-less scans: %.1f MB)\n",
              memory.largest(), before_window, WorkingSetMb(true));
  RunWindowOnly(options);
  std::printf("ratio without a window / least work: %.2f\n", quiet_best / least_best);
  if (window_best < 1e9) {
    std::printf("ratio window / least work: %.2f (goal: at most 1.20)\n",
                window_best / least_best);
  } else {
    std::printf("ratio window / least work: none (the window's scan did not finish)\n");
  }
  return 0;
}
