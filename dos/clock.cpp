// The program's clock: time(nullptr) unless a test put its own function in.
#include "dos/clock.h"

#include <utility>

namespace dos {
namespace {
// Built on first call, so a clock set during another file's static initialisation is kept.
std::function<std::time_t()>& override_fn() {
  static std::function<std::time_t()> fn;
  return fn;
}
}  // namespace

std::time_t now() {
  const auto& fn = override_fn();
  return fn ? fn() : std::time(nullptr);
}

void set_now(std::function<std::time_t()> fn) { override_fn() = std::move(fn); }

std::tm local_now() {
  std::time_t t = now();
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Out-of-range fields carry over in mktime: month 13 of 2024 gives tm_mon 12, read as January
// 2025.
std::time_t local_time(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Left at 0, a summer time would be taken as standard time and come out shifted.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace dos
