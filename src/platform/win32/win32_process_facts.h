// The facts of the running process, read from its access token.
#pragma once

#include <string>

#include "platform/process_facts.h"

namespace platform {

// Unknown facts (a token that cannot be read) read as false: not elevated,
// not the system account, the careful assumptions for a scan.
ProcessFacts CurrentProcessFacts();
// The running user's SID as a string; empty when the token cannot be read.
std::string CurrentUserSid();

}  // namespace platform
