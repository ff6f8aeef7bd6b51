// The title window (rows 11-15, columns 12-67, 0x5C): two banner lines, "Any key to
// continue ...", closed on a key or after 182 ticks. It also decides whether the Sysop and
// Messages menus exist: SYSOP.EXE / DELREN.EXE along PATH or in GTPath.
#pragma once

namespace orv {

void open_titl_wind();

// The part that looks for the host's programs (sets sysopMenu and messageMenu).
void find_host_programs();

}  // namespace orv
