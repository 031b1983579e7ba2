/*
 * Tests the console record writers (JSON, JSON lines, CSV, table) and the summary text by writing
 * records built from hostile texts and reading them back, through the fake JSON reader or the
 * small CSV reader below. HostileRecords makes one record per hostile text through RecordOf, and
 * WriteAll drives a writer in its required order: Begin, then Record for each record, then End.
 * The checks cover exact round trips, escaping, one record per line, cutting of long table cells,
 * and the wording of the summary.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "console/record_writer.h"
#include "fakes/json_reader.h"

namespace {

using console::Format;
using console::ProblemRecord;
using console::ScanSummary;
using fakes::Json;
using fakes::JsonReader;

// WTF-8 for a lone surrogate: the three bytes of its code point.
std::string Lone(char16_t unit) { return common::Utf16ToWtf8(std::u16string(1, unit)); }

// Texts a registry name or data can hold that break careless writers.
std::vector<std::string> HostileTexts() {
  // The NUL case passes an explicit length of 10 so the string keeps its bytes after the NUL. The
  // Lone cases are lone or misordered surrogates in WTF-8, which valid UTF-8 cannot hold.
  return {
      "",
      "plain",
      "quote \" backslash \\ slash /",
      "C:\\Program Files\\app.exe",
      "line\nbreak\r\nand\ttab",
      std::string("nul\0inside", 10),
      "\x01\x02\x1f\x7f",
      "\b\f",
      "comma, \"quoted\", ;semicolon",
      "\xc3\xa9t\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80",  // été 中文 😀
      "\xe2\x80\xa8\xe2\x80\xa9",                                   // U+2028 U+2029
      Lone(0xD800) + "x" + Lone(0xDFFF),
      "end" + Lone(0xDBFF),
      Lone(0xDC00) + Lone(0xD800),  // low then high: no pair
      "\xef\xbf\xbd\xef\xbb\xbf",    // U+FFFD, BOM
      "</script>{\"a\":[1,2]}",
  };
}

// Every text field comes from the same text. The number n sets both reason_id and reg_type, and
// its parity picks the area: n=3 gives 3, 3 and "HKCU", while n=4 gives "COM". The repaired field
// starts unset.
ProblemRecord RecordOf(const std::string& text, int n) {
  return {"HKEY_CURRENT_USER\\Software\\" + text, text, text + "|data", "reason " + text, n,
          static_cast<std::uint32_t>(n), n % 2 ? "HKCU" : "COM", std::nullopt};
}

std::string WriteAll(Format format, const std::vector<ProblemRecord>& records,
                     const ScanSummary& summary) {
  // Output is appended to one string across all three calls, so Begin must come first and End
  // last.
  const std::unique_ptr<console::RecordWriter> writer = console::MakeRecordWriter(format);
  std::string out;
  writer->Begin(&out);
  for (const ProblemRecord& record : records) writer->Record(record, &out);
  writer->End(summary, &out);
  return out;
}

ProblemRecord ReadRecord(const Json& object) { return fakes::ReadProblemRecord(object); }

std::vector<ProblemRecord> HostileRecords() {
  std::vector<ProblemRecord> records;
  int n = 0;
  for (const std::string& text : HostileTexts()) records.push_back(RecordOf(text, n++));
  // The last record is marked repaired and the first is marked not repaired, so the output covers
  // all three states of the optional field. With a single record, the second assignment wins and
  // leaves it false.
  records.back().repaired = true;
  records.front().repaired = false;
  return records;
}

TEST(ConsoleWritersTest, JsonReadsBackEveryRecordAndTheSummary) {
  const std::vector<ProblemRecord> records = HostileRecords();
  ScanSummary summary;
  // The value does not fit in 32 bits, so a narrowing writer would fail the check that reads it
  // back as "12345678901".
  summary.keys_visited = 12345678901;
  summary.values_judged = 42;
  summary.problems_per_area = {{"HKCU", 3}, {"COM", 0}};
  summary.seconds = 1.5;
  summary.complete = false;
  summary.undo_file = "C:\\Backups\\Repair undo \"1\".reg";
  // The fields are area, access denied, gone, other and nothing read, as the checks on COM below
  // read them: 7, 2, 1, false.
  summary.keys_not_read = {{"HKCU", 0, 0, 0, false}, {"COM", 7, 2, 1, false}};
  summary.elevated = false;
  summary.system_account = true;

  const Json document = JsonReader(WriteAll(Format::kJson, records, summary)).Document();
  ASSERT_EQ(document["records"].items.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(ReadRecord(document["records"].items[i]), records[i]) << i;
  }
  const Json& read = document["summary"];
  EXPECT_FALSE(read["complete"].boolean);
  EXPECT_EQ(read["keys_visited"].text, "12345678901");
  EXPECT_EQ(read["values_judged"].text, "42");
  EXPECT_EQ(read["problems_per_area"]["HKCU"].text, "3");
  EXPECT_EQ(read["problems_per_area"]["COM"].text, "0");
  // Seconds are written with three decimals, so 1.5 becomes "1.500".
  EXPECT_EQ(read["seconds"].text, "1.500");
  EXPECT_EQ(read["undo_file"].text, *summary.undo_file);
  const Json& com = read["keys_not_read"]["COM"];
  EXPECT_EQ(com["access_denied"].text, "7");
  EXPECT_EQ(com["gone"].text, "2");
  EXPECT_EQ(com["other"].text, "1");
  EXPECT_FALSE(com["nothing_read"].boolean);
  EXPECT_EQ(read["keys_not_read"]["HKCU"]["access_denied"].text, "0");
  EXPECT_EQ(read["elevated"].kind, Json::kBool);
  EXPECT_FALSE(read["elevated"].boolean);
  EXPECT_TRUE(read["system_account"].boolean);
}

TEST(ConsoleWritersTest, JsonWithoutRecordsIsADocument) {
  // With no records, the output must still hold an empty records array, and a default summary
  // reads as complete.
  const Json document = JsonReader(WriteAll(Format::kJson, {}, ScanSummary{})).Document();
  EXPECT_TRUE(document["records"].items.empty());
  EXPECT_TRUE(document["summary"]["complete"].boolean);
}

TEST(ConsoleWritersTest, JsonLinesHoldOneRecordALine) {
  const std::vector<ProblemRecord> records = HostileRecords();
  const std::string out = WriteAll(Format::kJsonl, records, ScanSummary{});
  std::size_t start = 0;
  for (const ProblemRecord& record : records) {
    // Each record must end with '\n'. After the last record, start must equal the output size.
    const std::size_t end = out.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(ReadRecord(JsonReader(out.substr(start, end - start)).Document()), record);
    start = end + 1;
  }
  EXPECT_EQ(start, out.size()) << "no summary line: it goes to standard error";
}

TEST(ConsoleWritersTest, JsonStringEscapes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("\0\x1f", 2), R"("\u0000\u001F")"},
      {"\x7f", "\"\x7f\""},
      {"\xc3\xa9", "\"\xc3\xa9\""},
      {Lone(0xD800), R"("\uD800")"},
      {Lone(0xDC01) + "\xf0\x9f\x98\x80", "\"\\uDC01\xf0\x9f\x98\x80\""},
      {"\xff", R"("\uFFFD")"},
      {"\xc3", R"("\uFFFD")"},
      {"a\xe2\x82", R"("a\uFFFD\uFFFD")"},
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(console::JsonString(text), json);
}

// RFC 4180 records, CR LF ended; a quoted field may hold line breaks.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  // Reading starts with one empty row. Each CR LF closes the current field and opens a new row, so
  // well-formed text leaves an empty last row, which is then dropped.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted) {
      // Inside quotes, a doubled quote stands for one quote character, and a single quote closes
      // the field.
      if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
        field.push_back('"');
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        field.push_back(c);
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      rows.back().push_back(std::move(field));
      field.clear();
      rows.emplace_back();
      ++at;
    } else {
      EXPECT_NE(c, '"') << "a quote in an unquoted field";
      EXPECT_NE(c, '\n') << "a bare LF ends no record";
      field.push_back(c);
    }
  }
  EXPECT_FALSE(quoted);
  // The last record must end with CR LF, so nothing may be pending when reading stops.
  EXPECT_TRUE(field.empty() && rows.back().empty()) << "the last record ends with CR LF";
  rows.pop_back();
  return rows;
}

TEST(ConsoleWritersTest, CsvReadsBackEveryField) {
  const std::vector<ProblemRecord> records = HostileRecords();
  const auto rows = ReadCsv(WriteAll(Format::kCsv, records, ScanSummary{}));
  // The output holds one header row followed by one row for each record.
  ASSERT_EQ(rows.size(), records.size() + 1);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"location", "value_name", "value_data", "reason",
                                               "reason_id", "registry_type", "area", "repaired"}));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ProblemRecord& r = records[i];
    // The optional repaired flag is written as "true", "false", or an empty field when it is
    // unset.
    const std::string repaired = r.repaired ? (*r.repaired ? "true" : "false") : "";
    EXPECT_EQ(rows[i + 1], (std::vector<std::string>{r.location, r.value_name, r.value_data,
                                                     r.reason, std::to_string(r.reason_id),
                                                     std::to_string(r.reg_type), r.area,
                                                     repaired}))
        << i;
  }
}

TEST(ConsoleWritersTest, TableKeepsOneLineARowAndCutsLongCells) {
  std::vector<ProblemRecord> records = HostileRecords();
  // The extra record has a 100-character run of 'x' and ends in two-byte characters, to test
  // cutting a long cell.
  records.push_back(RecordOf(std::string(100, 'x') + "\xc3\xa9\xc3\xa9", 1));
  const std::string out = WriteAll(Format::kTable, records, ScanSummary{});
  std::size_t lines = 0;
  for (char c : out) lines += c == '\n';
  // The output has one line per record plus a header line, so embedded line breaks must not reach
  // the table.
  EXPECT_EQ(lines, records.size() + 1) << out;
  EXPECT_EQ(out.rfind("Area  Location", 0), 0u) << out;
  // A cut cell keeps 57 characters and adds "...". A run of 58 'x' must never appear.
  EXPECT_NE(out.find(std::string(57, 'x') + "..."), std::string::npos);
  EXPECT_EQ(out.find(std::string(58, 'x')), std::string::npos);
  // With no records, the table prints nothing at all, not even its header.
  EXPECT_TRUE(WriteAll(Format::kTable, {}, ScanSummary{}).empty());
}

TEST(ConsoleWritersTest, SummaryTextSaysWhatWasScanned) {
  ScanSummary summary;
  summary.keys_visited = 10;
  summary.values_judged = 20;
  summary.problems_per_area = {{"HKCU", 2}, {"COM", 1}};
  summary.seconds = 0.25;
  summary.keys_not_read = {{"HKCU", 0, 0, 0, false}, {"COM", 0, 0, 0, false}};
  summary.elevated = true;
  // The total of 3 is the sum of the per-area counts, 2 + 1. When every count of keys not read is
  // zero, the line says "none".
  EXPECT_EQ(console::SummaryText(summary),
            "3 problems (HKCU 2, COM 1); 10 keys visited, 20 values judged in 0.250 s.\n"
            "Keys not read: none; elevated.\n");
  summary.complete = false;
  summary.undo_file = "C:\\u.reg";
  summary.keys_not_read = {{"HKCU", 0, 1, 0, false}, {"COM", 5, 0, 2, true}};
  summary.elevated = false;
  // Here 8 = 1 + 5 + 0 + 2, and zero counts are left out of each area's list. An incomplete scan
  // puts a "Stopped" line first, and the undo file comes last.
  EXPECT_EQ(console::SummaryText(summary),
            "Stopped: the scan is incomplete.\n"
            "3 problems (HKCU 2, COM 1); 10 keys visited, 20 values judged in 0.250 s.\n"
            "Keys not read: 8 (HKCU: 1 gone; COM: nothing read, 5 access denied, 2 other); "
            "not elevated.\n"
            "Undo file: C:\\u.reg\n");
  summary.elevated = true;
  summary.system_account = true;
  summary.keys_not_read.clear();
  // When the list of keys not read is empty, the line also says "none". The system account is
  // added after "elevated".
  EXPECT_NE(console::SummaryText(summary).find("Keys not read: none; elevated, as the system account.\n"),
            std::string::npos);
}

}  // namespace
