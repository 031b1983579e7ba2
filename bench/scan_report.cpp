// Scans the registry of the prefix it runs in, area by area, as tidemark
// does, and prints every problem found as a tab-separated row:
//   area, location, value name, value data, reason, type
//
//   scan_report.exe [AREA ...]     (default: HKCU HKU HKLM VDD)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/quiet_scan_sink.h"
#include "platform/win32/phrasebook_texts.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_registry.h"
#include "scan/kept_texts.h"
#include "scan/problem_list.h"
#include "scan/scan_engine.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> areas;
  for (int i = 1; i < argc; ++i) areas.push_back(platform::WideToUtf8(argv[i]));
  if (areas.empty()) areas = {"HKCU", "HKU", "HKLM", "VDD"};

  platform::Win32Registry registry;
  platform::Win32FileSystem files;
  platform::PhrasebookTexts texts;
  const scan::KeptTexts kept = scan::KeptTexts::Load(texts);
  if (kept.stop_caption.empty()) {
    std::printf("the language library gave no texts: is phrasebook.dll beside scan_report.exe?\n");
    return 1;
  }
  bench::QuietScanSink sink;
  const scan::ScanSettings settings;  // the areas are given one by one, no rules
  scan::ScanEngine engine(registry, files, settings, sink);
  engine.BeginRun();
  for (const std::string& area : areas) {
    sink.Clear();
    engine.ScanKey(area);
    for (const scan::ProblemEntry& row : sink.problems()) {
      std::printf("%s", area.c_str());
      for (int column = 0; column < scan::kAttributesColumn; ++column) {
        std::printf("\t%s", scan::ProblemCellText(row, column, kept.reason).c_str());
      }
      std::printf("\n");
    }
  }
  return 0;
}
