/*
 * Checks the console's command-line layer: ParseScanOptions turns an argument list into a
 * ScanOptions plus an error text, MakePathsAbsolute rewrites the path options against a given
 * current folder, and UsageErrorLine and HelpText build what the user reads. Accepted lines are
 * compared with the whole expected ScanOptions, so a parser that also set some unrelated field
 * would fail. Refused lines are compared with the exact error text, so rewording a message means
 * changing these cases.
 */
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

// Builds an expected ScanOptions from the defaults with one change applied, so each case states
// only what its arguments should alter. The case lambdas capture nothing, which is what lets them
// convert to this function pointer.
ScanOptions With(void (*change)(ScanOptions&)) {
  ScanOptions options;
  change(options);
  return options;
}

// What "all" must expand to, in whatever letter case it is written. Because areas is compared as a
// whole vector, the codes must also come in this order.
const std::vector<std::string> kAllCodes = {"HKCU", "HKU", "HKLM", "DLL", "VDD", "FONT", "IFA", "COM"};

TEST(ConsoleOptionsTest, EveryOptionIsRead) {
  // Area codes are matched without regard to case, and a repeated code is kept once in its first
  // place ("com,COM,Font" gives COM, FONT). An option that takes a value takes the next argument
  // even when it looks like an option, so "--output --quiet" names a file.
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
         // The same pair in the other order must parse alike, so the rule that --undo-dir needs
         // --repair cannot be checked at the moment --undo-dir is read.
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
    // An accepted line must leave error empty. The options are compared with ==, so on failure the
    // message printed is the argument list, not the options.
    EXPECT_EQ(parsed.error, "") << args;
    EXPECT_TRUE(parsed.options == c.expected) << args;
  }
}

struct BadCase {
  Args args;
  std::string error;
};

TEST(ConsoleOptionsTest, BadCommandLinesSayWhy) {
  // Unlike area codes, format names are case-sensitive, so "JSON" is refused. "--output=" is an
  // empty value rather than a missing one and gets its own text. Giving any option twice is
  // refused, a flag such as --quiet included. There are no short forms, and a bare word is no
  // argument.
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

// The file and folder options name what the user meant in the folder the
// command was given in, read by Windows' rules, whatever folder the
// program is in when it uses them.
TEST(ConsoleOptionsTest, PathsAreMadeAbsoluteAgainstTheCurrentFolder) {
  struct Case {
    const char* current;
    const char* given;
    const char* absolute;
  };
  const std::vector<Case> cases = {
      {"D:\\Work\\Scans", "rules.lst", "D:\\Work\\Scans\\rules.lst"},
      {"D:\\Work\\Scans", ".\\lists\\..\\rules.lst", "D:\\Work\\Scans\\rules.lst"},
      {"D:\\Work\\Scans", "..\\rules.lst", "D:\\Work\\rules.lst"},
      {"D:\\Work\\Scans", "..\\..\\..\\..\\rules.lst", "D:\\rules.lst"},
      {"D:\\Work\\Scans", "lists/mine//rules.lst", "D:\\Work\\Scans\\lists\\mine\\rules.lst"},
      {"D:\\Work\\Scans", "undo\\", "D:\\Work\\Scans\\undo\\"},
      {"D:\\Work\\Scans", "\\Lists\\rules.lst", "D:\\Lists\\rules.lst"},
      {"D:\\Work\\Scans", "/Lists/rules.lst", "D:\\Lists\\rules.lst"},
      {"D:\\Work\\Scans", "D:rules.lst", "D:\\Work\\Scans\\rules.lst"},
      {"D:\\Work\\Scans", "d:..\\rules.lst", "D:\\Work\\rules.lst"},
      {"D:\\Work\\Scans", "E:rules.lst", "E:\\rules.lst"},
      {"D:\\Work\\Scans", "C:\\Lists\\rules.lst", "C:\\Lists\\rules.lst"},
      {"D:\\Work\\Scans", "C:\\Lists\\..\\..\\rules.lst", "C:\\rules.lst"},
      {"D:\\Work\\Scans", "C:/Lists/./rules.lst", "C:\\Lists\\rules.lst"},
      {"D:\\Work\\Scans", "\\\\server\\share\\lists\\rules.lst", "\\\\server\\share\\lists\\rules.lst"},
      {"D:\\Work\\Scans", "\\\\server\\share\\..\\rules.lst", "\\\\server\\share\\rules.lst"},
      {"D:\\Work\\Scans", "//server/share/rules.lst", "\\\\server\\share\\rules.lst"},
      {"D:\\Work\\Scans", "\\\\?\\C:\\x\\..\\rules.lst", "\\\\?\\C:\\x\\..\\rules.lst"},
      {"C:\\", "rules.lst", "C:\\rules.lst"},
      {"C:\\", "..\\rules.lst", "C:\\rules.lst"},
      {"\\\\server\\share\\Work", "rules.lst", "\\\\server\\share\\Work\\rules.lst"},
      {"\\\\server\\share\\Work", "\\rules.lst", "\\\\server\\share\\rules.lst"},
      {"\\\\server\\share\\Work", "..\\..\\rules.lst", "\\\\server\\share\\rules.lst"},
  };
  // Only exclude_file carries these cases; the command line below covers the other two path
  // options.
  for (const Case& c : cases) {
    ScanOptions options;
    options.exclude_file = c.given;
    console::MakePathsAbsolute(options, c.current);
    EXPECT_EQ(options.exclude_file, c.absolute) << c.given << " in " << c.current;
  }

  // Every path option, and nothing else.
  const console::ParsedOptions parsed = console::ParseScanOptions(
      {"--areas", "HKCU", "--exclude", "rules.lst", "--output", "out\\r.json", "--repair",
       "--undo-dir", "undo"});
  ScanOptions options = parsed.options;
  console::MakePathsAbsolute(options, "C:\\Users\\ann");
  ScanOptions expected = parsed.options;
  expected.exclude_file = "C:\\Users\\ann\\rules.lst";
  expected.output = "C:\\Users\\ann\\out\\r.json";
  expected.undo_dir = "C:\\Users\\ann\\undo";
  EXPECT_TRUE(options == expected);
  // A default ScanOptions has no path to rewrite, and a missing path must not become the current
  // folder.
  ScanOptions none;
  console::MakePathsAbsolute(none, "C:\\Users\\ann");
  EXPECT_TRUE(none == ScanOptions{}) << "absent options stay absent";
}

TEST(ConsoleOptionsTest, UsageErrorIsOneLinePointingToHelp) {
  // The message sits between the program's name and a pointer to --help, all on one line.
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
