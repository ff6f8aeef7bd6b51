// links: kit_help
// The help-file reader on any bytes: index walk, lookups by number and by name, every page
// of every category, and the link split of every line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "kit/help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  const auto index = kit::help_read_index(in);
  (void)kit::help_find(in, static_cast<uint16_t>(size));
  (void)kit::help_find(in, std::string_view("Main Menu"));
  for (const auto& entry : index) {
    (void)kit::help_find(in, entry.name);
    for (int page = 0; page < 64; ++page) {
      auto p = kit::help_read_page(in, entry.offset, page);
      for (const auto& line : p.lines) {
        if (line.size() > static_cast<size_t>(kit::kHelpLineMax)) __builtin_trap();
        for (const auto& span : kit::help_split_line(line)) (void)span;
      }
      if (!p.has_next) break;
    }
  }
  return 0;
}
