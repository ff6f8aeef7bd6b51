// The Messages pull-down's entries.
#include "msg/msg_menu.h"

#include "help/categories.h"
#include "main/board_lock.h"

namespace orv {

// Passes del_msgs, ren_msgs and exec_mmr through changing_board first, so a menu choice reaches
// none of the three directly.
std::vector<kit::MenuEntry> messages_menu() {
  return {{"Delete", 'D', help::MsgsDelete, changing_board(del_msgs)},
          {"Renumber", 'R', help::MsgsRenumber, changing_board(ren_msgs)},
          {"MMR", 'M', help::MsgsMmr, changing_board(exec_mmr)}};
}

}  // namespace orv
