// The file reference check on what a registry value holds, the way the
// walker reads it: a value of any name, type and data is enumerated and
// rendered as text, and the text is judged against a file system whose
// drives, files, folders and unreadable places come from the input too.
// Properties: the rendering is the one the reader promises; a judgement is
// the same when asked again and in a scan (from memory); it costs at most
// the questions the check allows, none when asked again within a scan.
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "common/strings.h"
#include "fuzz_check.h"
#include "platform/memory_file_system.h"
#include "platform/memory_registry.h"
#include "scan/file_reference_check.h"
#include "scan/registry_reader.h"

namespace {

constexpr char kKey[] = "Software\\Fuzz";
constexpr std::uint32_t kValueTypes[] = {platform::kRegNone,  platform::kRegSz,
                                         platform::kRegExpandSz, platform::kRegBinary,
                                         platform::kRegDword, platform::kRegMultiSz};
// Questions of one judgement outside a scan: the text as it stands (a
// folder and a file), then per reading of a drive path at most ten (the
// cut text, the second drive's two names with the system folders, the
// folder): a single reading, or each entry of a ";" list. Each of them may
// be asked a second time in SysWOW64 when it lies below System32.
constexpr int kQuestionsAsItStands = 2 * 2;
constexpr int kQuestionsPerReading = 2 * 10;

bool IsStringType(std::uint32_t type) {
  return type == platform::kRegSz || type == platform::kRegExpandSz ||
         type == platform::kRegMultiSz;
}

// What the reader promises for data of `type`.
void CheckRendering(std::uint32_t type, const std::string& data, const std::string& text) {
  if (IsStringType(type)) {
    FUZZ_CHECK(text == data.substr(0, data.find('\0')));
    return;
  }
  if (type != platform::kRegDword || data.size() > 4) {
    FUZZ_CHECK(text.empty());
    return;
  }
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  FUZZ_CHECK(error == std::errc() && end == text.data() + text.size());
  const auto bits = static_cast<std::uint32_t>(number);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto byte = static_cast<unsigned char>(bits >> (8 * i));
    FUZZ_CHECK(byte == (i < data.size() ? static_cast<unsigned char>(data[i]) : 0));
  }
}

// A path made of a piece of `text` (so that the file system holds what the
// text names, or nearly), or of the input's own bytes.
std::string SomePath(FuzzedDataProvider& input, const std::string& text) {
  if (text.empty() || input.ConsumeBool()) return input.ConsumeRandomLengthString(48);
  const std::size_t start = input.ConsumeIntegralInRange<std::size_t>(0, text.size() - 1);
  const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, text.size() - start);
  return text.substr(start, length) + input.ConsumeRandomLengthString(8);
}

void FillFileSystem(FuzzedDataProvider& input, const std::string& text,
                    platform::MemoryFileSystem& files) {
  if (input.ConsumeBool()) files.SetWindowsFolder(SomePath(input, text));
  const int drives = input.ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < drives; ++i) {
    files.AddDrive(input.ConsumeIntegralInRange('A', 'Z'),
                   input.ConsumeIntegralInRange<int>(platform::kDriveUnknown,
                                                     platform::kDriveRamDisk),
                   input.ConsumeBool());
  }
  const int entries = input.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < entries; ++i) {
    const std::string path = SomePath(input, text);
    switch (input.ConsumeIntegralInRange(0, 2)) {
      case 0: files.AddFile(path); break;
      case 1: files.AddFolder(path); break;
      default: files.AddUnreadable(path); break;
    }
  }
}

// The drive readings a judgement may make of `text`: one, or one per entry
// of a list separated by ";".
int ReadingsOf(const std::string& text) {
  int entries = 1;
  for (const char c : text) entries += c == ';';
  return entries;
}

// The text the readings start from: quotes and the Rundll32 forms removed.
std::string WithoutQuotesAndRundll(const std::string& text) {
  std::string t = common::ReplaceAll(text, "\"", "");
  t = common::ReplaceAll(t, "Rundll32", "");
  return common::ReplaceAll(t, "RunDll32", "");
}

