// The lines of a host table as the check reads them: numbered from 1, so a finding can name
// its line, and the body lines of one section of a section file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv::check {

struct NumberedLine {
  int number = 0;  // from 1
  std::string_view text;
};

// Every line of DOS text (views into `bytes`).
std::vector<NumberedLine> numbered_lines(std::string_view bytes);
// The body lines of every section `section` of section-file text, as section_file.h reads
// sections (headers and end lines left out).
std::vector<NumberedLine> numbered_section(std::string_view bytes, std::string_view section);

// The first blank-separated word of a line.
std::string_view first_word(std::string_view line);

}  // namespace orv::check
