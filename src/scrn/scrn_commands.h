// The Screens menu's commands, and the edit step the bulletin commands share with them.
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

// The file viewer on a chosen path (nothing without one): a name ending in ".cbs" is shown
// as a colour screen, any other as plain text.
void view_file(const std::optional<std::string>& path);

// Chooses a file of `list` with `ext`; a missing one is made only after the "Create"
// question is answered Y; then the editor command runs on it.
void edit_chosen(const std::vector<std::string>& list, std::string_view ext,
                 const std::string& editor);

}  // namespace orv
