// Starts other programs by their full path.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/handle_owners.h"

namespace platform {

// Starts the program file `application` (UTF-8) with `command_line` (the
// whole line, the quoted program path first) and its window shown as `show`
// (an SW_ value), without waiting. The path is the application name, so a
// space in a folder's name can never split it. Returns the process handle,
// or none when it cannot start.
UniqueHandle StartProcess(const std::string& application, const std::string& command_line,
                          WORD show);

// Starts the program file at `path` (UTF-8) with no arguments, shown
// normally, in the caller's working folder, without waiting for it. A
// program that asks for elevation, started from one that has none, is
// started through the shell, which asks the user's consent. False when it
// cannot start or the consent is refused; nothing is shown either way.
bool StartProgram(const std::string& path);

// The two ways StartProgram tries, each starting `path` with no arguments,
// shown normally, with `folder` (UTF-8) as its working folder, and answering
// ERROR_SUCCESS or the Win32 error: CreateProcessW, and the shell's "open",
// which shows the consent prompt for a program that asks for elevation and
// shows no error boxes of its own.
DWORD CreateProgramProcess(const std::string& path, const std::string& folder);
DWORD ShellOpenProgram(const std::string& path, const std::string& folder);

}  // namespace platform
