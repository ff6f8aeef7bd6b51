// The Users pull-down's entries.
#include "user/user_menu.h"

#include "help/categories.h"
#include "main/board_lock.h"
#include "main/glob.h"

namespace orv {

std::vector<kit::MenuEntry> users_menu() {
  std::vector<kit::MenuEntry> entries = {{"Scan", 'c', help::UsersScan, scan_users}};
  // The flag is read each time the menu is built, so a list made before sysopMenu is set lacks
  // this entry.
  if (sysopMenu) entries.push_back({"Sysop", 'y', help::UsersSysop, changing_board(call_sysop)});
  entries.push_back({"List", 'L', help::UsersList, list_users});
  return entries;
}

}  // namespace orv
