// Time as the kit sees it. Waits are counted in PC clock ticks (18.2 a second); the kit
// reads time only through a Clock, so tests run long waits instantly on a fake one.
#pragma once
#include <cstdint>

namespace kit {

constexpr double kTicksPerSecond = 18.2;

// Milliseconds in a number of ticks, rounded to the nearest millisecond.
int64_t ticks_to_ms(int64_t ticks);

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds since an arbitrary start.
  virtual int64_t now_ms() const = 0;
};

// The real monotonic clock.
class SystemClock final : public Clock {
 public:
  int64_t now_ms() const override;
};

// A clock that moves only when told; memory-terminal waits advance it.
class FakeClock final : public Clock {
 public:
  int64_t now_ms() const override { return now_; }
  void advance(int64_t ms) { now_ += ms; }

 private:
  int64_t now_ = 0;
};

}  // namespace kit
