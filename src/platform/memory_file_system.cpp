/*
 * Simulates a Windows file system in maps: folders_ and files_ are keyed by the upper-cased
 * absolute path from Key, while each entry keeps its spelling as added for listings. Absolute
 * resolves the drive, the current directory, "." and ".." and the trailing dots and spaces. The
 * existence questions all answer from Kind, which checks refused names, missing drives and
 * unreadable places before any lookup. Saves run ReplaceFileInSteps over the nested Steps, which
 * act on the same maps, and every write or delete passes Writable, so links and junctions are
 * never written through.
 */
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <string_view>

#include "common/strings.h"
#include "common/utf16.h"
#include "platform/memory_code_page.h"

namespace platform {
namespace {

// Characters Windows refuses in a name (a text holding one is an invalid
// name to it). A NUL is not among them: the Windows API ends the text there.
bool HoldsRefusedCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Also needed because strchr finds the string's terminator when searching for NUL.
    if (c == '\0') return false;
    // The cast keeps UTF-8 bytes, negative as char, from passing for control characters.
    return static_cast<unsigned char>(c) < 0x20 || std::strchr("\"<>|*?", c) != nullptr;
  });
}

// Not empty, no NUL, no colon past the drive letter's.
bool CanBePath(std::string_view text) {
  // "C:\a" passes with its colon at 1; "ab:c" (colon at 2), "1:\a" (no letter) and "C:a:b" (second
  // colon) fail.
  if (text.empty() || text.find('\0') != std::string_view::npos) return false;
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return true;
  return colon == 1 && std::isalpha(static_cast<unsigned char>(text[0])) &&
         text.find(':', 2) == std::string_view::npos;
}

// A file system's names hold at most 255 UTF-16 units.
bool HoldsOverlongName(const std::string& absolute) {
  constexpr std::size_t kLongestName = 255;
  // Each name between separators is measured in UTF-16 units, so 128 characters outside the BMP
  // (256 units) are already too long.
  for (const std::string& name : common::Split(absolute, '\\')) {
    if (common::Utf16Length(name) > kLongestName) return true;
  }
  return false;
}

// Windows drops trailing dots and spaces of the last name.
void StripTrailingDotsAndSpaces(std::string* name) {
  while (!name->empty() && (name->back() == '.' || name->back() == ' ')) name->pop_back();
}

std::string Parent(const std::string& absolute) {
  std::size_t slash = absolute.rfind('\\');
  // A separator at index 2 is the root's: "C:\a" gives "C:\" and "C:\" gives itself; with no
  // separator npos is above 2, so "" gives "".
  return slash <= 2 ? absolute.substr(0, 3) : absolute.substr(0, slash);
}

