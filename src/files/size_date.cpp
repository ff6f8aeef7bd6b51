// Size and date texts.
#include "files/size_date.h"

#include <charconv>
#include <cstdio>

namespace orv {

std::string size_text(uint32_t size) {
  // Made without a format string: validation writes one for every file of an area.
  char buf[16];
  char* end;
  if (size <= 999) {
    end = std::to_chars(buf, buf + sizeof buf, size).ptr;
  } else if (size < 10000000) {
    end = std::to_chars(buf, buf + sizeof buf, size / 1000).ptr;
    const uint32_t low = size % 1000;
    *end++ = ',';
    *end++ = static_cast<char>('0' + low / 100);
    *end++ = static_cast<char>('0' + low / 10 % 10);
    *end++ = static_cast<char>('0' + low % 10);
  } else {
    end = std::to_chars(buf, buf + sizeof buf, (uint64_t{size} + 999) / 1000).ptr;
    *end++ = 'K';
  }
  return std::string(buf, end);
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
