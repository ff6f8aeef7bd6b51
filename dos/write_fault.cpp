// The write-failure injection shared by the text writer and the safe replacement.
#include "dos/write_fault.h"

#include "dos/replace.h"

namespace dos {
namespace {
long remaining = -1;  // bytes that may still be written; negative: no injection
}  // namespace

void inject_write_failure_after(long bytes) { remaining = bytes; }

namespace detail {

size_t write_allowance(size_t n) {
  if (remaining < 0) return n;
  size_t allowed = static_cast<size_t>(remaining) < n ? static_cast<size_t>(remaining) : n;
  remaining -= static_cast<long>(allowed);
  return allowed;
}

}  // namespace detail
}  // namespace dos
