// Starting something as the signed-in user from a program that runs as
// administrator: the shell that owns the desktop (Explorer) runs with the
// user's own, unelevated rights, and whatever it opens gets those rights.
#pragma once

#include <string>

namespace platform {

// Asks the desktop's shell to "open" `target` (a file, program or web
// address, UTF-8) with `folder` (UTF-8) as the working folder, shown
// normally. The shell is reached through its window list, the desktop's
// browser and view, and the view's automation object. False when there is
// no desktop shell (another shell, none at all) or any step fails; then
// nothing was opened.
bool OpenThroughDesktopShell(const std::string& target, const std::string& folder);

}  // namespace platform
