// The file reference check: cuts a registry text down to the file it may
// name and tries several readings of it; any reading that names something
// makes the reference sound.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/strings.h"
#include "scan/file_reference_check.h"
#include "scan/path_syntax.h"
#include "scan/system32_redirection.h"

namespace scan {

using common::Before;
using common::Trim;

std::string addslash(const std::string& lzPathName) {
  if (lzPathName.empty() || lzPathName.back() == '\\') return lzPathName;
  return lzPathName + '\\';
}

std::string FileReferenceCheck::WinDir() { return WindowsFolder(); }

const std::string& FileReferenceCheck::WindowsFolder() {
  if (!windows_folder_) windows_folder_ = Trim(files_.WindowsFolder());
  return *windows_folder_;
}

void FileReferenceCheck::BeginScan() {
  answers_.clear();
  drives_.reset();
  remembering_ = true;
}

void FileReferenceCheck::EndScan() {
  remembering_ = false;
  answers_ = {};  // gives the memory back, not only the entries
  drives_.reset();
}

const std::vector<platform::Drive>& FileReferenceCheck::Drives() {
  if (!remembering_ || !drives_) drives_ = files_.Drives();
  return *drives_;
}

// A relative path is taken from the current directory, which the text
// lookup keeps at the program folder throughout a scan (it looks up texts
// at every value): within one scan a path's text tells what it names.
std::size_t FileReferenceCheck::AsciiCaseless::operator()(std::string_view path) const {
  return common::HashIgnoringAsciiCase(path);
}

bool FileReferenceCheck::AsciiCaseless::operator()(std::string_view a, std::string_view b) const {
  return common::EqualIgnoringAsciiCase(a, b);
}

platform::PathKind FileReferenceCheck::RememberedKind(const std::string& path) {
  const auto known = answers_.find(std::string_view(path));
  if (known != answers_.end()) return known->second;
  const platform::PathKind kind = files_.QueryPath(path);
  answers_.emplace(path, kind);
  return kind;
}

// Whatever could not be examined counts as there (unknown).
bool FileReferenceCheck::FolderMayBeThere(const std::string& path) {
  if (remembering_) {
    const platform::PathKind kind = RememberedKind(path);
    return kind == platform::PathKind::kFolder || kind == platform::PathKind::kUnknown;
  }
  return files_.QueryFolder(path) != platform::FolderState::kNotFound;
}

bool FileReferenceCheck::FileThere(const std::string& path) {
  if (remembering_) return RememberedKind(path) == platform::PathKind::kFile;
  return files_.FileExists(path);
}

// A text that no file system can have a file or folder by is not asked
// about: asking costs a lookup (in system32, a large one, for the second
// drive reference the system folders' reading makes of every drive path),
// and Windows would answer that the name is invalid, which counts as
// "cannot be examined". Both questions ask a Sysnative path as the System32
// path it means (this process has no Sysnative folder), and then ask a
// System32 path that is missing in SysWOW64 too.
bool FileReferenceCheck::CheckFolderExists(const std::string& path) {
  if (CannotExist(path)) return false;
  const std::optional<std::string> system32 = System32ForSysnative(path, WindowsFolder());
  const std::string& asked = system32 ? *system32 : path;
  if (FolderMayBeThere(asked)) return true;
  const std::optional<std::string> redirected = SysWow64Counterpart(asked, WindowsFolder());
  return redirected && FolderMayBeThere(*redirected);
}

bool FileReferenceCheck::CheckFileExists(const std::string& path) {
  if (CannotExist(path)) return false;
  const std::optional<std::string> system32 = System32ForSysnative(path, WindowsFolder());
  const std::string& asked = system32 ? *system32 : path;
  if (FileThere(asked)) return true;
  const std::optional<std::string> redirected = SysWow64Counterpart(asked, WindowsFolder());
  return redirected && FileThere(*redirected);
}

// An elevated program runs in a logon session of its own: it does not see
// the user's mapped network drives or subst drives; an unplugged stick has
// no letter at all; a card reader or CD-ROM drive without its medium does
// not answer. What a path on such a drive names cannot be known here.
bool FileReferenceCheck::CanJudgeDrive(char letter) {
  const char upper = common::UpperAscii(letter);
  for (const platform::Drive& drive : Drives()) {
    if (drive.letter == upper) return drive.ready && drive.type != platform::kDriveUnknown;
  }
  return false;
}

bool FileReferenceCheck::CanJudgeDriveOf(const std::string& text) {
  if (text.size() < 3 || text.compare(1, 2, ":\\") != 0) return true;
  return CanJudgeDrive(text[0]);
}

std::string FileReferenceCheck::SpecialFolderPath(int csidl) {
  return files_.SpecialFolderPath(csidl);
}

bool FileReferenceCheck::CheckInSysFolders(const std::string& sPath) {
  const std::string windows = addslash(WinDir());
  if (sPath.find(':') == std::string::npos && CheckFileExists(windows + sPath)) return true;
  if (CheckFileExists(windows + "system\\" + sPath)) return true;
  return CheckFileExists(windows + "system32\\" + sPath);
}

namespace {

// Step 6: a path followed by an icon index, a switch or a list keeps only
// what stands before the first separator of each kind.
std::string DropArguments(std::string t) {
  for (const char* separator : {",", " /", " -", ";"}) t = Trim(Before(t, separator));
  return t;
}

bool IsJudgedDrive(char letter) {
  const char upper = common::UpperAscii(std::string(1, letter))[0];
  return upper >= 'A' && upper <= 'T';
}

// A reading that no Windows path can be: a path escaped inside JSON or a
// script ("C:\\Users\\..."), or one holding a character Windows never
// allows in a path. Such text is not a file reference, so it is not judged.
bool CannotBeAPath(const std::string& reading) {
  // From the backslash of the drive's ":\" on: "C:\\x" is escaped too.
  if (reading.find("\\\\", 2) != std::string::npos) return true;
  return std::any_of(reading.begin(), reading.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || std::strchr("<>|?*", c) != nullptr;
  });
}

// The non-blank entries of a text separated by `separator`.
std::vector<std::string> ListEntries(const std::string& text, char separator) {
  std::vector<std::string> entries;
  for (std::string& entry : common::Split(text, separator)) {
    if (!Trim(entry).empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

// Whether the text holds a drive reference: ":\" with a character before it.
bool HoldsDrive(const std::string& text) {
  const std::size_t drive = text.find(":\\");
  return drive != std::string::npos && drive != 0;
}

// The non-blank entries of a text separated by ",", when two or more of
// them hold a drive reference; none otherwise. One drive path followed by
// an icon index or a function's name ("x.dll,3", "x.dll,Entry") is no list.
std::vector<std::string> CommaListEntries(const std::string& text) {
  if (text.find(',') == std::string::npos) return {};
  std::vector<std::string> entries = ListEntries(text, ',');
  if (std::count_if(entries.begin(), entries.end(), HoldsDrive) < 2) return {};
  return entries;
}

}  // namespace

bool FileReferenceCheck::CheckValid(std::string sPath) {
  std::string t = std::move(sPath);
  if (CheckFolderExists(t)) return true;
  if (CheckFileExists(t)) return true;

  t = common::ReplaceAll(t, "\"", "");
  t = common::ReplaceAll(t, "Rundll32", "");
  t = common::ReplaceAll(t, "RunDll32", "");

  // A list of paths (a search path, a module path) is sound while any of
  // its entries may be: a repair deletes the whole value, never one entry.
  const std::vector<std::string> entries =
      t.find(';') == std::string::npos ? std::vector<std::string>{} : ListEntries(t, ';');
  if (entries.size() < 2) return CheckEntryReading(std::move(t));
  for (const std::string& entry : entries) {
    if (!HoldsDrive(entry)) return true;  // cannot be judged
    if (CheckEntryReading(entry)) return true;
  }
  return false;
}

// Drive paths separated by "," (Winlogon's Userinit, "C:\x\a.exe,C:\y\b.exe,")
// are a list too, judged as a ";" list is. An entry without a drive
// reference keeps the list, and the first entry with one reads as the whole
// text would (that reading stops at the first ","): a list is never judged
// more strictly than the one reading of the text.
bool FileReferenceCheck::CheckEntryReading(std::string t) {
  const std::vector<std::string> entries = CommaListEntries(t);
  if (entries.empty()) return CheckDriveReading(std::move(t));
  for (const std::string& entry : entries) {
    if (!HoldsDrive(entry)) return true;  // cannot be judged
    if (CheckDriveReading(entry)) return true;
  }
  return false;
}

bool FileReferenceCheck::CheckDriveReading(std::string t) {
  // Start at the drive letter of the first drive reference.
  const std::size_t drive = t.find(":\\");
  if (drive == std::string::npos || drive == 0) return false;
  // Positions count characters: texts are UTF-8 here.
  t.erase(0, common::PreviousChar(t, drive));
  if (!IsJudgedDrive(t[0]) || !CanJudgeDrive(t[0])) return true;

  t = DropArguments(std::move(t));
  if (CannotBeAPath(t)) return true;
  t = common::ReplaceAll(t, "%SYSTEMROOT%", addslash(WinDir()));
  t = common::ReplaceAll(Trim(Before(t, "%")), "@", "");
  if (CheckFileExists(t)) return true;

  bool result;
  const std::size_t second = t.find(":\\", 2);
  if (second != std::string::npos) {
    // A program followed by a path on another drive: the program must be
    // plausible and the second path must exist. `head` keeps the character
    // before the second drive letter, `part` starts with it; both trimmed.
    const std::size_t letter = common::PreviousChar(t, second);
    const std::string head = Trim(t.substr(0, letter));
    const std::string part = Trim(t.substr(common::PreviousChar(t, letter)));
    const bool head_ok = head.find('.') == std::string::npos || CheckFileExists(head) ||
                         CheckInSysFolders(head);
    // A second path on a drive that cannot be judged may be there.
    result = head_ok &&
             (!CanJudgeDriveOf(part) || CheckFileExists(part) || CheckInSysFolders(part));
  } else {
    result = CheckInSysFolders(t);
    if (!result) {
      // A path followed by plain arguments: read up to a three-letter
      // extension after the first dot.
      const std::size_t dot = t.find('.', 2);
      const std::string head =
          Trim(t.substr(0, dot == std::string::npos ? common::AdvanceChars(t, 0, 3)
                                                    : common::AdvanceChars(t, dot, 4)));
      result = CheckFileExists(head) || CheckInSysFolders(head);
    }
  }
  if (!result) result = CheckFolderExists(t);
  return result;
}

}  // namespace scan
