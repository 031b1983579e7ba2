// File security as Windows keeps it.
#pragma once

#include "platform/file_access.h"

namespace platform {

class Win32FileAccess : public FileAccess {
 public:
  std::optional<SecurityFacts> Query(const std::string& path) override;
  bool MakeAdministratorsOnly(const std::string& path) override;
  bool CreateAdministratorsOnlyFolder(const std::string& path) override;
};

}  // namespace platform
