// The Screens menu's commands.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/menu.h"

namespace orv {

// Delete, View, Edit, ANSI Edit: the Screens pull-down.
std::vector<kit::MenuEntry> screens_menu();

// Screens/Delete: the colour file chosen and its plain twin, each after a question.
void del_scr();
// Screens/View: the colour file chosen, through the pager.
void view_scr();
// Screens/Edit: the plain file chosen, in the text editor (EditPath).
void edit_scr();
// Screens/ANSI Edit: the colour file chosen, in the ANSI editor (AnsiiEdit).
void ansi_edit_scr();

}  // namespace orv
