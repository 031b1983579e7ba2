// File security in memory, for tests: each path has the facts a test gave
// it; a path without any reads as administrators-only.
#pragma once

#include <map>
#include <string>

#include "platform/file_access.h"
#include "platform/memory_file_system.h"

namespace platform {

class MemoryFileAccess : public FileAccess {
 public:
  // The facts of a folder or file only administrators may use.
  static SecurityFacts AdministratorsOnly();
  // Facts whose owner is `owner_sid` and whose list is `dacl`.
  static SecurityFacts Owned(const std::string& owner_sid, std::vector<AccessEntry> dacl);

  void Set(const std::string& path, SecurityFacts facts);
  std::optional<SecurityFacts> Query(const std::string& path) override;
  bool MakeAdministratorsOnly(const std::string& path) override;
  // Makes the folder in `files` (a test's own), and records it as made.
  bool CreateAdministratorsOnlyFolder(const std::string& path) override;

  MemoryFileSystem* files = nullptr;
  bool refuse_changes = false;  // MakeAdministratorsOnly fails
  std::map<std::string, SecurityFacts> facts;
  std::vector<std::string> made_administrators_only;
  std::vector<std::string> created_administrators_only;
};

}  // namespace platform
