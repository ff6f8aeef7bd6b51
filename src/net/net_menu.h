// The Netmail pull-down: its entries for the main menu, and the headers of the commands
// behind them.
#pragma once
#include <vector>

#include "kit/menu.h"
#include "net/echo_commands.h"
#include "net/gconsol_commands.h"
#include "net/gmgq_screen.h"

namespace orv {

// Add echo, Delete echo, Tidy GCONSOL, Edit GCONSOL, Edit GTMDIR, GM/GQ requests.
std::vector<kit::MenuEntry> netmail_menu();

// Netmail/Edit GTMDIR: GTMDIR.BBS (GTPath, else CbsBbs) in the text editor.
void ed_gtmdir();

}  // namespace orv
