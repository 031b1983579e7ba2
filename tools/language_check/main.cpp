// language_check ENGLISH.lng PATH...: holds every language of the files
// (a folder stands for its *.lng files) against the English texts of the
// first file and prints one line per fault. Exit status 0 when there is
// none, 1 when there are faults, 2 when a file cannot be read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "language_check.h"
#include "language_file.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files a path names: a folder's *.lng files in name order, or the file.
std::vector<fs::path> FilesOf(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(path))
    if (entry.path().extension() == ".lng") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Prints the faults of every language of `content`; returns their number.
std::size_t CheckFile(const std::string& name, const std::string& content, const phrasebook::TextTable& english) {
  std::vector<phrasebook::LanguageSection> sections = phrasebook::ParseLanguageFile(content);
  if (sections.empty()) {
    std::cout << name << ": " << language_check::FaultName(language_check::Fault::kNoLanguage)
              << ": the file has no [Language] section\n";
    return 1;
  }
  std::size_t faults = 0;
  for (const std::string& language : phrasebook::LanguageNames(sections)) {
    for (const auto& finding : language_check::CheckLanguage(english, phrasebook::TextsOf(sections, language))) {
      std::cout << name << " [" << language << "] " << finding.id << ": "
                << language_check::FaultName(finding.fault) << ": " << finding.detail << "\n";
      ++faults;
    }
  }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: language_check ENGLISH.lng FILE-OR-FOLDER...\n";
    return 2;
  }
  const std::optional<std::string> reference = ReadFile(argv[1]);
  const phrasebook::TextTable english =
      reference ? phrasebook::TextsOf(phrasebook::ParseLanguageFile(*reference), phrasebook::kDefaultLanguage)
                : phrasebook::TextTable{};
  if (english.empty()) {
    std::cerr << "language_check: no [English] texts in " << argv[1] << "\n";
    return 2;
  }
  std::size_t files = 0, faults = 0;
  for (int i = 2; i < argc; ++i) {
    for (const fs::path& file : FilesOf(argv[i])) {
      const std::optional<std::string> content = ReadFile(file);
      if (!content) {
        std::cerr << "language_check: cannot read " << file.string() << "\n";
        return 2;
      }
      faults += CheckFile(file.filename().string(), *content, english);
      ++files;
    }
  }
  std::cout << files << " language files checked, " << faults << " faults\n";
  return faults == 0 ? 0 : 1;
}
