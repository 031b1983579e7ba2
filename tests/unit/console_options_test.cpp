#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/scan_options.h"

namespace {

using console::Format;
using console::ScanOptions;
using Args = std::vector<std::string>;

struct GoodCase {
  Args args;
  ScanOptions expected;
};

ScanOptions With(void (*change)(ScanOptions&)) {
  ScanOptions options;
  change(options);
  return options;
}

const std::vector<std::string> kAllCodes = {"HKCU", "HKU", "HKLM", "DLL", "VDD", "FONT", "IFA", "COM"};

TEST(ConsoleOptionsTest, EveryOptionIsRead) {
  const std::vector<GoodCase> cases = {
      {{}, ScanOptions{}},
      {{"--areas", "HKCU,dll"}, With([](ScanOptions& o) { o.areas = {{"HKCU", "DLL"}}; })},
      {{"--areas=com,COM,Font"}, With([](ScanOptions& o) { o.areas = {{"COM", "FONT"}}; })},
      {{"--areas", "all"}, With([](ScanOptions& o) { o.areas = kAllCodes; })},
      {{"--areas", "ALL"}, With([](ScanOptions& o) { o.areas = kAllCodes; })},
      {{"--exclude", "C:\\rules; mine.lst"},
       With([](ScanOptions& o) { o.exclude_file = "C:\\rules; mine.lst"; })},
      {{"--no-exclude"}, With([](ScanOptions& o) { o.no_exclude = true; })},
      {{"--skip-cd-net"}, With([](ScanOptions& o) { o.skip_cd_net = true; })},
      {{"--no-skip-cd-net"}, With([](ScanOptions& o) { o.skip_cd_net = false; })},
      {{"--format", "table"}, With([](ScanOptions& o) { o.format = Format::kTable; })},
      {{"--format", "csv"}, With([](ScanOptions& o) { o.format = Format::kCsv; })},
      {{"--format", "json"}, With([](ScanOptions& o) { o.format = Format::kJson; })},
      {{"--format=jsonl"}, With([](ScanOptions& o) { o.format = Format::kJsonl; })},
      {{"--output", "out.json"}, With([](ScanOptions& o) { o.output = "out.json"; })},
      {{"--output", "--quiet"}, With([](ScanOptions& o) { o.output = "--quiet"; })},
      {{"--repair"}, With([](ScanOptions& o) { o.repair = true; })},
      {{"--repair", "--undo-dir", "D:\\undo"}, With([](ScanOptions& o) {
         o.repair = true;
         o.undo_dir = "D:\\undo";
       })},
      {{"--undo-dir=D:\\undo", "--repair"}, With([](ScanOptions& o) {
         o.repair = true;
         o.undo_dir = "D:\\undo";
       })},
      {{"--quiet"}, With([](ScanOptions& o) { o.quiet = true; })},
      {{"--help"}, With([](ScanOptions& o) { o.help = true; })},
      {{"--version"}, With([](ScanOptions& o) { o.version = true; })},
  };
  for (const GoodCase& c : cases) {
    const console::ParsedOptions parsed = console::ParseScanOptions(c.args);
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(parsed.error, "") << args;
    EXPECT_TRUE(parsed.options == c.expected) << args;
  }
}

struct BadCase {
  Args args;
  std::string error;
};

TEST(ConsoleOptionsTest, BadCommandLinesSayWhy) {
  const std::vector<BadCase> cases = {
      {{"--areas", "HKCU,XYZ"}, "unknown area code 'XYZ'"},
      {{"--areas", "HKCU,,COM"}, "empty area code in 'HKCU,,COM'"},
      {{"--areas", ""}, "empty area code in ''"},
      {{"--areas", "all,HKCU"}, "'all' cannot be combined with area codes"},
      {{"--areas"}, "--areas needs a value"},
      {{"--format", "xml"}, "unknown format 'xml' (table, csv, json or jsonl)"},
      {{"--format", "JSON"}, "unknown format 'JSON' (table, csv, json or jsonl)"},
      {{"--output"}, "--output needs a value"},
      {{"--output="}, "--output needs a file name"},
      {{"--exclude="}, "--exclude needs a file name"},
      {{"--undo-dir", "D:\\undo"}, "--undo-dir goes with --repair"},
      {{"--exclude", "a.lst", "--no-exclude"}, "--exclude and --no-exclude contradict"},
      {{"--skip-cd-net", "--no-skip-cd-net"}, "--skip-cd-net and --no-skip-cd-net contradict"},
      {{"--format", "csv", "--format", "json"}, "--format is given twice"},
      {{"--quiet", "--quiet"}, "--quiet is given twice"},
      {{"--repair=yes"}, "--repair takes no value"},
      {{"--verbose"}, "unknown option '--verbose'"},
      {{"-q"}, "unknown option '-q'"},
      {{"HKCU"}, "unexpected argument 'HKCU'"},
  };
  for (const BadCase& c : cases) {
    EXPECT_EQ(console::ParseScanOptions(c.args).error, c.error) << ::testing::PrintToString(c.args);
  }
}

TEST(ConsoleOptionsTest, UsageErrorIsOneLinePointingToHelp) {
  const std::string line = console::UsageErrorLine("unknown option '--x'");
  EXPECT_EQ(line, "tidescan: unknown option '--x' (see tidescan --help)");
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(ConsoleOptionsTest, HelpNamesEveryOption) {
  const std::string help = console::HelpText();
  for (const char* option : {"--areas", "--exclude", "--no-exclude", "--skip-cd-net",
                             "--no-skip-cd-net", "--format", "--output", "--repair", "--undo-dir",
                             "--quiet", "--help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
