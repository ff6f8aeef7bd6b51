// Size and date texts.
#include "files/size_date.h"

#include <cstdio>

namespace orv {

// The addition of 999 is done in 64 bits, so that rounding up near the 32-bit limit cannot wrap
// around to a small number.
std::string size_text(uint32_t size) {
  char buf[32];
  if (size <= 999)
    snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(size));
  else if (size < 10000000)
    snprintf(buf, sizeof buf, "%lu,%03lu", static_cast<unsigned long>(size / 1000),
             static_cast<unsigned long>(size % 1000));
  else
    snprintf(buf, sizeof buf, "%luK", static_cast<unsigned long>((uint64_t{size} + 999) / 1000));
  return buf;
}

std::string date_text(int month, int day, int year) {
  char buf[48];
  // The second remainder handles a negative year: -1 % 100 is -1 in C++, and (-1 + 100) % 100
  // gives 99. 2005 gives 5, printed as "05".
  int yy = ((year % 100) + 100) % 100;
  snprintf(buf, sizeof buf, "%02d-%02d-%02d", month, day, yy);
  return buf;
}

}  // namespace orv
