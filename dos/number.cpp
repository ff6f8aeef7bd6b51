// Numbers read as atoi reads them, over std::from_chars.
#include "dos/number.h"

#include <charconv>

namespace dos {
namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits' magnitude modulo `width` (at most 2^32), nine digits at a time so that no
// step overflows, however many digits there are.
uint64_t magnitude_mod(std::string_view digits, uint64_t width) {
  uint64_t m = 0;
  while (!digits.empty()) {
    const std::string_view chunk = digits.substr(0, 9);
    uint64_t part = 0, scale = 1;
    std::from_chars(chunk.data(), chunk.data() + chunk.size(), part);
    for (std::size_t i = 0; i < chunk.size(); ++i) scale *= 10;
    m = (m * (scale % width) % width + part % width) % width;
    digits.remove_prefix(chunk.size());
  }
  return m;
}

}  // namespace

NumberRead read_number(std::string_view text, const NumberRule& rule) {
  NumberRead r;
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  bool negative = false;
  if (rule.sign && i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  const std::size_t first = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  r.digits = i - first;
  r.end = r.digits > 0 ? i : 0;
  const std::string_view digits = text.substr(first, r.digits);

  // The magnitude, or `huge` when it is beyond every int64_t.
  uint64_t magnitude = 0;
  bool huge = false;
  if (!digits.empty())
    huge = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude).ec ==
           std::errc::result_out_of_range;
  negative = negative && (huge || magnitude > 0);

  // Whether the value is below or above the bounds, and its value when it is within them.
  bool below = false, above = false;
  int64_t value = 0;
  if (!negative) {
    above = huge || rule.max < 0 || magnitude > static_cast<uint64_t>(rule.max);
    if (!above) {
      value = static_cast<int64_t>(magnitude);
      below = value < rule.min;
    }
  } else {
    // The magnitude of the lowest value allowed (0 when the bounds allow no negative one).
    const uint64_t lowest = rule.min < 0 ? static_cast<uint64_t>(-(rule.min + 1)) + 1 : 0;
    below = huge || magnitude > lowest;
    if (!below) {
      value = magnitude == lowest ? rule.min : -static_cast<int64_t>(magnitude);
      above = value > rule.max;
    }
  }
  r.in_bounds = !below && !above;
  if (r.in_bounds) {
    r.value = value;
  } else if (rule.beyond == Beyond::Clamp || rule.max < rule.min) {
    r.value = below ? rule.min : rule.max;
  } else {
    const uint64_t width = static_cast<uint64_t>(rule.max) - static_cast<uint64_t>(rule.min) + 1;
    uint64_t m = magnitude_mod(digits, width);
    if (negative) m = (width - m) % width;
    // The value of the bounds congruent to m: min plus (m - min) modulo the width.
    const uint64_t min_mod =
        rule.min >= 0 ? static_cast<uint64_t>(rule.min) % width
                      : (width - (static_cast<uint64_t>(-(rule.min + 1)) + 1) % width) % width;
    r.value = rule.min + static_cast<int64_t>((m + width - min_mod) % width);
  }
  return r;
}

}  // namespace dos
