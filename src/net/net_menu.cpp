// The Netmail pull-down's entries.
#include "net/net_menu.h"

#include "genrl/shell.h"
#include "help/categories.h"

namespace orv {

std::vector<kit::MenuEntry> netmail_menu() {
  return {{"Add echo", 'A', help::NetAddEcho, add_echo},
          {"Delete echo", 'D', help::NetDelEcho, del_echo},
          {"Tidy GCONSOL", 'T', help::NetTidyGconsol, tidy_gconsol},
          {"Edit GCONSOL", 'E', help::NetEditGconsol, edit_gconsol},
          {"Edit GTMDIR", 'G', help::EditHostFile, ed_gtmdir}};
}

}  // namespace orv
