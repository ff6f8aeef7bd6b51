// The background (rows 0-23 filled with 0xB1 in 0x17) and the status line (row 23, 0x1F,
// "Orvane <Version>  [F1]=Help" at column 1, the clock at column 71). They stay open for
// the whole run: the caller keeps the returned windows.
#pragma once
#include "kit/window.h"

namespace orv {

struct BackWindows {
  kit::Window background;
  kit::Window status;
};

// Opens both windows and installs update_clock as the idle hook; error_exit(1) when a
// window cannot be opened.
[[nodiscard]] BackWindows open_back_wind();

}  // namespace orv
