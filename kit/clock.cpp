// The real clock and the tick conversion; the fake clock lives in the header.
#include "kit/clock.h"

#include <chrono>
#include <cmath>

namespace kit {

int64_t ticks_to_ms(int64_t ticks) {
  return std::llround(static_cast<double>(ticks) * 1000.0 / kTicksPerSecond);
}

int64_t SystemClock::now_ms() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kit
