// Numbered lines of host tables and of their sections.
#include "check/table_text.h"

#include "dos/ascii.h"
#include "dos/textfile.h"
#include "net/section_file.h"

namespace orv::check {

std::vector<NumberedLine> numbered_lines(std::string_view bytes) {
  std::vector<NumberedLine> out;
  int n = 0;
  dos::for_each_text_line(bytes, [&](std::string_view l) { out.push_back({++n, l}); });
  return out;
}

std::vector<NumberedLine> numbered_section(std::string_view bytes, std::string_view section) {
  // The section's lines as section_file.h finds them, numbered by the line ends before them.
  std::vector<NumberedLine> out;
  size_t counted = 0;
  int n = 1;
  for (std::string_view l : section_lines(bytes, section)) {
    const size_t at = static_cast<size_t>(l.data() - bytes.data());
    for (; counted < at; ++counted)
      if (bytes[counted] == '\n') ++n;
    out.push_back({n, l});
  }
  return out;
}

std::string_view first_word(std::string_view line) {
  line = dos::trim_left(line, " \t");
  return line.substr(0, line.find_first_of(" \t"));
}

}  // namespace orv::check
