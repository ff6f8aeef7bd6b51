// del_scr, view_scr, edit_scr, ansi_edit_scr.
#include "scrn/scrn_commands.h"

#include "dos/ascii.h"
#include "dos/fileops.h"
#include "genrl/shell.h"
#include "help/categories.h"
#include "main/board_lock.h"
#include "main/dialogs.h"
#include "main/dir_list.h"
#include "main/settings.h"
#include "scrn/get_select.h"
#include "scrn/notices.h"
#include "scrn/select_path.h"
#include "scrn/twin.h"

namespace orv {

// Runs the four screen-file commands, each starting from the path get_select returns and doing
// nothing when there is none. Deleting goes on to the twin whatever became of the first file,
// since delete_file_asked reports no result; each file has its own question. Both edit commands
// share edit_chosen and differ only in extension and editor.
void del_scr() {
  std::optional<std::string> path = get_select(screen_list(), "cbs");
  if (!path) return;
  delete_file_asked(*path);
  if (std::optional<std::string> twin = bbs_twin(*path))
    delete_file_asked(*twin);
  else
    file_notice("\n File <" + *path + ">\n has no \".cbs\" in its name: it has no twin");
}

void view_file(const std::optional<std::string>& path) {
  if (!path) return;
  // The length test comes first because size() - 4 would wrap round on a shorter path.
  const bool colour =
      path->size() >= 4 && dos::iequal(std::string_view(*path).substr(path->size() - 4), ".cbs");
  do_view(*path, colour ? ViewAs::Colour : ViewAs::Plain);
}

void view_scr() { view_file(get_select(screen_list(), "cbs")); }

void edit_chosen(const std::vector<std::string>& list, std::string_view ext,
                 const std::string& editor) {
  std::optional<std::string> path = get_select(list, ext);
  // Drops any message areas the chooser left in dir_list, also after Esc; the edit needs only the
  // returned path.
  init_dir_list();
  if (!path) return;
  if (dos::is_directory(*path)) {
    error_msg("\n <%.150s>\n is a directory: there is no file to edit", path->c_str());
    return;
  }
  if (!dos::exists(*path) && !create_asked(*path)) return;
  // An existing file keeps its spelling; a new one gets its name in upper case.
  do_edit(editor, new_file_path(*path));
}

void edit_scr() { edit_chosen(screen_list(), "bbs", settings().EditPath); }
void ansi_edit_scr() { edit_chosen(screen_list(), "cbs", settings().AnsiiEdit); }

std::vector<kit::MenuEntry> screens_menu() {
  // View alone goes without changing_board, as it only shows a file.
  return {{"Delete", 'D', help::ScrDelete, changing_board(del_scr)},
          {"View", 'V', help::ScrView, view_scr},
          {"Edit", 'E', help::ScrEdit, changing_board(edit_scr)},
          {"ANSI Edit", 'A', help::ScrAnsiEdit, changing_board(ansi_edit_scr)}};
}

}  // namespace orv
