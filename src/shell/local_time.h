// The local time now, as the backup folder's file names want it.
#pragma once

#include "backup/backup_names.h"

namespace shell {

backup::Moment LocalNow();

}  // namespace shell
