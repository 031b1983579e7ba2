// Starting one of the suite's programs, and what happens when Windows
// answers that the program asks for elevation: language runs as the user
// who started it, tidemark asks for administrator rights, and CreateProcessW
// cannot start the one from the other. The shell can: it shows the consent
// prompt first.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The Win32 error codes the decision looks at.
inline constexpr unsigned long kErrorElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED
inline constexpr unsigned long kErrorCancelled = 1223;         // ERROR_CANCELLED

// One way of starting the program file `path` (full path, UTF-8) with
// `folder` as its working folder, not waiting for it: 0 when it started,
// otherwise the Win32 error code.
using ProgramStart = std::function<unsigned long(const std::string& path, const std::string& folder)>;

struct ProgramStarters {
  ProgramStart create_process;  // CreateProcessW
  ProgramStart shell_open;      // ShellExecuteExW's "open", which may ask for consent
};

// Starts `path` in `folder` through `starters.create_process`; only when
// that answers kErrorElevationRequired, through `starters.shell_open` with
// the same path and folder. Whatever that answers, a refused consent prompt
// (kErrorCancelled) included, is the end of it: nothing is retried and
// nothing is shown. Returns 0 when the program started, otherwise the error
// of the last way tried.
unsigned long StartProgramThrough(const ProgramStarters& starters, const std::string& path,
                                  const std::string& folder);

}  // namespace platform
