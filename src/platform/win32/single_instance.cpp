/*
 * Holds a named mutex for the object's lifetime so that later claimants find the name taken.
 */
#include "platform/win32/single_instance.h"

namespace platform {

bool SingleInstance::Claim(const wchar_t* name) {
  mutex_.reset();
  mutex_.reset(CreateMutexW(nullptr, FALSE, name));
  // A failed CreateMutexW leaves mutex_ null, which counts as not taken.
  const bool taken = mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
  if (taken) mutex_.reset();
  return !taken;
}

}  // namespace platform
