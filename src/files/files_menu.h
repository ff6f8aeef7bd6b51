// The Files pull-down: its entries for the main menu, and the headers of the commands
// behind them.
#pragma once
#include <vector>

#include "files/colourise.h"
#include "files/files_bbs_edit.h"
#include "files/validate.h"
#include "kit/menu.h"

namespace orv {

// Validate, Colourise, Edit FILES.BBS and Edit GTDIR.BBS.
std::vector<kit::MenuEntry> files_menu();

}  // namespace orv
