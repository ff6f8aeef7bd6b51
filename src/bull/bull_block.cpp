// The plain and colour bulletin blocks, and the colour twin of a plain bulletin list.
#include "bull/bull_block.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "dos/number.h"
#include "dos/pc_colour.h"

namespace orv {
namespace {

// Builds bulletin headings as seven-line blocks, plain or coloured, and turns a plain list into
// its colour twin. colourise_bulletin walks the plain lines, read_block recognises a heading by
// its fixed columns and takes its fields out, and colour_block sets the same fields again with
// colour sequences between them. plain_block and read_block share the constants below, so a change
// to the layout of one must be made in the other, or existing headings would be coloured as
// ordinary text. No state is kept between calls.
constexpr std::string_view kReset = "\x1b[0m";
constexpr size_t kDateCol = 60;     // the date starts after 60 blanks
constexpr size_t kDateEnd = 76;     // and ends at the heading's right edge
constexpr size_t kSubjectCol = 12;  // "   SUBJECT: "
constexpr size_t kTimeCol = 68;     // subject (40) and 16 blanks later
constexpr std::string_view kHeadingStart = "== Orvane ";
const std::string kHeadingEnd = " " + std::string(60, '=');
const std::string kRule(79, '-');

// Text beyond 511 characters is cut by snprintf. A format with a single %s leaves b unused, which
// printf allows.
std::string formatted(const char* fmt, const std::string& a, const std::string& b = "") {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, a.c_str(), b.c_str());
  return buf;
}

// The date as written: right-aligned in 16 characters after 60 blanks; a longer one, up to
// the longest date "September 30, 2026", starts earlier, so that its year is not cut off.
constexpr size_t kLongestDate = 18;

std::string date_text(const std::string& date) {
  // A date that is empty or all blanks gives npos here; the min turns it into the size, so substr
  // returns an empty string instead of throwing.
  const size_t start = std::min(date.find_first_not_of(' '), date.size());
  return date.substr(start, kLongestDate);
}

std::string date_lead(const std::string& date) {
  // Keeps the date ending at column 76: "March 5, 1993" gets 60 blanks and is padded to 16 by
  // date_field, while "September 30, 2026" has 18 characters and gets 58. date_text never returns
  // more than 18, so the subtraction cannot wrap.
  return std::string(kDateEnd - std::max<size_t>(date_text(date).size(), 16), ' ');
}

std::string date_field(const std::string& date) { return formatted("%16s", date_text(date)); }

// The precision cuts to the first 40 characters and the width pads on the left, so the field is
// exactly 40 wide and the time lands at kTimeCol.
std::string subject_field(const std::string& subject) { return formatted("%40.40s", subject); }

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A colour sequence (ESC [ digits and semicolons m) at `at`: its end, else npos.
size_t sequence_end(std::string_view s, size_t at) {
  if (at + 2 > s.size() || s[at] != '\x1b' || s[at + 1] != '[') return std::string_view::npos;
  for (size_t i = at + 2; i < s.size(); ++i) {
    if (s[i] == 'm') return i + 1;
    if (s[i] != ';' && (s[i] < '0' || s[i] > '9')) break;
  }
  return std::string_view::npos;
}

// Reads `s` from `at` on: a colour sequence where `pattern` holds '\x1b', the pattern's
// other characters as they are. Advances `at` past what was read; false when `s` differs.
bool read_pattern(std::string_view s, size_t& at, std::string_view pattern) {
  for (char p : pattern) {
    if (p == '\x1b') {
      at = sequence_end(s, at);
      if (at == std::string_view::npos) return false;
    } else if (at >= s.size() || s[at++] != p) {
      return false;
    }
  }
  return true;
}

// The date of a date line: blanks to column 60 (fewer for a date longer than 16), in a
// colour line the Date sequence, then the date right-aligned to column 76. In a plain line
// the blanks of a short date's field are the field's own.
bool read_date(std::string_view line, bool colour, std::string& date) {
  size_t lead = std::min(line.find_first_not_of(' '), line.size());  // all blank: no date
  size_t field_at = lead;
  if (colour) {
    field_at = sequence_end(line, lead);
    if (field_at == std::string_view::npos) return false;
  } else {
    lead = field_at = std::min(lead, kDateCol);
  }
  if (lead > kDateCol || lead < kDateEnd - kLongestDate) return false;
  std::string_view field = line.substr(field_at);
  if (field.size() != kDateEnd - lead) return false;
  date = std::string(field.substr(std::min(field.find_first_not_of(' '), field.size())));
  return true;
}

// The subject field and the time after "SUBJECT: " (and its colour sequences).
bool read_subject_time(std::string_view rest, bool colour, BullHeading& h) {
  if (rest.size() < 40 + 16 || !all_blank(rest.substr(40, 16))) return false;
  h.subject = std::string(rest.substr(0, 40));
  size_t at = 40 + 16;
  if (colour && !read_pattern(rest, at, "\x1b")) return false;
  h.time = std::string(rest.substr(at));
  return true;
}

}  // namespace

std::optional<BullHeading> plain_heading_at(const std::vector<std::string>& l, size_t i) {
  if (i + kBlockLines > l.size()) return std::nullopt;
  if (!l[i].empty() || !l[i + 1].empty() || !l[i + 6].empty() || l[i + 5] != kRule)
    return std::nullopt;
  BullHeading h;
  const std::string& head = l[i + 2];
  if (head.size() < kHeadingStart.size() + kHeadingEnd.size() || !head.starts_with(kHeadingStart) ||
      !head.ends_with(kHeadingEnd))
    return std::nullopt;
  h.version =
      head.substr(kHeadingStart.size(), head.size() - kHeadingStart.size() - kHeadingEnd.size());
  const std::string& date = l[i + 3];
  if (date.size() != kDateEnd || !read_date(date, false, h.date)) return std::nullopt;
  const std::string& subj = l[i + 4];
  if (subj.size() < kTimeCol || !subj.starts_with("   SUBJECT: ") ||
      !read_subject_time(std::string_view(subj).substr(kSubjectCol), false, h))
    return std::nullopt;
  return h;
}

std::optional<BullHeading> colour_heading_at(const std::vector<std::string>& l, size_t i) {
  if (i + kBlockLines > l.size()) return std::nullopt;
  if (l[i] != kReset || !l[i + 1].empty() || !l[i + 6].empty()) return std::nullopt;
  BullHeading h;
  // ESC..m "\xCD\xCD " ESC..m "Orvane " version " " ESC..m and 60 double rules
  std::string_view head = l[i + 2];
  size_t at = 0;
  const std::string rules(60, '\xCD');
  if (!read_pattern(head, at, "\x1b\xCD\xCD \x1bOrvane ") || !head.ends_with(rules))
    return std::nullopt;
  std::string_view middle = head.substr(at, head.size() - at - rules.size());
  // The version, a blank and the Outline sequence at the end of what is left.
  const size_t esc = middle.rfind('\x1b');
  if (esc == std::string_view::npos || esc == 0 || middle[esc - 1] != ' ' ||
      sequence_end(middle, esc) != middle.size())
    return std::nullopt;
  h.version = std::string(middle.substr(0, esc - 1));
  if (!read_date(l[i + 3], true, h.date)) return std::nullopt;
  std::string_view subj = l[i + 4];
  at = 0;
  if (!read_pattern(subj, at, "   \x1bSUBJECT: \x1b") ||
      !read_subject_time(subj.substr(at), true, h))
    return std::nullopt;
  std::string_view rule = l[i + 5];
  at = 0;
  if (!read_pattern(rule, at, "\x1b") || rule.substr(at) != std::string(79, '\xC4') + "\x1b[0m")
    return std::nullopt;
  return h;
}

std::string bull_sequence(std::string_view setting) {
  // The number at the start of the setting, as atoi reads it, from its first 16 characters.
  constexpr dos::NumberRule kColourSetting{std::numeric_limits<long>::min(),
                                           std::numeric_limits<long>::max()};
  const long n = static_cast<long>(dos::read_number(setting.substr(0, 16), kColourSetting).value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "\x1b[%s%2d;40m", (n & 8) ? "1;" : "", 30 + dos::ansi_colour(n));
  return buf;
}

std::string bull_date(const std::tm& t) {
  static const char* const months[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
  char buf[48];
  // tm_mon counts from 0 and tm_year from 1900, so 2 and 93 give March and 1993. The unsigned
  // remainders keep the index inside the table and the text inside the buffer even for values out
  // of range.
  std::snprintf(buf, sizeof buf, "%s %u, %u", months[unsigned(t.tm_mon) % 12],
                unsigned(t.tm_mday) % 100, unsigned(t.tm_year + 1900) % 10000);
  return buf;
}

std::string bull_time(const std::tm& t) {
  char buf[16];
  // The remainders hold each part to two digits, so the result has eight characters.
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", unsigned(t.tm_hour) % 100,
                unsigned(t.tm_min) % 100, unsigned(t.tm_sec) % 100);
  return buf;
}

std::vector<std::string> plain_block(const BullHeading& h) {
  return {"",
          "",
          std::string(kHeadingStart) + h.version + kHeadingEnd,
          date_lead(h.date) + date_field(h.date),
          "   SUBJECT: " + subject_field(h.subject) + std::string(16, ' ') + h.time,
          kRule,
          ""};
}

std::vector<std::string> colour_block(const BullHeading& h, const BullColours& c) {
  // Seven lines, as in plain_block, but the first carries a reset so that the colour of the text
  // above ends there. The sequences take no screen columns, so the fields stand where they do in
  // the plain block.
  return {std::string(kReset),
          "",
          c.outline + "\xCD\xCD " + c.heading + "Orvane " + h.version + " " + c.outline +
              std::string(60, '\xCD'),
          date_lead(h.date) + c.date + date_field(h.date),
          "   " + c.heading + "SUBJECT: " + c.subject + subject_field(h.subject) +
              std::string(16, ' ') + c.time + h.time,
          c.outline + std::string(79, '\xC4') + std::string(kReset),
          ""};
}

std::string colour_text_line(std::string_view line, const BullColours& c) {
  std::string out = c.text;
  out.append(line);
  return out;
}

BulletinLines bulletin_lines(const BullHeading& h, const std::vector<std::string>& text,
                             const BullColours& c) {
  BulletinLines out{plain_block(h), colour_block(h, c)};
  for (const std::string& line : text) {
    out.plain.push_back(line);
    out.colour.push_back(colour_text_line(line, c));
  }
  return out;
}

void end_with_reset(std::vector<std::string>& lines) {
  if (lines.empty())
    lines.emplace_back(kReset);
  else if (!lines.back().ends_with(kReset))
    lines.back().append(kReset);
}

std::vector<std::string> colourise_bulletin(const std::vector<std::string>& plain,
                                            const BullColours& c) {
  std::vector<std::string> out;
  out.reserve(plain.size());
  for (size_t i = 0; i < plain.size();) {
    if (std::optional<BullHeading> h = plain_heading_at(plain, i)) {
      for (std::string& line : colour_block(*h, c)) out.push_back(std::move(line));
      i += kBlockLines;
    } else {
      out.push_back(colour_text_line(plain[i], c));
      ++i;
    }
  }
  return out;
}

}  // namespace orv
