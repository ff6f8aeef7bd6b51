// The Netmail pull-down's entries, and Edit GTMDIR.
#include "net/net_menu.h"

#include "child/edit.h"
#include "help/categories.h"
#include "main/board_lock.h"
#include "net/gmgq_screen.h"

namespace orv {

// Ties the Netmail commands to their menu rows. Each handler goes in through changing_board, so a
// direct call to ed_gtmdir bypasses that wrapper.
void ed_gtmdir() { edit("gtmdir.bbs"); }

std::vector<kit::MenuEntry> netmail_menu() {
  // Handlers are passed, not called; a new command that changes host files needs the same wrapper.
  return {{"Add echo", 'A', help::NetAddEcho, changing_board(add_echo)},
          {"Delete echo", 'D', help::NetDelEcho, changing_board(del_echo)},
          {"Tidy GCONSOL", 'T', help::NetTidyGconsol, changing_board(tidy_gconsol)},
          {"Edit GCONSOL", 'E', help::NetEditGconsol, changing_board(edit_gconsol)},
          {"Edit GTMDIR", 'G', help::EditHostFile, changing_board(ed_gtmdir)},
          {"GM/GQ requests", 'R', help::NetRequests, changing_board(gmgq_requests)}};
}

}  // namespace orv
