// "Preview changes" for the commands that rewrite listings: the new files of a pick are
// computed with nothing written, their differences shown through the pager, and written
// only when the sysop confirms.
#pragma once
#include <functional>
#include <optional>

#include "areas/sel_file_area.h"
#include "main/command_report.h"

namespace orv {

// Asks "Preview changes first" (default N): true on Y, false on N or Enter, nothing on Esc
// (the command is left, as at its other questions).
std::optional<bool> preview_question();
// Runs one pick's actions in a preview, shows the diff of every file that would change, then
// asks "Write these changes" and writes them on Y. The pick's items in `report` whose file
// was not written after all (N, Esc, a failed write) are marked as left as they were, so the
// summary tells what was done. Returns the actions' result.
int preview_pick(const std::function<int()>& run_pick, CommandReport& report);
// Runs `run` in a preview, shows the diff of every file it would change through the pager,
// then asks "Write these changes": true on Y, for the caller to do the writes itself (as one
// change). False, nothing written, when `run` fails (it tells why), when no file would change
// (said in a box), when the diff cannot be shown, or on N or Esc.
bool preview_confirmed(const std::function<bool()>& run);
// The area picker's wrapper for the answer to "Preview changes first": preview_pick on Y,
// none on N.
AreaPickWrap preview_wrap(bool preview, CommandReport& report);

}  // namespace orv
