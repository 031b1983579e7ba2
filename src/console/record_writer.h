// The output formats of tidescan. Every writer appends text to a string;
// the program hands it to the console or a file as it comes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/scan_options.h"
#include "console/scan_records.h"

namespace console {

class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  virtual void Begin(std::string* out) = 0;
  virtual void Record(const ProblemRecord& record, std::string* out) = 0;
  virtual void End(const ScanSummary& summary, std::string* out) = 0;
  // True when the summary is part of the output (JSON); otherwise it goes
  // to standard error as SummaryText.
  virtual bool HoldsSummary() const { return false; }
};

std::unique_ptr<RecordWriter> MakeRecordWriter(Format format);

// A JSON string literal, quotes included, for WTF-8 text: unpaired
// surrogates as \uXXXX, bytes that are no text as U+FFFD.
std::string JsonString(std::string_view text);
// A field of RFC 4180 CSV: quoted when it holds a comma, a quote, CR or LF.
std::string CsvField(std::string_view text);
// The summary for people, several lines.
std::string SummaryText(const ScanSummary& summary);

}  // namespace console
