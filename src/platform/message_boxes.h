// The message boxes the system shows, behind one seam so that tests can
// answer them. Styles and answers are the Windows numbers (MB_*, ID*).
#pragma once

#include <string>

namespace platform {

// Message box styles and answers, by their Windows numbers.
enum MessageStyle : unsigned {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbYesNo = 0x4,
  kMbIconQuestion = 0x20,
  kMbIconExclamation = 0x30,
  kMbIconWarning = 0x30,
  kMbIconInformation = 0x40,
  kMbDefButton2 = 0x100,
};
enum MessageAnswer : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows `text` with `title` over `owner` (a window handle, or null) and
  // returns the button pressed.
  virtual int Show(void* owner, const std::string& text, const std::string& title,
                   unsigned style) = 0;
};

}  // namespace platform
