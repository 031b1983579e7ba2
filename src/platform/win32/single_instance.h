// One running copy of a program per session: the first copy holds a named
// mutex for as long as it lives; a later copy finds the name taken.
#pragma once

#include <windows.h>

#include "platform/win32/handle_owners.h"

namespace platform {

class SingleInstance {
 public:
  // Takes the name (e.g. L"Local\\HivecareTidemark"); false when another
  // copy holds it already. A name that cannot be made at all does not stop
  // the program.
  bool Claim(const wchar_t* name);

 private:
  UniqueHandle mutex_;
};

}  // namespace platform
