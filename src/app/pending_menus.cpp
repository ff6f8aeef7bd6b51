// The entries of the modules still to come.
#include "app/pending_menus.h"

#include "genrl/shell.h"
#include "help/categories.h"
#include "main/dialogs.h"

namespace orv {

std::vector<kit::MenuEntry> netmail_menu() {
  return {{"Add echo", 'A', help::NetAddEcho, do_nothing},
          {"Delete echo", 'D', help::NetDelEcho, do_nothing},
          {"Tidy GCONSOL", 'T', help::NetTidyGconsol, do_nothing},
          {"Edit GCONSOL", 'E', help::NetEditGconsol, do_nothing},
          {"Edit GTMDIR", 'G', help::EditHostFile, ed_gtmdir}};
}

}  // namespace orv
