// open_back_wind: background, status line, clock hook.
#include "main/background.h"

#include "kit/session.h"
#include "main/clock.h"
#include "main/exit.h"
#include "main/glob.h"

namespace orv {

// Builds the standing screen from two windows, the status row opened second so that it lies over
// the last background row, and hands both handles to the caller.
BackWindows open_back_wind() {
  kit::Window back = kit::Window::open({0, 0, 23, 79, kit::Border::None, 0x17, 0x17});
  if (!back) error_exit(exit_code::Kit);
  kit::Session::current().screen().fill(0, 0, 23, 79, 0xB1, 0x17);
  kit::Window status = kit::Window::open({23, 0, 23, 79, kit::Border::None, 0x1F, 0x1F});
  if (!status) error_exit(exit_code::Kit);
  status.print_at(0, 1, 0x1F, "Orvane " + Version + "  [F1]=Help");
  // Set once both windows are open, because update_clock writes straight onto row 23.
  kit::Session::current().idle_hook = update_clock;
  kit::Session::current().refresh();
  return BackWindows{std::move(back), std::move(status)};
}

}  // namespace orv
