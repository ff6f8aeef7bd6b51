// The Bulletins pull-down's entries.
#include "bull/bull_menu.h"

#include "help/categories.h"

namespace orv {

std::vector<kit::MenuEntry> bulletins_menu() {
  return {{"Add to GTBULLET", 'G', help::BullAdd, add_bull},
          {"Colourise", 'C', help::BullColourise, colour_bull},
          {"Delete", 'D', help::BullDelete, del_bull},
          {"View", 'V', help::BullView, view_bull},
          {"Edit", 'E', help::BullEdit, edit_bull},
          {"ANSI Edit", 'A', help::BullAnsiEdit, ansi_edit_bull}};
}

}  // namespace orv
