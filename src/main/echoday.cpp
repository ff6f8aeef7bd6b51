// get_echo_day: (now - 1 Jan 1987 00:00 local) / 24 / 60 / 60, each division truncating.
#include "main/echoday.h"

#include "dos/clock.h"

namespace orv {

// Divides the seconds since local midnight of 1 January 1987 into whole days.
int16_t echo_day_at(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  std::tm ref{};
  ref.tm_year = 87;
  ref.tm_mon = 0;
  ref.tm_mday = 1;
  // With the flag of now, a summer day also begins at local midnight, not an hour later.
  ref.tm_isdst = local.tm_isdst;
  std::time_t start = std::mktime(&ref);
  long long diff = static_cast<long long>(now) - static_cast<long long>(start);
  return static_cast<int16_t>(diff / 24 / 60 / 60);
}

int16_t get_echo_day() { return echo_day_at(dos::now()); }

}  // namespace orv
