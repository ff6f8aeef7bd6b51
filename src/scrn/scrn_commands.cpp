// del_scr, view_scr, edit_scr, ansi_edit_scr.
#include "scrn/scrn_commands.h"

#include "dispfile/get_select.h"
#include "dispfile/notices.h"
#include "dispfile/twin.h"
#include "dispfile/view_edit.h"
#include "dos/change_set.h"
#include "help/categories.h"
#include "main/board_lock.h"
#include "main/dialogs.h"
#include "main/settings.h"
#include "scrn/screen_list.h"

namespace orv {

// Each command has the sysop choose from screen_list() and differs in the extension it passes,
// "cbs" or "bbs", and in what it does with the file; screens_menu() wraps the three that can
// change files in changing_board and leaves View bare.
void del_scr() {
  const std::optional<FileChoice> chosen = get_select(screen_list(), "cbs");
  if (!chosen) return;
  // A reference into `chosen`, which must outlive both deletions.
  const std::string& path = chosen->path;
  // The screen file and its plain twin go as one change.
  dos::ChangeSet change;
  delete_file_asked(path);
  if (std::optional<std::string> twin = bbs_twin(path))
    delete_file_asked(*twin);
  else
    file_notice("\n File <" + path + ">\n has no \".cbs\" in its name: it has no twin");
  // The commit comes after both questions, so its outcome is reported once for the pair.
  show_failed_change(change.commit());
}

void view_scr() { view_file(get_select(screen_list(), "cbs")); }

void edit_scr() { edit_chosen(screen_list(), "bbs", settings().EditPath); }
void ansi_edit_scr() { edit_chosen(screen_list(), "cbs", settings().AnsiiEdit); }

std::vector<kit::MenuEntry> screens_menu() {
  return {{"Delete", 'D', help::ScrDelete, changing_board(del_scr)},
          {"View", 'V', help::ScrView, view_scr},
          {"Edit", 'E', help::ScrEdit, changing_board(edit_scr)},
          {"ANSI Edit", 'A', help::ScrAnsiEdit, changing_board(ansi_edit_scr)}};
}

}  // namespace orv
