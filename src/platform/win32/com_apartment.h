// The thread's COM apartment, single-threaded as a thread with windows
// needs it: screen readers' questions to the windows arrive through it
// (an accessible object is handed out by marshalling), and the shell's
// calls expect it. Left again when the owner goes.
#pragma once

#include <objbase.h>

namespace platform {

class ComApartment {
 public:
  ComApartment()
      : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED |
                                                       COINIT_DISABLE_OLE1DDE))) {}
  ~ComApartment() {
    if (entered_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool entered_;
};

}  // namespace platform
