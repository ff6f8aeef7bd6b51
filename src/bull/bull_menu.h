// The Bulletins menu's commands, one function each, and the per-file steps they run.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "bull/bull_block.h"
#include "kit/menu.h"

namespace orv {

// Add to GTBULLET, Colourise, Delete, View, Edit, ANSI Edit, Manage: the Bulletins pull-down.
std::vector<kit::MenuEntry> bulletins_menu();

// The list the bulletin commands give the chooser.
const std::vector<std::string>& bulletin_list();
// The six sequences from the bulletin colour settings.
BullColours bull_colours_from_settings();

// Bulletins/Add to GTBULLET: subject form, text in the editor, the block on top of both lists.
void add_bull();
// Bulletins/Delete: the chosen file (in every message area chosen) and its colour twin.
void del_bull();
void do_del_bull(std::string_view path);
// Bulletins/Colourise: the colour twin of each chosen plain bulletin.
void colour_bull();
void do_colour_bull(std::string_view path);
// Bulletins/View, Edit, ANSI Edit.
void view_bull();
void edit_bull();
void ansi_edit_bull();
// Bulletins/Manage: the bulletins inside the chosen file, each deleted or moved up or down
// in the file and its colour twin together.
void manage_bull();

}  // namespace orv