std::string LastName(const std::string& absolute) {
  // npos plus one wraps to 0, so text without a separator comes back whole; a root "C:\" gives "".
  return absolute.substr(absolute.rfind('\\') + 1);
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() {
  AddDrive('C', kDriveFixed);
  // The Windows folder is set before AddFolder reads it; current_directory_ is assigned directly
  // as it is already absolute.
  SetWindowsFolder("C:\\WINDOWS");
  AddFolder(windows_folder_);
  current_directory_ = "C:\\Program Files\\Suite";
  AddFolder(current_directory_);
}

std::string MemoryFileSystem::Absolute(const std::string& path) const {
  // With the default current directory, "d:x" gives "D:\x" since D: is not the current drive, and
  // "sub\..\a. " gives "C:\Program Files\Suite\a".
  if (!CanBePath(path) || HoldsRefusedCharacter(path)) return "";
  std::string text = common::ReplaceAll(path, "/", "\\");
  // Checked after "/" became "\", so "//server" is refused too.
  if (text.rfind("\\\\", 0) == 0) return "";  // no network shares here
  std::string drive = current_directory_.substr(0, 2);
  std::string rest = text;
  if (text.size() >= 2 && text[1] == ':') {
    drive = common::UpperAscii(text.substr(0, 2));
    rest = text.substr(2);
    // "D:name" is relative to the current directory only on its own drive.
    if (rest.empty() || rest[0] != '\\') {
      rest = (drive == common::UpperAscii(current_directory_.substr(0, 2))
                  ? current_directory_.substr(2) + "\\"
                  : "\\") + rest;
    }
  } else if (text[0] != '\\') {
    // text is not empty here, as CanBePath refused empty text.
    rest = current_directory_.substr(2) + "\\" + text;
  }
  std::vector<std::string> names;
  for (std::string& name : common::Split(rest, '\\')) {
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // ".." at the root stays at the root instead of failing.
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(std::move(name));
  }
  if (!names.empty()) {
    // A last name of only dots and spaces, such as "...", strips to nothing and is dropped:
    // "C:\a\..." gives "C:\a".
    StripTrailingDotsAndSpaces(&names.back());
    if (names.back().empty()) names.pop_back();
  }
  // With no names left the result is the drive root, "C:\".
  std::string absolute = drive + "\\";
  for (std::size_t i = 0; i < names.size(); ++i) {
    absolute += (i ? "\\" : "") + names[i];
  }
  return absolute;
}

std::string MemoryFileSystem::Key(const std::string& path) const {
  return common::UpperAscii(Absolute(path));
}

bool MemoryFileSystem::Unreadable(const std::string& key) const {
  const auto drive = drives_.find(key[0]);
  if (drive != drives_.end() && !drive->second.ready) return true;
  return std::any_of(unreadable_.begin(), unreadable_.end(), [&](const std::string& below) {
    // A prefix of whole names: below "C:\A" covers "C:\A" and "C:\A\B" but not "C:\AB"; a below
    // ending in "\" (a root) covers its whole drive.
    return key.rfind(below, 0) == 0 &&
           (key.size() == below.size() || below.back() == '\\' || key[below.size()] == '\\');
  });
}

bool MemoryFileSystem::MakeFolders(const std::string& absolute) {
  // Only an empty path fails; a missing drive is added fixed and ready.
  if (absolute.empty()) return false;
  char letter = absolute[0];
  if (!drives_.count(letter)) AddDrive(letter, kDriveFixed);
  // For "C:\a\b" this adds "C:\" (end 3), then "C:\a" (separator at 4); the line below adds the
  // path itself. emplace keeps the first spelling added.
  for (std::size_t end = 3; end != std::string::npos; end = absolute.find('\\', end + 1)) {
    std::string folder = absolute.substr(0, end);
    folders_.emplace(common::UpperAscii(folder), folder);
  }
  folders_.emplace(common::UpperAscii(absolute), absolute);
  return true;
}

void MemoryFileSystem::AddDrive(char letter, int type, bool ready) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // Re-adding a letter replaces its type and readiness.
  drives_[letter] = Drive{letter, type, ready};
  std::string root = std::string(1, letter) + ":\\";
  folders_.emplace(root, root);
}

void MemoryFileSystem::AddFolder(const std::string& path) { MakeFolders(Absolute(path)); }

void MemoryFileSystem::AddFile(const std::string& path, std::string bytes,
                               std::int64_t modified) {
  std::string absolute = Absolute(path);
  // An invalid path gives "", whose Parent is "", so nothing is added.
  if (!MakeFolders(Parent(absolute))) return;
  // Unlike folders, re-adding a file replaces its bytes, spelling and time.
  files_[common::UpperAscii(absolute)] = {absolute, std::move(bytes), modified};
}

void MemoryFileSystem::SetWindowsFolder(const std::string& path) { windows_folder_ = path; }

void MemoryFileSystem::SetSpecialFolder(int csidl, const std::string& path) {
  special_[csidl] = path;
}

void MemoryFileSystem::SetCurrentFolder(const std::string& path) {
  current_directory_ = Absolute(path);
}

void MemoryFileSystem::AddUnreadable(const std::string& path) {
  // A text that cannot be a path has no place to make unreadable.
  const std::string key = Key(path);
  if (!key.empty()) unreadable_.insert(key);
}

void MemoryFileSystem::SetLongestPath(std::size_t units) { longest_path_ = units; }

bool MemoryFileSystem::NamedInvalid(const std::string& path, const std::string& key) const {
  // Such text goes on to Kind's key check, where Absolute has refused it, so it names nothing
  // instead of being unknown.
  if (path.find('\0') != std::string::npos) return false;  // asked only up to the NUL
  if (HoldsRefusedCharacter(path)) return true;
  // The limit counts the absolute key, so a short relative path can still exceed it.
  return !key.empty() && (common::Utf16Length(key) > longest_path_ || HoldsOverlongName(key));
}

void MemoryFileSystem::AddLink(const std::string& path) {
  // The path is (re)made as an empty file; the link is recorded only if that file was added.
  AddFile(path);
  const std::string key = Key(path);
  if (files_.count(key)) links_.insert(key);
}

void MemoryFileSystem::AddJunction(const std::string& path) {
  AddFolder(path);
  const std::string key = Key(path);
  if (folders_.count(key)) links_.insert(key);
}

void MemoryFileSystem::SetRandom(RandomSource random) { random_ = std::move(random); }

