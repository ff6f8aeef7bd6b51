// A number in text as DOS programs read one (the C library's atoi): blanks first (space,
// tab and the other C white-space characters), an optional sign, then the decimal digits up
// to the first other character; no digits read as 0. Each caller states its own rule: the
// bounds the value must keep, what a value beyond them becomes, and whether a sign is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dos {

// What a value outside the bounds becomes.
enum class Beyond {
  Clamp,  // the nearer bound
  Wrap,   // the value modulo the bounds' width, as fixed-width integer arithmetic gives it;
          // the bounds may span at most 2^32 values
};

struct NumberRule {
  int64_t min = 0, max = 0;  // bounds with min > max hold no value: every number is beyond
  Beyond beyond = Beyond::Clamp;
  bool sign = true;  // a '+' or '-' before the digits is read; otherwise it ends the number
};

struct NumberRead {
  int64_t value = 0;       // within the bounds (0, brought within them, when no digits)
  std::size_t digits = 0;  // how many digits were read
  std::size_t end = 0;     // just past the last digit; 0 when none was read
  bool in_bounds = true;   // false when the digits' value lay outside the bounds
  // At least one digit, and its value within the bounds.
  bool ok() const { return digits > 0 && in_bounds; }
};

NumberRead read_number(std::string_view text, const NumberRule& rule);

}  // namespace dos
