// The plain and colour bulletin blocks, and the colour twin of a plain bulletin list.
#include "bull/bull_block.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "dos/number.h"
#include "dos/pc_colour.h"

namespace orv {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr size_t kDateCol = 60;     // the date starts after 60 blanks
constexpr size_t kDateEnd = 76;     // and ends at the heading's right edge
constexpr size_t kSubjectCol = 12;  // "   SUBJECT: "
constexpr size_t kTimeCol = 68;     // subject (40) and 16 blanks later
constexpr std::string_view kHeadingStart = "== Orvane ";
const std::string kHeadingEnd = " " + std::string(60, '=');
const std::string kRule(79, '-');

std::string formatted(const char* fmt, const std::string& a, const std::string& b = "") {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, a.c_str(), b.c_str());
  return buf;
}

// The date as written: right-aligned in 16 characters after 60 blanks; a longer one, up to
// the longest date "September 30, 2026", starts earlier, so that its year is not cut off.
constexpr size_t kLongestDate = 18;

std::string date_text(const std::string& date) {
  const size_t start = std::min(date.find_first_not_of(' '), date.size());
  return date.substr(start, kLongestDate);
}

std::string date_lead(const std::string& date) {
  return std::string(kDateEnd - std::max<size_t>(date_text(date).size(), 16), ' ');
}

std::string date_field(const std::string& date) { return formatted("%16s", date_text(date)); }

std::string subject_field(const std::string& subject) { return formatted("%40.40s", subject); }

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The heading of a plain block starting at lines[i], when one does.
bool read_block(const std::vector<std::string>& l, size_t i, BullHeading& h) {
  if (i + 7 > l.size()) return false;
  if (!l[i].empty() || !l[i + 1].empty() || !l[i + 6].empty() || l[i + 5] != kRule) return false;
  const std::string& head = l[i + 2];
  if (head.size() < kHeadingStart.size() + kHeadingEnd.size() || !head.starts_with(kHeadingStart) ||
      !head.ends_with(kHeadingEnd))
    return false;
  const std::string& date = l[i + 3];
  const size_t date_start = std::min(date.find_first_not_of(' '), kDateCol);
  if (date.size() != kDateEnd || date_start < kDateEnd - kLongestDate) return false;
  const std::string& subj = l[i + 4];
  if (subj.size() < kTimeCol || !subj.starts_with("   SUBJECT: ") ||
      !all_blank(std::string_view(subj).substr(kSubjectCol + 40, 16)))
    return false;
  h.version =
      head.substr(kHeadingStart.size(), head.size() - kHeadingStart.size() - kHeadingEnd.size());
  h.date = date.substr(date_start);
  h.subject = subj.substr(kSubjectCol, 40);
  h.time = subj.substr(kTimeCol);
  return true;
}

}  // namespace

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
  std::snprintf(buf, sizeof buf, "%s %u, %u", months[unsigned(t.tm_mon) % 12],
                unsigned(t.tm_mday) % 100, unsigned(t.tm_year + 1900) % 10000);
  return buf;
}

std::string bull_time(const std::tm& t) {
  char buf[16];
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
    BullHeading h;
    if (read_block(plain, i, h)) {
      for (std::string& line : colour_block(h, c)) out.push_back(std::move(line));
      i += 7;
    } else {
      out.push_back(colour_text_line(plain[i], c));
      ++i;
    }
  }
  return out;
}

}  // namespace orv
