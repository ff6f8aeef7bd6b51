// GCONSOL.CTL records, their text form and the tidy's rule.
#include "net/gconsol.h"

#include <cstdio>

#include "dos/le.h"
#include "net/section_file.h"
#include "net/text_lines.h"

namespace orv {
namespace {

// Turns control file bytes into records and back, and records into editable text and back. The
// binary side reads and writes five 16-bit numbers per record in the same fixed order. On the text
// side, Scan walks each line for parse_gconsol_line, and parse_gconsol_edit gathers the records
// and counts the lines that do not fit. The tidy's rule compares a record with the distribution
// list through the same echo text that the edit shows.
uint16_t word_at(std::string_view b, size_t at) {
  return dos::le::get16(reinterpret_cast<const unsigned char*>(b.data() + at));
}

// A scanner over one line in the manner of a scan pattern: numbers may have blanks before
// them, literal characters must come next.
struct Scan {
  std::string_view s;
  size_t pos = 0;
  void blanks() {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  }
  // Skips no blanks itself: where blanks may stand before a character, the caller calls blanks()
  // first.
  bool literal(char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
  }
  // Digits after optional blanks, at least one, their value within 16 bits.
  bool number(uint16_t& out) {
    blanks();
    size_t start = pos;
    unsigned long v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      v = v * 10 + static_cast<unsigned long>(s[pos] - '0');
      // Tested at each digit, so `v` cannot overflow however long the number is: 65535 passes,
      // 65536 fails at its last digit. `out` stays as it was.
      if (v > 0xFFFF) return false;
      ++pos;
    }
    if (pos == start) return false;
    out = static_cast<uint16_t>(v);
    return true;
  }
};

}  // namespace

std::vector<GconsolRecord> parse_gconsol(std::string_view bytes) {
  std::vector<GconsolRecord> records;
  records.reserve(bytes.size() / kGconsolRecordSize);
  // Runs only while a whole record is left: 25 bytes give two records, and the last 5 are ignored.
  for (size_t at = 0; at + kGconsolRecordSize <= bytes.size(); at += kGconsolRecordSize)
    records.push_back({word_at(bytes, at), word_at(bytes, at + 2), word_at(bytes, at + 4),
                       word_at(bytes, at + 6), word_at(bytes, at + 8)});
  return records;
}

std::string gconsol_bytes(const std::vector<GconsolRecord>& records) {
  std::string out;
  out.reserve(records.size() * kGconsolRecordSize);
  // The field order must stay that of parse_gconsol, or a file written here reads back wrongly.
  for (const GconsolRecord& r : records)
    for (uint16_t v : {r.net, r.node, r.group, r.number, r.value}) dos::le::append16(out, v);
  return out;
}

std::string gconsol_node(const GconsolRecord& r) {
  char buf[16];
  // The widths are minimums: net 1 gives "001", net 1000 stays whole. The longest text,
  // 65535/65535, fits the buffer.
  std::snprintf(buf, sizeof buf, "%03u/%03u", unsigned{r.net}, unsigned{r.node});
  return buf;
}

std::string gconsol_echo(const GconsolRecord& r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%02u/%03u", unsigned{r.group}, unsigned{r.number});
  return buf;
}

std::string gconsol_text(const GconsolRecord& r) {
  return gconsol_node(r) + " " + gconsol_echo(r) + " " + std::to_string(r.value);
}

std::string gconsol_edit_text(const std::vector<GconsolRecord>& records) {
  std::string t =
      "# In order for this edit to be successfull, it is important\n"
      "# to preserve the layout of the data.  No extra spaces please!\n"
      "###/### E##/### ####\n\n";
  for (const GconsolRecord& r : records) t += gconsol_text(r) + "\n";
  return t;
}

bool parse_gconsol_line(std::string_view line, GconsolRecord& out) {
  Scan sc{line};
  // Filled apart from `out`, so a line that fails halfway leaves the caller's record unchanged.
  GconsolRecord r;
  if (!sc.number(r.net) || !sc.literal('/') || !sc.number(r.node)) return false;
  sc.blanks();
  if (!sc.literal('E') || !sc.number(r.group) || !sc.literal('/') || !sc.number(r.number))
    return false;
  if (!sc.number(r.value)) return false;
  sc.blanks();
  // Anything left after the value, such as a sixth number, makes the line unfit.
  if (sc.pos != line.size()) return false;
  out = r;
  return true;
}

GconsolText parse_gconsol_edit(std::string_view text) {
  GconsolText result;
  for (const TextLine& l : split_text_lines(text)) {
    // This also skips the layout line of the heading, which begins with "#". A "#" after a blank
    // does not count as a comment.
    if (!l.text.empty() && l.text[0] == '#') continue;
    if (l.text.find_first_not_of(" \t") == std::string_view::npos) continue;
    GconsolRecord r;
    if (parse_gconsol_line(l.text, r)) {
      result.records.push_back(r);
    } else if (result.bad++ == 0) {
      result.first_bad = std::string(l.text);
    }
  }
  return result;
}

bool tidy_drops(const GconsolRecord& r, const std::vector<std::string>& distribution) {
  // The echo is searched in its padded form: group 1, number 1 must stand as E01/001 in a
  // distribution line. With an empty list every record is dropped.
  return r.value == 9999 || r.value == 32767 || !find_list(distribution, gconsol_echo(r));
}

}  // namespace orv
