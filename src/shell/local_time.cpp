/*
 * Reads the system's local clock into a backup::Moment.
 */
#include "shell/local_time.h"

#include <windows.h>

namespace shell {

backup::Moment LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // Day, month, year order; milliseconds are dropped.
  return {{now.wDay, now.wMonth, now.wYear}, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace shell
