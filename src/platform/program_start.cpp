#include "platform/program_start.h"

namespace platform {

unsigned long StartProgramThrough(const ProgramStarters& starters, const std::string& path,
                                  const std::string& folder) {
  const unsigned long error = starters.create_process(path, folder);
  if (error != kErrorElevationRequired) return error;
  return starters.shell_open(path, folder);
}

}  // namespace platform
