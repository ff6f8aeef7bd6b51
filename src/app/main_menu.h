// The main menu: a bar of nine entries on row 0, each with its pull-down. The Sysop entry,
// the Messages menu and the Execute menu depend on the installation and the settings; the
// tree is rebuilt from the definitions every time the menu ends with Esc on the bar.
#pragma once
#include "kit/menu.h"

namespace orv {

// The tree as the definitions give it now (sysopMenu, messageMenu, UserExec names).
kit::Menu build_main_menu();
// Builds and runs the menu for ever; error_exit(1) when the kit fails.
[[noreturn]] void main_menu();

}  // namespace orv
