// The steps of a file replace over the Win32 file API: the folder opened
// and checked (unlinked_files.h), CreateFileW with CREATE_NEW, WriteFile,
// FlushFileBuffers, MoveFileExW. Tests derive from it to make one step fail
// on real files.
#pragma once

#include <string>

#include "platform/file_replace.h"
#include "platform/win32/handle_owners.h"

namespace platform {

class Win32FileReplaceSteps : public FileReplaceSteps {
 public:
  bool OpenFolder(const std::string& folder) override;
  bool Create(const std::string& temporary) override;
  bool Write(const std::string& bytes) override;
  bool Flush() override;
  void Close() override { file_.reset(); }
  bool Move(const std::string& temporary, const std::string& path) override;
  void Remove(const std::string& temporary) override;
  void CloseFolder() override { folder_.reset(); }

 private:
  UniqueHandle folder_;
  UniqueHandle file_;
};

}  // namespace platform
