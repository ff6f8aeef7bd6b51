// The Messages pull-down: its entries for the main menu, and the commands behind them.
#pragma once
#include <vector>

#include "kit/menu.h"

namespace orv {

// Messages/Delete: DELREN deletes old messages in the chosen message areas.
void del_msgs();
// Messages/Renumber: DELREN renumbers the messages of the chosen message areas.
void ren_msgs();
// Messages/MMR: the message tool named by the MMR setting.
void exec_mmr();

// Delete, Renumber, MMR.
std::vector<kit::MenuEntry> messages_menu();

}  // namespace orv
