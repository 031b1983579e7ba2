// A message box a fake window was asked to show.
#pragma once

#include <string>

namespace fakes {

struct ShownMessage {
  std::string text;
  std::string title;
  unsigned style = 0;
  bool operator==(const ShownMessage&) const = default;
};

}  // namespace fakes
