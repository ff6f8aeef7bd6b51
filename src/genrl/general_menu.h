// The General pull-down's entries for the main menu.
#pragma once
#include <vector>

#include "kit/menu.h"

namespace orv {

// Configure, Dos Shell, Edit any File and the editors of the host's section files.
std::vector<kit::MenuEntry> general_menu();

}  // namespace orv
