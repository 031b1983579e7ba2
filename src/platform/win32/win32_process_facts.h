// The facts of the running process, read from its access token.
#pragma once

#include "platform/process_facts.h"

namespace platform {

// Unknown facts (a token that cannot be read) read as false: not elevated,
// not the system account, the careful assumptions for a scan.
ProcessFacts CurrentProcessFacts();

}  // namespace platform
