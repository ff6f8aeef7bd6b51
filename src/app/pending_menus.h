// The pull-downs of the modules that are not in yet: their entries as the main menu shows
// them, with do_nothing behind each command still to come. A module that comes in declares
// its function in a header of its own (as files/files_menu.h does), defines it next to its
// commands, deletes it here, and the main menu includes the module's header instead.
#pragma once
#include <vector>

#include "kit/menu.h"

namespace orv {

// Add echo, Delete echo, Tidy GCONSOL, Edit GCONSOL, Edit GTMDIR.
std::vector<kit::MenuEntry> netmail_menu();

}  // namespace orv
