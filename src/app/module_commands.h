// The commands of the menus whose modules stand above the program base. Each entry is
// the one place where a menu entry is tied to its command: a module that is not in yet
// has do_nothing there.
#pragma once
#include <functional>

namespace orv::menu_commands {

using Command = std::function<void()>;

// Users
Command scan_users();
Command call_sysop();
// Messages
Command del_msgs();
Command ren_msgs();
Command exec_mmr();
// Files
Command validate();
Command colourise();
Command ed_files_bbs();
Command ed_gtdir();
// Netmail
Command add_echo();
Command del_echo();
Command tidy_gconsol();
Command edit_gconsol();
// Bulletins
Command add_bull();
Command colour_bull();
Command del_bull();
Command view_bull();
Command edit_bull();
Command ansi_edit_bull();
// Screens
Command del_scr();
Command view_scr();
Command edit_scr();
Command ansi_edit_scr();

}  // namespace orv::menu_commands
