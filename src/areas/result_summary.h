// What a command over areas did, shown once it is over: a window lists every area with its
// outcome ("UTILS  12 matched, 2 new, 1 offline") until the sysop presses Enter or Esc, so
// that nothing that flashed by in the progress windows is lost.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "main/command_report.h"

namespace orv {

// The lines of the summary for one area: its name padded or cut to `name_width`, then what
// changed, what did not change, or why its file was left as it was. An outcome longer than
// the room after the name goes on in further lines, in the same column, broken after a
// count's comma, so that every count is shown.
std::vector<std::string> summary_area_lines(const ItemResult& result, size_t name_width);

// The summary's lines: the outcomes in one column, after the longest name (up to 40).
std::vector<std::string> summary_lines(const std::vector<ItemResult>& results);

// Shows the summary window (nothing when no area was worked on).
void show_summary(std::string_view title, const std::vector<ItemResult>& results);

}  // namespace orv
