// The current time, through one function that tests can replace.
#pragma once
#include <ctime>
#include <functional>

namespace dos {

// Seconds since the epoch, as time(nullptr), unless a test replaced it.
std::time_t now();
// Replace the clock (an empty function restores the real one).
void set_now(std::function<std::time_t()> fn);
// Local broken-down time of now().
std::tm local_now();
// The moment of a local date and time (month and day from 1), daylight saving as the zone
// has it on that date.
std::time_t local_time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace dos
