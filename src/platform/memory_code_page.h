// The ANSI code page of the in-memory file system: Windows-1252, the code
// page of western Windows. Text files go through it as they go through the
// system's code page on Windows, so a character it lacks is lost as "?".
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves unused
// read as the control characters of the same number, as Windows reads them.
std::string Windows1252ToUtf8(std::string_view bytes);
// UTF-8 as Windows-1252; every character the code page lacks, and every
// byte that is not UTF-8, becomes "?". (Windows may write a look-alike
// instead, a "best fit": the character is lost all the same.)
std::string Utf8ToWindows1252(std::string_view text);

}  // namespace platform
