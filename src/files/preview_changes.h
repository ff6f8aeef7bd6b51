// "Preview changes" for the commands that rewrite listings: the new files of a pick are
// computed with nothing written, their differences shown through the pager, and written
// only when the sysop confirms.
#pragma once
#include <functional>
#include <optional>

namespace orv {

// Asks "Preview changes first" (default N): true on Y, false on N or Enter, nothing on Esc
// (the command is left, as at its other questions).
std::optional<bool> preview_question();
// Runs one pick's actions in a preview (an AreaPickWrap), shows the diff of every file that
// would change, then asks "Write these changes" and writes them on Y. Returns the actions'
// result.
int preview_pick(const std::function<int()>& run_pick);

}  // namespace orv
