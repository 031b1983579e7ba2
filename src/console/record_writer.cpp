/*
 * Turns problem records and the scan summary into text in one of four formats, each written by a
 * RecordWriter. The caller drives a writer with Begin, then Record for each row, then End, and
 * each call appends to the caller's string. JSON lines writes every record as it comes and JSON
 * wraps the records in one object with the summary at its end. CSV writes a header and then a row
 * per record. The table holds every row until End so it can size its columns. MakeRecordWriter
 * picks the writer, and the table covers kTable and any value the switch does not name.
 */
#include "console/record_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "common/utf16.h"

namespace console {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

void AppendHexEscape(char32_t unit, std::string* out) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
  *out += escape;
}

void AppendJsonString(std::string_view text, std::string* out) {
  out->push_back('"');
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    // On success `at` moves past the whole sequence, so the bytes from start to at are the
    // character's own encoding and can be copied unchanged below.
    const std::optional<char32_t> point = common::utf_detail::NextCodePoint(text, &at, true);
    if (!point) {
      // A byte that begins no sequence: the text is not WTF-8 here. JSON
      // cannot carry it, so it reads as the replacement character.
      at = start + 1;
      AppendHexEscape(kReplacement, out);
      continue;
    }
    switch (*point) {
      case '"': *out += "\\\""; break;
      case '\\': *out += "\\\\"; break;
      case '\b': *out += "\\b"; break;
      case '\f': *out += "\\f"; break;
      case '\n': *out += "\\n"; break;
      case '\r': *out += "\\r"; break;
      case '\t': *out += "\\t"; break;
      default:
        if (*point < 0x20 || (*point >= kFirstSurrogate && *point <= kLastSurrogate)) {
          // Control characters must be escaped; a lone surrogate has no
          // UTF-8 form, only its escape.
          AppendHexEscape(*point, out);
        } else {
          out->append(text.substr(start, at - start));
        }
    }
  }
  out->push_back('"');
}

// The fields of a record object, shared by JSON and JSON lines.
void AppendRecordObject(const ProblemRecord& r, std::string* out) {
  *out += "{\"location\":" + JsonString(r.location);
  *out += ",\"value_name\":" + JsonString(r.value_name);
  *out += ",\"value_data\":" + JsonString(r.value_data);
  *out += ",\"reason\":" + JsonString(r.reason);
  *out += ",\"reason_id\":" + std::to_string(r.reason_id);
  *out += ",\"registry_type\":" + std::to_string(r.reg_type);
  *out += ",\"area\":" + JsonString(r.area);
  // The key is written only when the record's repaired holds a value, so records without one carry
  // no "repaired" field at all.
  if (r.repaired) *out += std::string(",\"repaired\":") + (*r.repaired ? "true" : "false");
  out->push_back('}');
}

// One member per area, in the vector's order, for example
// {"HKLM":{"access_denied":3,"gone":1,"other":0,"nothing_read":false}}.
void AppendUnreadKeys(const std::vector<UnreadKeys>& areas, std::string* out) {
  *out += "{";
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const UnreadKeys& a = areas[i];
    if (i > 0) out->push_back(',');
    *out += JsonString(a.area) + ":{\"access_denied\":" + std::to_string(a.access_denied) +
            ",\"gone\":" + std::to_string(a.gone) + ",\"other\":" + std::to_string(a.other) +
            ",\"nothing_read\":" + (a.nothing_read ? "true" : "false") + "}";
  }
  *out += "}";
}

// "HKLM: nothing read, 3 access denied, 1 gone" for each area with keys
// not read; "none" when every key was read.
std::string UnreadText(const std::vector<UnreadKeys>& areas) {
  std::uint64_t total = 0;
  std::string detail;
  for (const UnreadKeys& a : areas) {
    // An area with a zero total is left out even if its nothing_read flag is set.
    if (a.total() == 0) continue;
    total += a.total();
    std::string counts = a.nothing_read ? "nothing read" : "";
    const std::pair<std::uint64_t, const char*> kinds[] = {
        {a.access_denied, " access denied"}, {a.gone, " gone"}, {a.other, " other"}};
    for (const auto& [count, kind] : kinds) {
      // Zero counts are skipped: access_denied 3, gone 1, other 0 without nothing_read give "3
      // access denied, 1 gone".
      if (count > 0) counts += (counts.empty() ? "" : ", ") + std::to_string(count) + kind;
    }
    detail += (detail.empty() ? "" : "; ") + a.area + ": " + counts;
  }
  // The grand total leads the list: 3 + 1 in HKLM and 2 in HKCU give "6 (HKLM: 3 access denied, 1
  // gone; HKCU: 2 other)".
  return total == 0 ? "none" : std::to_string(total) + " (" + detail + ")";
}

