// The Bulletins pull-down's entries.
#include "bull/bull_menu.h"

#include "help/categories.h"
#include "main/board_lock.h"

namespace orv {

// Each entry's letter differs from the others, so keep a new one distinct. Every command but View
// is wrapped in changing_board; a new command that writes board files belongs in it too.
std::vector<kit::MenuEntry> bulletins_menu() {
  return {{"Add to GTBULLET", 'G', help::BullAdd, changing_board(add_bull)},
          {"Colourise", 'C', help::BullColourise, changing_board(colour_bull)},
          {"Delete", 'D', help::BullDelete, changing_board(del_bull)},
          {"View", 'V', help::BullView, view_bull},
          {"Edit", 'E', help::BullEdit, changing_board(edit_bull)},
          {"ANSI Edit", 'A', help::BullAnsiEdit, changing_board(ansi_edit_bull)},
          {"Manage", 'M', help::BullManage, changing_board(manage_bull)}};
}

}  // namespace orv
