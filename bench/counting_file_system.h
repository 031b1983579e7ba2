// A file system that passes every call on and counts the existence
// questions (FileExists, QueryFolder, QueryPath): how many a scan asks.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace bench {

// Only the three existence queries raise the counter. Every other call is passed on unchanged, so
// a counted scan does the same file work as an uncounted one. Callers reset the counter before a
// step and read it afterwards.
class CountingFileSystem : public platform::FileSystem {
 public:
  // Keeps a reference, so the wrapped file system must outlive this object.
  explicit CountingFileSystem(platform::FileSystem& files) : files_(files) {}

  long queries() const { return queries_; }
  void ResetCount() { queries_ = 0; }

  bool FileExists(const std::string& path) override {
    // The count is raised before the call is forwarded, so a query that finds nothing or fails
    // still counts.
    ++queries_;
    return files_.FileExists(path);
  }
  platform::FolderState QueryFolder(const std::string& path) override {
    ++queries_;
    return files_.QueryFolder(path);
  }
  platform::PathKind QueryPath(const std::string& path) override {
    ++queries_;
    return files_.QueryPath(path);
  }
  // Drive lists, folder listings and file reads or writes are not existence questions and are not
  // counted.
  std::vector<platform::Drive> Drives() override { return files_.Drives(); }
  std::string WindowsFolder() override { return files_.WindowsFolder(); }
  std::string SpecialFolderPath(int csidl) override { return files_.SpecialFolderPath(csidl); }
  std::vector<platform::FileEntry> ListFolder(const std::string& path) override {
    return files_.ListFolder(path);
  }
  bool ReadFile(const std::string& path, std::string* bytes) override {
    return files_.ReadFile(path, bytes);
  }
  bool ReplaceFileWith(const std::string& path, const std::string& bytes) override {
    return files_.ReplaceFileWith(path, bytes);
  }
  bool ReplaceFileFrom(const std::string& path, const platform::ByteSource& source) override {
    return files_.ReplaceFileFrom(path, source);
  }
  bool ReadTextFile(const std::string& path, std::string* utf8) override {
    return files_.ReadTextFile(path, utf8);
  }
  bool ReplaceTextFile(const std::string& path, const std::string& utf8) override {
    return files_.ReplaceTextFile(path, utf8);
  }
  bool CreateFolder(const std::string& path) override { return files_.CreateFolder(path); }
  platform::NewFile CreateNewFile(const std::string& path) override {
    return files_.CreateNewFile(path);
  }
  bool RemoveFile(const std::string& path) override { return files_.RemoveFile(path); }

 private:
  platform::FileSystem& files_;
  // Starts at zero; only ResetCount sets it back.
  long queries_ = 0;
};

}  // namespace bench
