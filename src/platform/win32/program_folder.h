// The folders of the running program, UTF-8.
#pragma once

#include <string>

namespace platform {

// Where the program's clip and its language library are; no trailing backslash.
std::string ProgramFolder();
// The process's current folder as Windows reports it: no trailing
// backslash but for a drive's root ("C:\"). Empty when it cannot be read.
std::string CurrentFolder();

}  // namespace platform
