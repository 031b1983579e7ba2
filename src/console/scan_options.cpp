/*
 * Parses tidescan's command line into ScanOptions and reports the first usage error as one line of
 * text. Options that take a value and flags sit in two tables of names and functions.
 * ParseScanOptions matches each argument against them, notes every accepted name in `seen` so a
 * repeat is refused, and checks the options against each other once all are read.
 * MakePathsAbsolute is a separate later step that resolves the given file and folder names against
 * a folder. FormatName maps a Format back to its name through the same table that parsing uses.
 */
#include "console/scan_options.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/full_path.h"
#include "common/strings.h"
#include "scan/scan_area.h"

namespace console {

namespace {

// Names are matched exactly, so "JSON" is an unknown format.
constexpr std::array<std::pair<const char*, Format>, 4> kFormats = {{
    {"table", Format::kTable},
    {"csv", Format::kCsv},
    {"json", Format::kJson},
    {"jsonl", Format::kJsonl},
}};

std::optional<Format> FormatNamed(const std::string& name) {
  for (const auto& [text, format] : kFormats) {
    if (name == text) return format;
  }
  return std::nullopt;
}

// The codes of `list` in upper case, or the error that rejects it.
std::optional<std::vector<std::string>> AreaList(const std::string& list, std::string* error) {
  const std::vector<std::string>& known = scan::AreaCodes();
  // "all" in any case gives every known code in AreaCodes' order; "hklm,All" instead reaches the
  // loop and is refused there.
  if (common::UpperAscii(list) == "ALL") return known;
  std::vector<std::string> codes;
  for (const std::string& piece : common::Split(list, ',')) {
    const std::string code = common::UpperAscii(piece);
    if (code == "ALL") {
      *error = "'all' cannot be combined with area codes";
      return std::nullopt;
    }
    if (std::find(known.begin(), known.end(), code) == known.end()) {
      *error = piece.empty() ? "empty area code in '" + list + "'"
                             : "unknown area code '" + piece + "'";
      return std::nullopt;
    }
    // Repeats are dropped and the first order kept: "hkcu,HKLM,hkcu" gives HKCU, HKLM.
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

// Stores a file or folder name; an empty one is an error.
std::string SetName(std::optional<std::string>* field, const std::string& value,
                    const char* error) {
  *field = value;
  // The value is stored even when empty; the non-empty error stops the parse, so it is never used.
  return value.empty() ? error : "";
}

// An option that takes a value, and where it goes.
struct ValueOption {
  const char* name;
  std::string (*apply)(ScanOptions& options, const std::string& value);
};

// An option without a value.
struct FlagOption {
  const char* name;
  void (*apply)(ScanOptions& options);
};

const ValueOption kValueOptions[] = {
    {"--areas",
     [](ScanOptions& o, const std::string& v) {
       std::string error;
       // On error areas is left empty (nullopt) and the text is returned as the parse error.
       o.areas = AreaList(v, &error);
       return error;
     }},
    {"--exclude",
     [](ScanOptions& o, const std::string& v) {
       return SetName(&o.exclude_file, v, "--exclude needs a file name");
     }},
    {"--format",
     [](ScanOptions& o, const std::string& v) {
       o.format = FormatNamed(v);
       return o.format ? std::string()
                       : "unknown format '" + v + "' (table, csv, json or jsonl)";
     }},
    {"--output",
     [](ScanOptions& o, const std::string& v) {
       return SetName(&o.output, v, "--output needs a file name");
     }},
    {"--undo-dir",
     [](ScanOptions& o, const std::string& v) {
       return SetName(&o.undo_dir, v, "--undo-dir needs a folder");
     }},
};

const FlagOption kFlagOptions[] = {
    {"--no-exclude", [](ScanOptions& o) { o.no_exclude = true; }},
    {"--skip-cd-net", [](ScanOptions& o) { o.skip_cd_net = true; }},
    {"--no-skip-cd-net", [](ScanOptions& o) { o.skip_cd_net = false; }},
    {"--repair", [](ScanOptions& o) { o.repair = true; }},
    {"--quiet", [](ScanOptions& o) { o.quiet = true; }},
    {"--help", [](ScanOptions& o) { o.help = true; }},
    {"--version", [](ScanOptions& o) { o.version = true; }},
};

// What the options say together that each alone does not.
std::string CombinationError(const std::vector<std::string>& seen, const ScanOptions& options) {
  const auto has = [&seen](const char* name) {
    return std::find(seen.begin(), seen.end(), name) != seen.end();
  };
  // The checks run in this order, so only the first contradiction found is reported.
  if (has("--exclude") && has("--no-exclude")) return "--exclude and --no-exclude contradict";
  if (has("--skip-cd-net") && has("--no-skip-cd-net")) {
    return "--skip-cd-net and --no-skip-cd-net contradict";
  }
  // An undo folder given without --repair is an error even though nothing else conflicts.
  if (options.undo_dir && !options.repair) return "--undo-dir goes with --repair";
  return {};
}

}  // namespace

ParsedOptions ParseScanOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  std::vector<std::string> seen;
  for (std::size_t at = 0; at < args.size(); ++at) {
    const std::string& arg = args[at];
    // "--format=csv" splits at the first '=', so the value may itself hold '=' and the name is the
    // part before it.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    // Repeats are judged by name whatever the spelling: "--areas HKCU --areas=HKLM" and "--quiet
    // --quiet" are both refused.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      parsed.error = name + " is given twice";
      return parsed;
    }
    const auto value_option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                           [&name](const ValueOption& o) { return name == o.name; });
    if (value_option != std::end(kValueOptions)) {
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (at + 1 < args.size()) {
        // The next argument is taken as the value whatever it looks like: "--output --quiet"
        // writes to a file named --quiet.
        value = args[++at];
      } else {
        parsed.error = name + " needs a value";
        return parsed;
      }
      // The name is noted in `seen` only after apply succeeds, and the first error ends the parse.
      parsed.error = value_option->apply(parsed.options, value);
      if (!parsed.error.empty()) return parsed;
      seen.push_back(name);
      continue;
    }
    const auto flag = std::find_if(std::begin(kFlagOptions), std::end(kFlagOptions),
                                   [&arg](const FlagOption& o) { return arg == o.name; });
    if (flag != std::end(kFlagOptions)) {
      flag->apply(parsed.options);
      seen.push_back(arg);
      continue;
    }
    if (equals != std::string::npos &&
        std::any_of(std::begin(kFlagOptions), std::end(kFlagOptions),
                    [&name](const FlagOption& o) { return name == o.name; })) {
      parsed.error = name + " takes no value";
    } else {
      // Anything starting with "-" is an unknown option; any other word is an unexpected argument.
      parsed.error = arg.rfind("-", 0) == 0 ? "unknown option '" + arg + "'"
                                            : "unexpected argument '" + arg + "'";
    }
    return parsed;
  }
  // Reached only when every argument was accepted; an empty error means the options are usable.
  parsed.error = CombinationError(seen, parsed.options);
  return parsed;
}

