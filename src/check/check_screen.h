// General, "Check Board": the board check on the screen. The findings are shown in a
// scrollable window; the ones the repair mends are offered, with a preview of every file it
// would write, and written as one change once the sysop confirms.
#pragma once
#include "check/board_places.h"

namespace orv::check {

void check_board_screen(const BoardPlaces& at);

}  // namespace orv::check
