// links: orv_net_core
// The day digits of a bag file's name from outside (any four bytes) and any day of today: the
// echo day read from them is never after today nor 10000 days or more before it, and for
// four digits it ends in them, so that the bag file named for that day carries them back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "net/echo_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7) return 0;
  uint32_t raw = 0;
  std::memcpy(&raw, data, 3);
  const int today = static_cast<int>(raw % 200000);  // echo days of five and six digits
  const std::string_view four(reinterpret_cast<const char*>(data) + 3, 4);
  const int day = orv::day_from_bag(four, today);
  if (day > today || day < 0 || today - day >= 10000) std::abort();
  const bool digits = four.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) return 0;
  if (day % 10000 != std::stoi(std::string(four)) && today >= 10000) std::abort();
  const std::string name = orv::bag_file_name(day, "E01/001");
  if (day % 10000 == std::stoi(std::string(four)) && name.substr(1, 4) != four) std::abort();
  return 0;
}