std::string Seconds(double seconds) {
  char text[32];
  // Always three decimals: 1.5 becomes "1.500".
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

class JsonLinesWriter : public RecordWriter {
 public:
  // JSON lines needs no framing: every line is a whole object, and the summary is left to
  // SummaryText on standard error.
  void Begin(std::string*) override {}
  void Record(const ProblemRecord& record, std::string* out) override {
    AppendRecordObject(record, out);
    out->push_back('\n');
  }
  void End(const ScanSummary&, std::string*) override {}
};

class JsonWriter : public RecordWriter {
 public:
  void Begin(std::string* out) override { *out += "{\"records\":["; }
  void Record(const ProblemRecord& record, std::string* out) override {
    *out += first_ ? "\n" : ",\n";
    first_ = false;
    AppendRecordObject(record, out);
  }
  void End(const ScanSummary& s, std::string* out) override {
    *out += "\n],\n\"summary\":{\"complete\":";
    *out += s.complete ? "true" : "false";
    *out += ",\"keys_visited\":" + std::to_string(s.keys_visited);
    *out += ",\"values_judged\":" + std::to_string(s.values_judged);
    *out += ",\"problems_per_area\":{";
    for (std::size_t i = 0; i < s.problems_per_area.size(); ++i) {
      if (i > 0) out->push_back(',');
      *out += JsonString(s.problems_per_area[i].first) + ":" +
              std::to_string(s.problems_per_area[i].second);
    }
    *out += "},\"keys_not_read\":";
    AppendUnreadKeys(s.keys_not_read, out);
    *out += std::string(",\"elevated\":") + (s.elevated ? "true" : "false");
    *out += std::string(",\"system_account\":") + (s.system_account ? "true" : "false");
    *out += ",\"seconds\":" + Seconds(s.seconds);
    // The undo_file member appears only when the summary has one.
    if (s.undo_file) *out += ",\"undo_file\":" + JsonString(*s.undo_file);
    *out += "}}\n";
  }
  bool HoldsSummary() const override { return true; }

 private:
  bool first_ = true;
};

// RFC 4180: CR LF after every row, the header first.
class CsvWriter : public RecordWriter {
 public:
  void Begin(std::string* out) override {
    *out += "location,value_name,value_data,reason,reason_id,registry_type,area,repaired\r\n";
  }
  void Record(const ProblemRecord& r, std::string* out) override {
    // Only the four text fields can hold commas, quotes or line breaks; reason_id and reg_type are
    // numbers and are written bare.
    for (const std::string& field : {r.location, r.value_name, r.value_data, r.reason}) {
      *out += CsvField(field) + ",";
    }
    *out += std::to_string(r.reason_id) + "," + std::to_string(r.reg_type) + "," +
            CsvField(r.area) + ",";
    // Without a repaired value the last field stays empty, so every row still has eight fields,
    // like the header.
    if (r.repaired) *out += *r.repaired ? "true" : "false";
    *out += "\r\n";
  }
  void End(const ScanSummary&, std::string*) override {}
};

// Columns wide enough for their texts up to a limit, so a long path does
// not push the reasons off the screen; the rows wait for the end.
class TableWriter : public RecordWriter {
 public:
  void Begin(std::string*) override {}
  void Record(const ProblemRecord& r, std::string*) override {
    rows_.push_back({r.area, r.location, r.value_name, r.value_data, r.reason});
    // The note goes on the Reason column, the last of the five.
    if (r.repaired) rows_.back()[kColumns - 1] += *r.repaired ? " (repaired)" : " (not repaired)";
  }
  void End(const ScanSummary&, std::string* out) override {
    // With no rows nothing is printed, not even the header.
    if (rows_.empty()) return;
    using Row = std::array<std::string, kColumns>;
    const Row header = {"Area", "Location", "Value name", "Value data", "Reason"};
    std::array<std::size_t, kColumns> widths{};
    Widen(header, &widths);
    for (const Row& row : rows_) Widen(row, &widths);
    AppendRow(header, widths, out);
    for (const Row& row : rows_) AppendRow(row, widths, out);
  }

 private:
  static constexpr std::size_t kColumns = 5;
  static constexpr std::size_t kMaxWidth = 60;
  static constexpr const char* kCut = "...";
  static constexpr std::size_t kCutWidth = 3;

  // Code points of WTF-8 text: the bytes that begin one.
  static std::size_t Width(const std::string& text) {
    // Counts every byte that is not a continuation byte (10xxxxxx), so a two-byte "é" counts as
    // one.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  }
  static void Widen(const std::array<std::string, kColumns>& row,
                    std::array<std::size_t, kColumns>* widths) {
    for (std::size_t i = 0; i < kColumns; ++i) {
      (*widths)[i] = std::max((*widths)[i], std::min(Width(row[i]), kMaxWidth));
    }
  }
  // The cell as one line of at most `width` code points, padded.
  static std::string Cell(const std::string& text, std::size_t width) {
    std::string cell;
    std::size_t points = 0;
    // A cut happens only in a column capped at 60, because any narrower cell fits its column's
    // width; width - kCutWidth is then 57.
    const bool cut = Width(text) > width;
    for (std::size_t at = 0; at < text.size(); ++at) {
      const auto byte = static_cast<unsigned char>(text[at]);
      if ((byte & 0xC0) != 0x80) {
        // The loop stops at the lead byte of the 58th code point, so no multi-byte character is
        // split, and 57 points plus "..." fill 60 exactly.
        if (cut && points == width - kCutWidth) break;
        ++points;
      }
      // A line break or tab inside a value would break the row.
      cell.push_back(byte < 0x20 ? ' ' : text[at]);
    }
    if (cut) {
      cell += kCut;
      points += kCutWidth;
    }
    // points is at most width here, so the pad count cannot wrap around: a cut cell gets none and
    // a short one is filled out to the column.
    cell.append(width - points, ' ');
    return cell;
  }
  static void AppendRow(const std::array<std::string, kColumns>& row,
                        const std::array<std::size_t, kColumns>& widths, std::string* out) {
    std::string line;
    for (std::size_t i = 0; i < kColumns; ++i) {
      if (i > 0) line += "  ";
      line += Cell(row[i], widths[i]);
    }
    // Drops the padding of the last cells; on a line of only spaces npos + 1 wraps to 0 and the
    // whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    *out += line + "\n";
  }

  std::vector<std::array<std::string, kColumns>> rows_;
};

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out;
  // Two more bytes for the quotes; escapes may still grow the string past this.
  out.reserve(text.size() + 2);
  AppendJsonString(text, &out);
  return out;
}

std::string CsvField(std::string_view text) {
  // Text without a comma, quote, CR or LF comes back as it is; otherwise every quote is doubled
  // inside quotes, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field.push_back('"');
    field.push_back(c);
  }
  return field + "\"";
}

