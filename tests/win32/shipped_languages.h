// The language files beside a Windows test, read as the language library
// reads them: every "*.lng" in the folder, by file name, sections as they
// stand. The files, not a list in a test, say which languages there are.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "language_file.h"

namespace suite_test {

inline std::vector<std::filesystem::path> LanguageFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == L".lng") files.push_back(entry.path());
  }
  std::ranges::sort(files);
  return files;
}

inline std::vector<phrasebook::LanguageSection> SectionsOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return phrasebook::ParseLanguageFile(content);
}

inline std::vector<phrasebook::LanguageSection> SectionsIn(const std::filesystem::path& folder) {
  std::vector<phrasebook::LanguageSection> sections;
  for (const auto& file : LanguageFilesIn(folder)) {
    for (auto& section : SectionsOf(file)) sections.push_back(std::move(section));
  }
  return sections;
}

}  // namespace suite_test
