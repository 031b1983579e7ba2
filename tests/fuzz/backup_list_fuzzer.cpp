// hivesafe's backup list over a backup folder that may hold anything: file
// and folder names of any bytes, any sizes and times, perhaps the backup an
// export is writing. Properties: exactly the ".reg" files (any case) are
// listed, in folder order, each named by its file name without ".reg"; a
// size text reads back as the size in MB rounded to hundredths; the names
// the suite makes are recognised as what they are; a free name is free.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backup/backup_list.h"
#include "backup/backup_names.h"
#include "backup/export_tracker.h"
#include "backup/size_text.h"
#include "common/strings.h"
#include "fakes/fixed_locale_format.h"
#include "fakes/listed_file_system.h"
#include "fakes/map_text_source.h"
#include "fuzz_check.h"

namespace {

constexpr char kFolder[] = "C:\\Program Files\\Suite\\Backups";
constexpr std::uint64_t kBytesPerMb = 1024 * 1024;
constexpr int kMostEntries = 6;

// The hundredths a size text gives: "W", "W<sep>T" or "W<sep>TH", a blank, the unit.
std::int64_t ReadSizeText(const std::string& text, const std::string& separator,
                          const std::string& unit) {
  FUZZ_CHECK(text.ends_with(" " + unit));
  const std::string number = text.substr(0, text.size() - unit.size() - 1);
  const std::size_t digits = number.find_first_not_of("0123456789");
  FUZZ_CHECK(digits != 0);
  std::int64_t hundredths = std::stoll(number.substr(0, digits)) * 100;
  if (digits == std::string::npos) return hundredths;
  FUZZ_CHECK(number.compare(digits, separator.size(), separator) == 0);
  const std::string fraction = number.substr(digits + separator.size());
  FUZZ_CHECK(fraction.size() == 1 || fraction.size() == 2);
  FUZZ_CHECK(fraction.find_first_not_of("0123456789") == std::string::npos);
  FUZZ_CHECK(fraction.back() != '0');  // the shortest form
  return hundredths + std::stoll(fraction) * (fraction.size() == 1 ? 10 : 1);
}

void CheckSize(std::uint64_t bytes, const std::string& separator, const std::string& unit) {
  const std::int64_t hundredths = backup::SizeInHundredthsOfMb(bytes);
  FUZZ_CHECK(ReadSizeText(backup::SizeText(bytes, separator, unit), separator, unit) == hundredths);
  // Within half a hundredth of the exact size, a tie going to the even one.
  const auto exact = static_cast<unsigned __int128>(bytes) * 100;
  const auto shown = static_cast<unsigned __int128>(hundredths) * kBytesPerMb;
  const unsigned __int128 off = exact > shown ? exact - shown : shown - exact;
  FUZZ_CHECK(off * 2 <= kBytesPerMb);
  if (off * 2 == kBytesPerMb) FUZZ_CHECK(hundredths % 2 == 0);
}

void CheckNames(const std::string& file_name) {
  const bool listed = backup::IsBackupFileName(file_name);
  FUZZ_CHECK(listed == (file_name.size() > 4 &&
                        common::UpperAscii(file_name.substr(file_name.size() - 4)) == ".REG"));
  const std::string name = backup::BackupNameOf(file_name);
  FUZZ_CHECK(listed ? name + file_name.substr(name.size()) == file_name && name.size() + 4 ==
                                                                              file_name.size()
                    : name == file_name);
  if (backup::IsUndoFileName(file_name)) FUZZ_CHECK(listed);
}

void CheckMadeNames(FuzzedDataProvider& input) {
  backup::Moment moment;
  moment.date = {input.ConsumeIntegralInRange(1, 31), input.ConsumeIntegralInRange(1, 12),
                 input.ConsumeIntegralInRange(1601, 30827)};
  moment.hour = input.ConsumeIntegralInRange(0, 23);
  moment.minute = input.ConsumeIntegralInRange(0, 59);
  moment.second = input.ConsumeIntegralInRange(0, 59);
  const std::string undo = backup::UndoName(moment);
  const std::string backup_name = backup::BackupName(moment.date);
  FUZZ_CHECK(backup::IsUndoFileName(undo + ".reg"));
  FUZZ_CHECK(backup::BackupNameOf(undo + ".reg") == undo);
  FUZZ_CHECK(backup::IsBackupFileName(backup_name + ".reg"));
  FUZZ_CHECK(!backup::IsUndoFileName(backup_name + ".reg"));
  FUZZ_CHECK(backup::BackupNameOf(backup_name + ".REG") == backup_name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider input(bytes, size);
  // A locale's decimal separator: one to three characters, no digit.
  std::string separator = input.ConsumeRandomLengthString(3);
  if (separator.empty() || separator.find_first_of("0123456789") != std::string::npos) {
    separator = input.ConsumeBool() ? "." : ",";
  }
  const std::string unit = input.ConsumeRandomLengthString(4);

  std::vector<platform::FileEntry> entries;
  const int count = input.ConsumeIntegralInRange(0, kMostEntries);
  for (int i = 0; i < count; ++i) {
    platform::FileEntry entry;
    entry.name = input.ConsumeRandomLengthString(40);
    entry.size = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint64_t>(0, 100 * kBytesPerMb)
                                     : input.ConsumeIntegral<std::uint64_t>();
    entry.modified = input.ConsumeIntegral<std::int64_t>();
    entry.is_folder = input.ConsumeIntegralInRange(0, 7) == 0;
    CheckNames(entry.name);
    CheckSize(entry.size, separator, unit);
    entries.push_back(entry);
  }
  CheckMadeNames(input);

  fakes::ListedFileSystem files;
  files.SetListing(kFolder, entries);
  fakes::FixedLocaleFormat locale(separator);
  fakes::MapTextSource texts({{"RBC_5", unit}, {"RBC_6", "in progress"}, {"RBC_11", "failed"}});
  backup::ExportTracker tracker;
  // The export into one of the listed names, or into one not there.
  if (input.ConsumeBool()) {
    const std::string followed =
        !entries.empty() && input.ConsumeBool()
            ? backup::BackupNameOf(entries[input.ConsumeIntegralInRange<std::size_t>(0, entries.size() - 1)].name)
            : input.ConsumeRandomLengthString(16);
    tracker.Arm(followed, nullptr);
  }

  // Measured twice: the second refresh sees the same sizes.
  for (int refresh = 0; refresh < 2; ++refresh) {
    const backup::BackupListing listing = backup::ListBackups(files, locale, texts, kFolder, &tracker);
    std::size_t row = 0;
    for (const platform::FileEntry& entry : entries) {
      if (entry.is_folder || !backup::IsBackupFileName(entry.name)) continue;
      FUZZ_CHECK(row < listing.rows.size());
      const backup::BackupRow& listed = listing.rows[row++];
      FUZZ_CHECK(listed.name == backup::BackupNameOf(entry.name));
      FUZZ_CHECK(listed.date == locale.ShortDate(entry.modified));
      FUZZ_CHECK(listed.size == backup::SizeText(entry.size, separator, unit) ||
                 listed.size == "in progress");
    }
    FUZZ_CHECK(row == listing.rows.size());
    FUZZ_CHECK(!(listing.export_completed && listing.export_failed));
  }

  // A reserved name named no file of the folder and now names an empty one.
  platform::MemoryFileSystem folder;
  for (const platform::FileEntry& entry : entries) {
    folder.AddFile(backup::BackupFile(kFolder, backup::BackupNameOf(entry.name)));
  }
  const std::string wanted = input.ConsumeRandomLengthString(24);
  platform::MemoryFileSystem before = folder;
  const std::optional<std::string> reserved = backup::ReserveBackupName(folder, kFolder, wanted);
  if (reserved) {
    const std::string file = backup::BackupFile(kFolder, *reserved);
    std::string bytes;
    FUZZ_CHECK(!before.FileExists(file));
    FUZZ_CHECK(folder.ReadFile(file, &bytes) && bytes.empty());
    FUZZ_CHECK(reserved->starts_with(wanted));
  }
  return 0;
}
