// The case-blind containment test the tables' searches rely on.
#pragma once
#include <string_view>

namespace orv {

// Whether `text` occurs in `line`, compared without regard to case (ASCII letters). An
// empty text occurs in every line.
bool contains_nocase(std::string_view line, std::string_view text);

}  // namespace orv
