// What the net screen tests share: a key for a character, whether a captured screen
// shows a text anywhere, and the time of an echo day.
#pragma once
#include <ctime>

#include "main/orv_fixture.h"

namespace nettest {

using orvtest::ch;
using orvtest::shows;

// Noon of the echo day `day` (days from 1 January 1987), local time.
inline std::time_t at_echo_day(int day) {
  std::tm t{};
  t.tm_year = 87;
  t.tm_mday = 1 + day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace nettest
