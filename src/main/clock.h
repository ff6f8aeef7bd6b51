// The keyboard idle hook: the time of day on the status line (row 23, column 71, 0x1F).
#pragma once

namespace orv {

// Draws "hh:mm:ss" and, unless ignoreDV is set, gives up the rest of the time slice.
void update_clock();
// Nothing to give up here: the key reader already blocks while it waits.
void give_dv_time();

}  // namespace orv
