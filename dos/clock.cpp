// The program's clock: time(nullptr) unless a test put its own function in.
#include "dos/clock.h"

#include <utility>

namespace dos {
namespace {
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

}  // namespace dos
