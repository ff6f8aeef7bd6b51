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

}  // namespace dos
