// Reading the host's date texts.
#include "dos/host_date.h"

#include <chrono>
#include <ctime>

#include "dos/number.h"

namespace dos {

namespace {

// A decimal number of 1 to 4 digits after optional blanks, without a sign; false when there
// is none or it has more digits.
bool read_part(std::string_view s, size_t& pos, int32_t& value) {
  constexpr NumberRule kDatePart{0, 9999, Beyond::Clamp, false};
  const NumberRead n = read_number(s.substr(pos), kDatePart);
  // The count of digits decides, leading zeros included: 00012 is refused although its value is
  // small. The clamp never shows in a result, since four digits reach at most 9999.
  if (n.digits == 0 || n.digits > 4) return false;
  pos += n.end;
  value = static_cast<int32_t>(n.value);
  return true;
}

bool read_separator(std::string_view s, size_t& pos) {
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '/')) {
    ++pos;
    return true;
  }
  return false;
}

int64_t days_of(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  return sys_days(year_month_day{std::chrono::year(year), std::chrono::month(month),
                                 std::chrono::day(day)})
      .time_since_epoch()
      .count();
}

}  // namespace

int32_t julian(std::string_view date) {
  size_t pos = 0;
  int32_t month = 0, day = 0, year = 0;
  // Blanks are taken only before a number, so one ahead of a separator fails the read; text after
  // the year is ignored.
  if (!read_part(date, pos, month) || !read_separator(date, pos) || !read_part(date, pos, day) ||
      !read_separator(date, pos) || !read_part(date, pos, year))
    return 0;
  // The value is windowed, not the digit count: 26 gives 2026, 95 gives 1995, and 100 or more
  // stays as written.
  if (year < 100) year += year < 80 ? 2000 : 1900;
  return year * 10000 + month * 100 + day;
}

std::optional<int64_t> date_days(std::string_view date) {
  const int32_t j = julian(date);
  // Zero can only mean a failed read, since windowing leaves no year below 100.
  if (j == 0) return std::nullopt;
  const int year = j / 10000;
  const unsigned month = static_cast<unsigned>(j / 100 % 100), day = static_cast<unsigned>(j % 100);
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                           std::chrono::day(day)};
  // Without this check sys_days would turn 31 April into 1 May.
  if (!ymd.ok()) return std::nullopt;
  return days_of(year, month, day);
}

int64_t local_days(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0.
  return days_of(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                 static_cast<unsigned>(tm.tm_mday));
}

}  // namespace dos