void MakePathsAbsolute(ScanOptions& options, const std::string& current_folder) {
  for (std::optional<std::string>* path : {&options.exclude_file, &options.output, &options.undo_dir}) {
    // Only the names that were given change; each is resolved with common::FullPath against
    // current_folder.
    if (*path) **path = common::FullPath(**path, current_folder);
  }
}

std::string UsageErrorLine(const std::string& error) {
  return "tidescan: " + error + " (see tidescan --help)";
}

const char* FormatName(Format format) {
  for (const auto& [text, each] : kFormats) {
    if (each == format) return text;
  }
  // A Format without an entry in kFormats gives an empty name.
  return "";
}

std::string HelpText() {
  return "Usage: tidescan [options]\n"
         "Scans the registry for values that point at missing files, classes and\n"
         "type libraries, as tidemark does, and reports one record per problem.\n"
         "\n"
         "  --areas LIST        area codes separated by commas (HKCU,HKU,HKLM,DLL,\n"
         "                      VDD,FONT,IFA,COM) or 'all'; default: the areas\n"
         "                      checked in tidemark\n"
         "  --exclude FILE      the exclusion rules to honour; default: Exclude.lst\n"
         "                      beside the program\n"
         "  --no-exclude        honour no exclusion rules\n"
         "  --skip-cd-net       leave out references to CD-ROM and network drives\n"
         "  --no-skip-cd-net    list them; default for both: tidemark's choice\n"
         "  --format FORMAT     table, csv, json or jsonl; default: table on a\n"
         "                      console, jsonl when the output is redirected\n"
         "  --output FILE       write the records to FILE instead\n"
         "  --repair            delete every value found, after saving them all in\n"
         "                      an undo file (a .reg file)\n"
         "  --undo-dir DIR      where the undo file goes; default: Backups beside\n"
         "                      the program\n"
         "  --quiet             no progress\n"
         "  --help, --version\n"
         "\n"
         "Relative file and folder names are read against the current folder.\n"
         "Elevated, tidescan opens keys as tidemark does; otherwise for reading\n"
         "only, and keys that need administrator rights may be missing. The\n"
         "summary counts, per area, the keys that could not be read (access\n"
         "denied, gone, other) and says whether tidescan ran elevated.\n"
         "\n"
         "Exit status: 0 no problems, 1 problems found (or repaired), 2 bad usage,\n"
         "3 failure (also when nothing of a chosen area could be read),\n"
         "130 interrupted by Ctrl+C (the records found so far are written and\n"
         "marked incomplete).\n";
}

}  // namespace console
