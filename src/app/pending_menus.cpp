// The entries of the modules still to come.
#include "app/pending_menus.h"

#include "genrl/shell.h"
#include "help/categories.h"
#include "main/dialogs.h"
#include "main/glob.h"

namespace orv {

std::vector<kit::MenuEntry> users_menu() {
  std::vector<kit::MenuEntry> entries = {{"Scan", 'c', help::UsersScan, do_nothing}};
  if (sysopMenu) entries.push_back({"Sysop", 'y', help::UsersSysop, do_nothing});
  return entries;
}

std::vector<kit::MenuEntry> messages_menu() {
  return {{"Delete", 'D', help::MsgsDelete, do_nothing},
          {"Renumber", 'R', help::MsgsRenumber, do_nothing},
          {"MMR", 'M', help::MsgsMmr, do_nothing}};
}

std::vector<kit::MenuEntry> netmail_menu() {
  return {{"Add echo", 'A', help::NetAddEcho, do_nothing},
          {"Delete echo", 'D', help::NetDelEcho, do_nothing},
          {"Tidy GCONSOL", 'T', help::NetTidyGconsol, do_nothing},
          {"Edit GCONSOL", 'E', help::NetEditGconsol, do_nothing},
          {"Edit GTMDIR", 'G', help::EditHostFile, ed_gtmdir}};
}

}  // namespace orv
