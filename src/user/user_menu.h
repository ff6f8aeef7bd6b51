// The Users pull-down: its entries for the main menu, and the commands behind them.
#pragma once
#include <vector>

#include "kit/menu.h"

namespace orv {

// Users/Scan: browse USER.CTL record by record, find users by name, edit a record.
void scan_users();
// Users/List: every record of USER.CTL as a line, sorted, filtered and searched; Enter
// edits a record, Del sets or clears its deleted flag.
void list_users();
// Users/Sysop: the host's SYSOP.EXE (the host directory's copy first, else along PATH).
void call_sysop();

// Scan; Sysop where the host's SYSOP.EXE was found; List at the end.
std::vector<kit::MenuEntry> users_menu();

}  // namespace orv
