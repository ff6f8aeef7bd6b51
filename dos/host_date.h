// The host's dates as text, "MM-DD-YY" (a listing's upload and file dates, a caller's first
// and last call): three decimal numbers separated by "-" or "/", blanks before each allowed.
// A two-digit year is windowed, 00-79 as 20xx and 80-99 as 19xx, so that 12-24-26 is newer
// than 01-16-95. Every reader of such a date goes through here, so they all agree.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace dos {

// year * 10000 + month * 100 + day of a date text. A text that does not hold three such
// numbers (of 1 to 4 digits, no sign) gives 0, which orders before every real date.
int32_t julian(std::string_view date);

// The day of a date text counted from 1 January 1970, or nullopt when the text holds no
// date of the calendar (no three numbers, month 13, 31 April).
std::optional<int64_t> date_days(std::string_view date);

// The day of a moment (seconds since the epoch) in local time, counted as date_days does.
int64_t local_days(int64_t seconds);

}  // namespace dos
