// Decides whether a text from the registry refers to a file or folder that
// exists. Lenient: whatever cannot be judged counts as sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"

namespace scan {

// The text with a trailing "\" ("" stays "").
std::string addslash(const std::string& lzPathName);

class FileReferenceCheck {
 public:
  explicit FileReferenceCheck(platform::FileSystem& files) : files_(files) {}

  // True when the reference in sPath is sound or cannot be judged. A list
  // of two or more entries separated by ";" is False only when every entry
  // is; an entry without a drive reference cannot be judged. Nor can a
  // reference on a drive beyond T:, or on one the process does not have,
  // that does not answer or whose type is unknown. Entries separated by ","
  // (the whole text or one ";" entry) are such a list when two or more of
  // them hold a drive reference; a single drive path followed by "," and an
  // icon index or arguments is one reading, cut at the first ",".
  bool CheckValid(std::string sPath);
  // True when sPath names a file in the Windows folder (only for a name
  // without ":"), its "system\" or its "system32\" folder (or, as
  // CheckFileExists asks it, SysWOW64).
  bool CheckInSysFolders(const std::string& sPath);
  std::string WinDir();
  // False only when the path names nothing (or cannot be a path).
  bool CheckFolderExists(const std::string& path);
  bool CheckFileExists(const std::string& path);
  // Both ask a path below <Windows>\Sysnative (the name 32-bit programs
  // give the 64-bit System32; this 64-bit process has no such folder) as
  // the same path below System32, and a scan remembers the answer by that
  // path. Then they ask a missing path below <Windows>\System32 again in
  // SysWOW64 (see system32_redirection.h): what 32-bit programs register
  // names System32 and means SysWOW64. Sound when either has it. The
  // mapping makes no copy of a path that is not below the Windows folder.
  std::string SpecialFolderPath(int csidl);

  // A scan asks about the same paths again and again (one missing program
  // is named by many values, and each reading of a value asks about its
  // path more than once). Between BeginScan and EndScan every answer of
  // the file system is remembered by its path and given again without
  // asking; outside a scan each question goes to the file system. A file
  // created during a scan may go unseen until the next scan; every scan
  // starts with an empty memory.
  void BeginScan();
  void EndScan();

  // The system's drives; within a scan asked once (each drive's type and
  // readiness is a question to its device, and the CD-ROM/network filter
  // asks per row).
  const std::vector<platform::Drive>& Drives();

 private:
  // A text (or a ";" entry) that is a list of drive paths separated by ","
  // is judged entry by entry, as a ";" list is; any other text is one
  // CheckDriveReading.
  bool CheckEntryReading(std::string t);
  // One reading from its first drive reference on; False when it has none.
  bool CheckDriveReading(std::string t);
  // Whether what a path on the drive of `letter` names can be known: the
  // process has the drive, it answers, and its type is known.
  bool CanJudgeDrive(char letter);
  // CanJudgeDrive for a text that begins with a drive root ("X:\"); any
  // other text is judged.
  bool CanJudgeDriveOf(const std::string& text);
  // The file system's answers, from the scan's memory within a scan.
  bool FileThere(const std::string& path);
  // WinDir without a copy: both existence questions compare with it.
  const std::string& WindowsFolder();
  bool FolderMayBeThere(const std::string& path);

  // What `path` names, asked once per scan: one question answers both
  // whether it is a file and whether it is a folder. Windows paths ignore
  // letter case, so paths are the same when they differ only in the case
  // of ASCII letters. Other letters count as they are: paths that differ
  // only in the case of a non-ASCII letter are asked about once each, which
  // costs a question but never gives a wrong answer (how such letters fold
  // depends on the volume).
  platform::PathKind RememberedKind(const std::string& path);

  platform::FileSystem& files_;
  std::optional<std::string> windows_folder_;  // fetched once; it does not change while we run
  bool remembering_ = false;
  // Paths hash and compare with their ASCII letters upper-cased, so a
  // lookup needs no upper-case copy of the path.
  struct AsciiCaseless {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  std::unordered_map<std::string, platform::PathKind, AsciiCaseless, AsciiCaseless> answers_;
  std::optional<std::vector<platform::Drive>> drives_;  // within a scan
};

}  // namespace scan