bool HasDriveReading(const std::string& text) {
  const std::size_t drive = WithoutQuotesAndRundll(text).find(":\\");
  return drive != std::string::npos && drive > 0;
}

// Whether the file system has the drive of `letter`, ready and of a known type.
bool HasJudgedDrive(platform::MemoryFileSystem& files, char letter) {
  for (const platform::Drive& drive : files.Drives()) {
    if (drive.letter == letter) return drive.ready && drive.type != platform::kDriveUnknown;
  }
  return false;
}

// A single reading on a drive beyond T:, or on one that the file system
// does not have, that is not ready or of unknown type, is not judged:
// sound, without a question beyond the text as it stands.
bool IsUnjudgedDrive(platform::MemoryFileSystem& files, const std::string& text) {
  const std::string t = WithoutQuotesAndRundll(text);
  const std::size_t drive = t.find(":\\");
  if (t.find(';') != std::string::npos || drive == std::string::npos || drive == 0) return false;
  // The reading starts at the character before ":\" (its first byte).
  const char letter = common::UpperAscii(t[common::PreviousChar(t, drive)]);
  return (letter >= 'U' && letter <= 'Z') || !HasJudgedDrive(files, letter);
}

void CheckJudgement(platform::MemoryFileSystem& files, const std::string& text) {
  scan::FileReferenceCheck check{files};
  int before = files.QueryCount();
  const bool sound = check.CheckValid(text);
  const int questions = files.QueryCount() - before;
  FUZZ_CHECK(questions >= 0);
  if (HasDriveReading(text)) {
    FUZZ_CHECK(questions <= kQuestionsAsItStands + kQuestionsPerReading * ReadingsOf(text));
  } else {
    FUZZ_CHECK(questions <= kQuestionsAsItStands);
  }
  FUZZ_CHECK(check.CheckValid(text) == sound);
  if (IsUnjudgedDrive(files, text)) FUZZ_CHECK(sound && questions <= kQuestionsAsItStands);

  check.BeginScan();
  before = files.QueryCount();
  FUZZ_CHECK(check.CheckValid(text) == sound);
  FUZZ_CHECK(files.QueryCount() - before <= questions);
  before = files.QueryCount();
  FUZZ_CHECK(check.CheckValid(text) == sound);
  FUZZ_CHECK(files.QueryCount() == before);
  check.EndScan();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider input(bytes, size);
  const std::string name = input.ConsumeRandomLengthString(16);
  const std::uint32_t type = input.ConsumeBool() ? input.PickValueInArray(kValueTypes)
                                                 : input.ConsumeIntegral<std::uint32_t>();
  const std::string data = input.ConsumeRandomLengthString(300);

  platform::MemoryRegistry registry;
  registry.SetRaw(platform::kLocalMachine, kKey, name, type, data);
  scan::RegistryReader reader{registry};
  platform::OwnedKey key = reader.OpenRegKey(platform::kLocalMachine, kKey);
  FUZZ_CHECK(key);
  const scan::ValueText value = reader.EnumValueText(key.get(), 0);
  key.Close();
  FUZZ_CHECK(registry.OpenHandleCount() == 0);
  // A name longer than the registry's limit is not enumerated.
  if (value.type == 0) return 0;
  FUZZ_CHECK(value.type == type);
  FUZZ_CHECK(value.name == common::Trim(common::CutAtNul(name)));
  CheckRendering(type, data, scan::ValueDataText(type, data));
  // A name that trimming changes names no value of this key: no data, no text.
  if (value.name == name) CheckRendering(type, data, value.text);
  else FUZZ_CHECK(value.text.empty());

  platform::MemoryFileSystem files;
  FillFileSystem(input, value.text, files);
  CheckJudgement(files, value.text);
  return 0;
}
