// Injected write failures, so that tests can make a write fail for real in the middle of a
// file (see inject_write_failure_after in replace.h). Every writer of dos/ asks here first.
#pragma once
#include <cstddef>

namespace dos::detail {

// How many of the next `n` bytes may still be written; fewer than `n` means the write is
// to fail (with ENOSPC) after writing that many.
size_t write_allowance(size_t n);

}  // namespace dos::detail
