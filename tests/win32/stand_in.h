// The stand-in for the programs of the suite in the start tests
// (stand_in_program.exe, built beside the tests), and what it wrote when it
// was started: how, where, and by which program.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace stand_in {

// The stand-in program beside the running test.
inline std::filesystem::path Binary() {
  wchar_t own[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  return std::filesystem::path(own).parent_path() / L"stand_in_program.exe";
}

// The lines a stand-in copied to `program` wrote when it was started (the
// path it was started as, a space, its argument count), waiting up to 20 s
// for `count` of them.
inline std::vector<std::string> Starts(const std::filesystem::path& program, size_t count) {
  std::vector<std::string> lines;
  for (int tries = 0; tries < 200; ++tries) {
    lines.clear();
    std::ifstream record(std::filesystem::path(program.wstring() + L".started"));
    for (std::string line; std::getline(record, line);) lines.push_back(line);
    if (lines.size() >= count) break;
    Sleep(100);
  }
  return lines;
}

// The working folder (UTF-8) the stand-in at `program` last started in;
// read after Starts has seen the start.
inline std::string WorkingFolder(const std::filesystem::path& program) {
  std::ifstream record(std::filesystem::path(program.wstring() + L".folder"));
  std::string folder;
  std::getline(record, folder);
  return folder;
}

// The file name of the program that last started the stand-in at
// `program` (its parent process); read after Starts has seen the start.
inline std::string Parent(const std::filesystem::path& program) {
  std::ifstream record(std::filesystem::path(program.wstring() + L".parent"));
  std::string parent;
  std::getline(record, parent);
  return parent;
}

}  // namespace stand_in
