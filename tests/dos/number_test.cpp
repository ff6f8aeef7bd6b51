// Numbers read as atoi reads them, within each caller's bounds.
#include "dos/number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using dos::Beyond;
using dos::NumberRule;

constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr NumberRule kSigned64{kMin64, kMax64};
constexpr NumberRule kWord{0, 0xFFFF, Beyond::Clamp, false};    // no sign
constexpr NumberRule kShort{-32768, 32767, Beyond::Wrap};       // 16-bit arithmetic
constexpr NumberRule kUnsigned32{0, 0xFFFFFFFF, Beyond::Wrap};  // 32-bit arithmetic
constexpr NumberRule kColumn{1, 80};                            // a positive range
constexpr NumberRule kDigit{-9, 9, Beyond::Clamp};              // around zero

TEST(ReadNumber, AsAtoiWithinTheCallersBounds) {
  struct Case {
    std::string text;
    NumberRule rule;
    int64_t value;
    std::size_t digits, end;
    bool in_bounds;
  } cases[] = {
      // Empty, blanks only and garbage: no digits, 0, nothing read.
      {"", kSigned64, 0, 0, 0, true},
      {" \t ", kSigned64, 0, 0, 0, true},
      {"abc", kSigned64, 0, 0, 0, true},
      {"-", kSigned64, 0, 0, 0, true},
      {"- 5", kSigned64, 0, 0, 0, true},   // a blank after the sign ends it
      {"0x1F", kSigned64, 0, 1, 1, true},  // decimal only: the "x" ends it
      // Blanks first, any C white space, then digits up to the first other character.
      {"  12ab", kSigned64, 12, 2, 4, true},
      {"\t\r\n\v\f7", kSigned64, 7, 1, 6, true},
      {"1 2", kSigned64, 1, 1, 1, true},
      {"007", kSigned64, 7, 3, 3, true},
      {"00000000000000000000000000042", kSigned64, 42, 29, 29, true},
      // Sign.
      {"+7", kSigned64, 7, 1, 2, true},
      {" -12", kSigned64, -12, 2, 4, true},
      {"-0", kWord, 0, 0, 0, true},  // without signs, '-' ends the number before it starts
      {"-0", kSigned64, 0, 1, 2, true},
      {"--1", kSigned64, 0, 0, 0, true},
      // The full range of 64 bits, and beyond it: clamped.
      {"9223372036854775807", kSigned64, kMax64, 19, 19, true},
      {"9223372036854775808", kSigned64, kMax64, 19, 19, false},
      {"-9223372036854775808", kSigned64, kMin64, 19, 20, true},
      {"-9223372036854775809", kSigned64, kMin64, 19, 20, false},
      {"99999999999999999999999", kSigned64, kMax64, 23, 23, false},
      {"-99999999999999999999999", kSigned64, kMin64, 23, 24, false},
      // A caller's own bounds, clamped.
      {"65535", kWord, 65535, 5, 5, true},
      {"65536", kWord, 65535, 5, 5, false},
      {"0", kColumn, 1, 1, 1, false},
      {"", kColumn, 1, 0, 0, false},  // no digits is 0, outside these bounds too
      {"-3", kColumn, 1, 1, 2, false},
      {"81", kColumn, 80, 2, 2, false},
      {"-10", kDigit, -9, 2, 3, false},
      {"-9", kDigit, -9, 1, 2, true},
      // Wrapped as fixed-width arithmetic does.
      {"32767", kShort, 32767, 5, 5, true},
      {"32768", kShort, -32768, 5, 5, false},
      {"65537", kShort, 1, 5, 5, false},
      {"-32769", kShort, 32767, 5, 6, false},
      {"-65536", kShort, 0, 5, 6, false},
      {"-1", kUnsigned32, 0xFFFFFFFF, 1, 2, false},
      {"4294967297", kUnsigned32, 1, 10, 10, false},
      {"18446744073709551621", kUnsigned32, 5, 20, 20, false},           // 2^64 + 5
      {"79228162514264337593543950343", kUnsigned32, 7, 29, 29, false},  // 2^96 + 7
      {"-79228162514264337593543950337", kUnsigned32, 0xFFFFFFFF, 29, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" in [" + std::to_string(c.rule.min) + ", " +
                 std::to_string(c.rule.max) + "]");
    const dos::NumberRead r = dos::read_number(c.text, c.rule);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.digits, c.digits);
    EXPECT_EQ(r.end, c.end);
    EXPECT_EQ(r.in_bounds, c.in_bounds);
    EXPECT_EQ(r.ok(), c.digits > 0 && c.in_bounds);
  }
}

}  // namespace
