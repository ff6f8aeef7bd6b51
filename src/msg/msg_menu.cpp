// The Messages pull-down's entries.
#include "msg/msg_menu.h"

#include "help/categories.h"

namespace orv {

std::vector<kit::MenuEntry> messages_menu() {
  return {{"Delete", 'D', help::MsgsDelete, del_msgs},
          {"Renumber", 'R', help::MsgsRenumber, ren_msgs},
          {"MMR", 'M', help::MsgsMmr, exec_mmr}};
}

}  // namespace orv
