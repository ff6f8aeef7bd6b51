// The size and date texts of listing entries.
#pragma once
#include <cstdint>
#include <string>

namespace orv {

// "999", "1,000", "1234,567" (one comma, thousands then the last three digits). A size of
// 10,000,000 bytes or more would not fit the 8-column size field; it is given in whole
// kilobytes of 1000 bytes, rounded up, with a "K": 10000000 gives "10000K", and the
// largest 32-bit size "4294968K" still fits.
std::string size_text(uint32_t size);

// "MM-DD-YY": month 1-12, day of the month, the year's last two digits.
std::string date_text(int month, int day, int year);

}  // namespace orv
