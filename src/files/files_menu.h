// The Files pull-down: its entries for the main menu, and the headers of the commands
// behind them.
#pragma once
#include <vector>

#include "files/all_files_list.h"
#include "files/colourise.h"
#include "files/duplicate_list.h"
#include "files/files_bbs_edit.h"
#include "files/validate.h"
#include "kit/menu.h"

namespace orv {

// Validate, Colourise, Edit FILES.BBS, Edit GTDIR.BBS, Duplicates and All-Files List.
std::vector<kit::MenuEntry> files_menu();

}  // namespace orv
