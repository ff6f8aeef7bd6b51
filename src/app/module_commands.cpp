// Ties the module menus' entries to their commands. To wire a module in, include its
// header here and return its function instead of do_nothing.
#include "app/module_commands.h"

#include "files/files_menu.h"
#include "main/dialogs.h"

namespace orv::menu_commands {

// Users (scan, sysop program): not in yet.
Command scan_users() { return do_nothing; }
Command call_sysop() { return do_nothing; }

// Messages (delete, renumber, MMR): not in yet.
Command del_msgs() { return do_nothing; }
Command ren_msgs() { return do_nothing; }
Command exec_mmr() { return do_nothing; }

// Files: the file-area commands of orv_files.
Command validate() { return orv::validate; }
Command colourise() { return orv::colourise; }
Command ed_files_bbs() { return orv::ed_files_bbs; }
Command ed_gtdir() { return orv::ed_gtdir; }

// Netmail (echoes, GCONSOL): not in yet.
Command add_echo() { return do_nothing; }
Command del_echo() { return do_nothing; }
Command tidy_gconsol() { return do_nothing; }
Command edit_gconsol() { return do_nothing; }

// Bulletins: not in yet.
Command add_bull() { return do_nothing; }
Command colour_bull() { return do_nothing; }
Command del_bull() { return do_nothing; }
Command view_bull() { return do_nothing; }
Command edit_bull() { return do_nothing; }
Command ansi_edit_bull() { return do_nothing; }

// Screens: not in yet.
Command del_scr() { return do_nothing; }
Command view_scr() { return do_nothing; }
Command edit_scr() { return do_nothing; }
Command ansi_edit_scr() { return do_nothing; }

}  // namespace orv::menu_commands
