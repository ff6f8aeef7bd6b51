// GCONSOL.CTL records, their text form and the tidy's rule.
#include "net/gconsol.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "dos/le.h"
#include "dos/number.h"
#include "dos/textfile.h"

namespace orv {
namespace {

// A number of GCONSOL's text: digits without a sign, within 16 bits.
constexpr dos::NumberRule kWordText{0, 0xFFFF, dos::Beyond::Clamp, false};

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
  bool literal(char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
  }
  // Digits after optional blanks, at least one, no sign, their value within 16 bits.
  bool number(uint16_t& out) {
    const dos::NumberRead n = dos::read_number(s.substr(pos), kWordText);
    if (!n.ok()) return false;
    pos += n.end;
    out = static_cast<uint16_t>(n.value);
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
  std::string out(records.size() * kGconsolRecordSize, '\0');
  size_t at = 0;
  for (const GconsolRecord& r : records)
    for (uint16_t v : {r.net, r.node, r.group, r.number, r.value}) {
      out[at++] = static_cast<char>(v & 0xFF);
      out[at++] = static_cast<char>(v >> 8);
    }
  return out;
}

namespace {

// The number's digits, with leading zeros up to `width` ("%0*u"): a tidy writes two of these
// texts for each record, so they are made without a format string.
void append_number(std::string& out, uint16_t v, size_t width) {
  char buf[8];
  const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  const size_t digits = static_cast<size_t>(end - buf);
  if (digits < width) out.append(width - digits, '0');
  out.append(buf, digits);
}

}  // namespace

std::string gconsol_node(const GconsolRecord& r) {
  std::string t;
  append_number(t, r.net, 3);
  t += '/';
  append_number(t, r.node, 3);
  return t;
}

std::string gconsol_echo(const GconsolRecord& r) {
  std::string t = "E";
  append_number(t, r.group, 2);
  t += '/';
  append_number(t, r.number, 3);
  return t;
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
  for (const dos::TextLine& l : dos::split_text_lines(text)) {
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

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of the digits, when they are the text "%0*u" of a 16-bit number writes for
// them (width 2 for a group, 3 for a number): "01" and "123" are, "1", "001" as a group and
// 70000 are not.
std::optional<uint16_t> written_number(std::string_view digits, size_t width) {
  if (digits.size() < width || digits.size() > 5) return std::nullopt;
  if (digits.size() > width && digits[0] == '0') return std::nullopt;
  const dos::NumberRead n = dos::read_number(digits, kWordText);
  if (!n.ok() || n.digits != digits.size()) return std::nullopt;
  return static_cast<uint16_t>(n.value);
}

constexpr uint16_t kLowGroups = 100;

uint32_t echo_key(uint16_t group, uint16_t number) {
  return uint32_t{group} << 16 | uint32_t{number};
}

}  // namespace

// An echo text is "E", the group's digits, "/", the number's digits. It stands in a line
// at an "E" or "e" where the digits that follow up to a "/" are the group's text (the
// group's digits end at the "/", so they are all of them), and the number's text begins
// the digits after the "/" (more may follow). Each such place gives one echo for each
// length of the digits after the "/" that is the text of a number.
DistributedEchoes::DistributedEchoes(const std::vector<std::string>& distribution)
    : DistributedEchoes(std::vector<std::string_view>(distribution.begin(), distribution.end())) {}

DistributedEchoes::DistributedEchoes(const std::vector<std::string_view>& distribution)
    : low_(kLowGroups) {
  for (const std::string_view l : distribution) {
    for (size_t at = 0; at < l.size(); ++at) {
      if (l[at] != 'E' && l[at] != 'e') continue;
      size_t slash = at + 1;
      while (slash < l.size() && is_digit(l[slash])) ++slash;
      if (slash >= l.size() || l[slash] != '/') continue;
      const std::optional<uint16_t> group = written_number(l.substr(at + 1, slash - at - 1), 2);
      if (!group) continue;
      size_t end = slash + 1;
      while (end < l.size() && end - slash <= 5 && is_digit(l[end])) ++end;
      for (size_t len = 3; slash + len < end; ++len)
        if (std::optional<uint16_t> number = written_number(l.substr(slash + 1, len), 3))
          add(*group, *number);
    }
  }
  std::sort(high_.begin(), high_.end());
  high_.erase(std::unique(high_.begin(), high_.end()), high_.end());
}

void DistributedEchoes::add(uint16_t group, uint16_t number) {
  if (group >= kLowGroups) return high_.push_back(echo_key(group, number));
  std::vector<uint64_t>& bits = low_[group];
  if (bits.empty()) bits.resize(0x10000 / 64);
  bits[number / 64] |= uint64_t{1} << (number % 64);
}

bool DistributedEchoes::contains(const GconsolRecord& r) const {
  if (r.group >= kLowGroups)
    return std::binary_search(high_.begin(), high_.end(), echo_key(r.group, r.number));
  const std::vector<uint64_t>& bits = low_[r.group];
  return !bits.empty() && (bits[r.number / 64] >> (r.number % 64) & 1) != 0;
}

bool tidy_drops(const GconsolRecord& r, const DistributedEchoes& distribution) {
  return r.value == 9999 || r.value == 32767 || !distribution.contains(r);
}

}  // namespace orv
