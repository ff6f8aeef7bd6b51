// The window a command's results are read in once it is over: the text-line picker over the
// lines in rows 3 to 21, columns 1 to 78, scrolled until the sysop presses Enter or Esc.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Shows `lines` under `title`, the window as tall as they need up to row 21 (17 lines at a
// time). The picker lays out as many columns as fit: lines meant to stand in one column are
// made as wide as the window by the caller. False when it was left with Esc.
bool show_results_window(std::string_view title, const std::vector<std::string>& lines);

}  // namespace orv
