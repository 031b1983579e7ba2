// What the rights tidescan runs with mean for its scan: how it opens keys
// and what it tells the user about the keys it may not see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/scan_records.h"
#include "platform/process_facts.h"

namespace console {

// Elevated, keys are opened as tidemark's elevated scan opens them, so both
// list the same rows; otherwise for reading only, which every key a user
// may read allows.
std::uint32_t ScanAccessFor(const platform::ProcessFacts& process);

// The lines (without the program's name) that say which chosen areas the
// process's rights may leave incomplete or point elsewhere than meant.
std::vector<std::string> RightsNotes(const platform::ProcessFacts& process,
                                     const std::vector<std::string>& areas);

// A line for each area of which nothing could be read; none when every
// area was read at least in part.
std::vector<std::string> UnreadAreaNotes(const std::vector<UnreadKeys>& areas);

}  // namespace console