void MemoryFileSystem::FailWrites(bool fail) { fail_writes_ = fail; }

int MemoryFileSystem::QueryCount() const { return queries_; }

// The one answer the three questions give their parts of. A path that was
// added as a file and is a folder too (a drive's root, a folder added
// before or after) is the folder, as a Windows file system can only have one.
PathKind MemoryFileSystem::Kind(const std::string& path) const {
  const std::string key = Key(path);
  // Order matters: a refused name is unknown even on a missing drive, and an unreadable place
  // hides folders and files alike.
  if (NamedInvalid(path, key)) return PathKind::kUnknown;
  if (key.empty() || !drives_.count(key[0])) return PathKind::kNothing;
  if (Unreadable(key)) return PathKind::kUnknown;
  // A folder wins over a file with the same key.
  if (folders_.count(key)) return PathKind::kFolder;
  // A trailing separator asks for a folder.
  const bool asks_for_folder = path.back() == '\\' || path.back() == '/';
  // Absolute drops the trailing separator, so "C:\a.txt\" has the file's key yet names nothing.
  return !asks_for_folder && files_.count(key) ? PathKind::kFile : PathKind::kNothing;
}

bool MemoryFileSystem::FileExists(const std::string& path) {
  // Only the three existence questions are counted.
  ++queries_;
  return Kind(path) == PathKind::kFile;
}

FolderState MemoryFileSystem::QueryFolder(const std::string& path) {
  ++queries_;
  switch (Kind(path)) {
    case PathKind::kFolder: return FolderState::kExists;
    case PathKind::kUnknown: return FolderState::kUnknown;
    default: return FolderState::kNotFound;
  }
}

PathKind MemoryFileSystem::QueryPath(const std::string& path) {
  ++queries_;
  return Kind(path);
}

std::vector<Drive> MemoryFileSystem::Drives() {
  std::vector<Drive> drives;
  for (const auto& [letter, drive] : drives_) drives.push_back(drive);
  return drives;
}

std::string MemoryFileSystem::WindowsFolder() { return windows_folder_; }

std::string MemoryFileSystem::SpecialFolderPath(int csidl) {
  auto it = special_.find(csidl);
  if (it == special_.end()) return "";
  // Returns the text as set, not made absolute.
  AddFolder(it->second);  // asked for with "create when missing"
  return it->second;
}

std::vector<FileEntry> MemoryFileSystem::ListFolder(const std::string& path) {
  std::string key = Key(path);
  std::vector<FileEntry> entries;
  if (key.empty() || Unreadable(key) || !folders_.count(key)) return entries;
  // inside keeps direct children only: under "C:\A\", "C:\A\B" is in and "C:\A\B\C" is not. A root
  // key already ends in "\".
  std::string prefix = key.back() == '\\' ? key : key + "\\";
  auto inside = [&](const std::string& other) {
    return other.size() > prefix.size() && other.rfind(prefix, 0) == 0 &&
           other.find('\\', prefix.size()) == std::string::npos;
  };
  for (const auto& [other, folder] : folders_) {
    if (inside(other)) entries.push_back({LastName(folder), 0, 0, true});
  }
  for (const auto& [other, file] : files_) {
    if (inside(other)) entries.push_back({LastName(file.path), file.bytes.size(), file.modified});
  }
  // Sorted by upper-cased name, so case does not affect the order.
  std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
    return common::UpperAscii(a.name) < common::UpperAscii(b.name);
  });
  return entries;
}

bool MemoryFileSystem::ReadFile(const std::string& path, std::string* bytes) {
  std::string key = Key(path);
  auto it = files_.find(key);
  // The missing-file check comes first, which keeps an empty key away from Unreadable.
  if (it == files_.end() || Unreadable(key)) return false;
  *bytes = it->second.bytes;
  return true;
}

bool MemoryFileSystem::Writable(const std::string& absolute) const {
  const std::string key = common::UpperAscii(absolute);
  const std::string folder = common::UpperAscii(Parent(absolute));
  // A not-ready drive or unreadable place refuses too.
  return !key.empty() && !Unreadable(key) && folders_.count(folder) && !links_.count(folder) &&
         !links_.count(key);
}

// The steps over the memory files, refusing links as the Win32 steps do.
class MemoryFileSystem::Steps : public FileReplaceSteps {
 public:
  // Holds a reference: the steps must not outlive their MemoryFileSystem.
  explicit Steps(MemoryFileSystem& files) : files_(files) {}