std::string SummaryText(const ScanSummary& s) {
  // An incomplete scan says so on its own first line, before the counts.
  std::string text = s.complete ? "" : "Stopped: the scan is incomplete.\n";
  int problems = 0;
  std::string areas;
  for (const auto& [area, count] : s.problems_per_area) {
    problems += count;
    // HKCU 2 and HKLM 5 give "7 problems (HKCU 2, HKLM 5)"; with no areas the parentheses read "no
    // area".
    areas += (areas.empty() ? "" : ", ") + area + " " + std::to_string(count);
  }
  text += std::to_string(problems) + " problems (" + (areas.empty() ? "no area" : areas) + "); " +
          std::to_string(s.keys_visited) + " keys visited, " + std::to_string(s.values_judged) +
          " values judged in " + Seconds(s.seconds) + " s.\n";
  text += "Keys not read: " + UnreadText(s.keys_not_read) + "; " +
          (s.elevated ? "elevated" : "not elevated") + (s.system_account ? ", as the system account" : "") +
          ".\n";
  if (s.undo_file) text += "Undo file: " + *s.undo_file + "\n";
  return text;
}

std::unique_ptr<RecordWriter> MakeRecordWriter(Format format) {
  switch (format) {
    case Format::kCsv: return std::make_unique<CsvWriter>();
    case Format::kJson: return std::make_unique<JsonWriter>();
    case Format::kJsonl: return std::make_unique<JsonLinesWriter>();
    case Format::kTable: break;
  }
  // kTable breaks out of the switch to reach this, as does any Format value the switch does not
  // name.
  return std::make_unique<TableWriter>();
}

}  // namespace console
