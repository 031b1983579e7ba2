// What text a Windows file system can have a file or folder by.
#pragma once

#include <string_view>

namespace scan {

// True for a text that names nothing on any Windows file system: it holds
// a character no name may hold (a quote, "<", ">", "|", "*", "?", a control
// character), a colon inside a folder's name (a second drive reference, as
// in "C:\WINDOWS\system32\C:\App", or a word before the drive, as in
// "Rundll32 C:\x.dll"), more colons in its last name than a stream's
// "name:stream:$TYPE" takes, or a name of more than 255 UTF-16 units.
// Windows answers such a text that the name is invalid, an answer the file
// check takes for "cannot be examined": the check does not ask about it.
bool CannotExist(std::string_view path);

}  // namespace scan
