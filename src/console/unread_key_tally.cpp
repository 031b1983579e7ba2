#include "console/unread_key_tally.h"


#include "platform/registry.h"

namespace console {

void UnreadKeyTally::Observe(const std::string& area, long status) {
  // The scan enters the areas one after another: the last is the current one.
  if (areas_.empty() || areas_.back().unread.area != area) areas_.push_back({{area}, 0});
  Area& current = areas_.back();
  switch (status) {
    case platform::kOk:
      ++current.opened;
      break;
    case platform::kAccessDenied:
      ++current.unread.access_denied;
      break;
    case platform::kNotFound:
    case platform::kBadKey:
    case platform::kKeyDeleted:
      ++current.unread.gone;
      break;
    default:
      ++current.unread.other;
  }
}

std::vector<UnreadKeys> UnreadKeyTally::Of(const std::vector<std::string>& areas) const {
  std::vector<UnreadKeys> result;
  for (const std::string& code : areas) {
    UnreadKeys unread{code};
    for (const Area& area : areas_) {
      if (area.unread.area != code) continue;
      unread = area.unread;
      unread.nothing_read = area.opened == 0 && unread.total() > 0;
    }
    result.push_back(unread);
  }
  return result;
}

}  // namespace console