  bool OpenFolder(const std::string& folder) override {
    const std::string key = files_.Key(folder);
    return !key.empty() && !files_.Unreadable(key) && files_.folders_.count(key) &&
           !files_.links_.count(key);
  }
  bool Create(const std::string& temporary) override {
    const std::string absolute = files_.Absolute(temporary);
    // CreateNewFile refuses a taken name, so an existing temporary fails this step rather than
    // being reused.
    if (files_.CreateNewFile(absolute) != NewFile::kCreated) return false;
    // Set only on success; before that Write, Flush and Remove find nothing.
    temporary_ = common::UpperAscii(absolute);
    return true;
  }
  bool Write(const std::string& bytes) override {
    const auto file = files_.files_.find(temporary_);
    if (file == files_.files_.end()) return false;
    // Appends, so several writes concatenate.
    file->second.bytes += bytes;
    return true;
  }
  bool Flush() override { return files_.files_.count(temporary_) > 0; }
  void Close() override {}
  bool Move(const std::string& temporary, const std::string& path) override {
    const std::string absolute = files_.Absolute(path);
    const std::string key = common::UpperAscii(absolute);
    const auto from = files_.files_.find(files_.Key(temporary));
    // Fails when the temporary is gone, the target or its folder is a link, or the target is a
    // folder.
    if (from == files_.files_.end() || !files_.Writable(absolute) || files_.folders_.count(key)) {
      return false;
    }
    const auto old = files_.files_.find(key);
    // Replacing a file keeps its spelling for listings; the time becomes now.
    File moved{old == files_.files_.end() ? absolute : old->second.path,
               std::move(from->second.bytes), static_cast<std::int64_t>(std::time(nullptr))};
    files_.files_.erase(from);
    files_.files_[key] = std::move(moved);
    return true;
  }
  void Remove(const std::string& temporary) override {
    // Only the file this Create made is removed, and through RemoveFile, so never a link.
    if (files_.Key(temporary) == temporary_) files_.RemoveFile(temporary);
  }
  void CloseFolder() override {}

 private:
  MemoryFileSystem& files_;
  std::string temporary_;  // the key of the file Create made
};

std::unique_ptr<FileReplaceSteps> MemoryFileSystem::ReplaceSteps() {
  // Each save gets fresh Steps, so temporary_ never carries over.
  return std::make_unique<Steps>(*this);
}

bool MemoryFileSystem::ReplaceFileWith(const std::string& path, const std::string& bytes) {
  return ReplaceFileFrom(path, [&bytes](const ByteSink& sink) { return sink(bytes); });
}

bool MemoryFileSystem::ReplaceFileFrom(const std::string& path, const ByteSource& source) {
  // Both refusals come before any step, so no temporary is made and the old file stays.
  if (fail_writes_ || Absolute(path).empty()) return false;
  return ReplaceFileInSteps(*ReplaceSteps(), path, source, random_);
}

bool MemoryFileSystem::ReadTextFile(const std::string& path, std::string* utf8) {
  std::string bytes;
  if (!ReadFile(path, &bytes)) return false;
  *utf8 = Windows1252ToUtf8(bytes);
  return true;
}

bool MemoryFileSystem::ReplaceTextFile(const std::string& path, const std::string& utf8) {
  return ReplaceFileWith(path, Utf8ToWindows1252(utf8));
}

bool MemoryFileSystem::CreateFolder(const std::string& path) {
  std::string absolute = Absolute(path);
  std::string key = common::UpperAscii(absolute);
  // Unlike AddFolder this makes one level: the parent must exist. A file holding the name fails;
  // an existing folder returns true unchanged.
  if (key.empty() || Unreadable(key) || files_.count(key) || !drives_.count(key[0]) ||
      !folders_.count(common::UpperAscii(Parent(absolute)))) {
    return false;
  }
  folders_.emplace(key, absolute);
  return true;
}

NewFile MemoryFileSystem::CreateNewFile(const std::string& path) {
  const std::string absolute = Absolute(path);
  const std::string key = common::UpperAscii(absolute);
  if (key.empty() || Unreadable(key)) return NewFile::kFailed;
  // Taken is decided before Writable, so an existing link or junction gives kTaken.
  if (files_.count(key) || folders_.count(key)) return NewFile::kTaken;
  if (!Writable(absolute)) return NewFile::kFailed;
  files_[key] = {absolute, {}, static_cast<std::int64_t>(std::time(nullptr))};
  return NewFile::kCreated;
}

bool MemoryFileSystem::RemoveFile(const std::string& path) {
  const std::string absolute = Absolute(path);
  // Writable refuses links; a missing file gives false.
  return Writable(absolute) && files_.erase(common::UpperAscii(absolute)) > 0;
}

}  // namespace platform
