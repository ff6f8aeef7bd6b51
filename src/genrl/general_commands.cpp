// os_shell, ed_file and the table commands of the General menu.
#include "genrl/general_commands.h"

#include <optional>
#include <string>

#include "child/edit.h"
#include "child/shell.h"
#include "dos/ascii.h"
#include "help/categories.h"
#include "kit/filepick.h"
#include "kit/form.h"
#include "kit/session.h"
#include "kit/window.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/settings.h"

namespace orv {
namespace {

// The menu commands that edit one of the host's section files named by a setting.
void edit_section(const std::string& setting, const char* what) {
  if (dos::trim(setting).empty()) {
    error_msg(
        "\n No file name is set for the %s section.\n Set it in General, Configure, "
        "File Paths.",
        what);
    return;
  }
  edit(setting);
}

// The file for "Edit any File" with working copies: the name typed, or, when none is
// typed, the file chosen in the file picker; nullopt after Esc.
std::optional<std::string> file_to_edit() {
  std::string name;
  {
    DataDialog dialog(9, 4, 13, 75, "[ Edit any File ]");
    kit::Window& w = dialog.window();
    w.print_at(1, 1, dialog_attr::Label, "File:");
    w.print_at(2, 7, dialog_attr::Label, "(none: choose it from a list)");
    kit::Form form(w, dialog_attr::Field, dialog_attr::Edit);
    form.add({.row = 1,
              .col = 7,
              .buffer = &name,
              .templ = std::string(62, '*'),
              .conversion = kit::Conversion::None,
              .mode = 0,
              .help = help::EditFileName});
    kit::FormResult r = form.read();
    if (r == kit::FormResult::Failure) error_exit(exit_code::Kit);
    if (r == kit::FormResult::Esc) return std::nullopt;
  }
  kit::Session::current().refresh();
  std::string typed(dos::trim(name));
  if (!typed.empty()) return typed;
  kit::FilePickWindow place;
  place.open = add_shadow;
  return kit::pick_file("*.*", place);
}

}  // namespace

void os_shell() { shell("COMMAND"); }

void ed_schedule() { edit("schedule.bbs"); }
void ed_routing() { edit_section(settings().Routing, "routing"); }
void ed_consol() { edit_section(settings().Consol, "consolidation"); }
void ed_distrib() { edit_section(settings().Distrib, "distribution"); }
void ed_inbound() { edit_section(settings().Inbound, "inbound"); }
void ed_outbound() { edit_section(settings().Outbound, "outbound"); }
void ed_windows() { edit_section(settings().Windows, "windows"); }

void ed_file() {
  const std::string& editor = settings().EditPath;
  std::string cmd(dos::trim(editor));
  if (cmd.empty()) {
    editor_not_set(editor);
    return;
  }
  // A working copy needs its file: the editor cannot be left to choose one.
  if (!editors_use_utf8()) return shell(cmd);
  if (std::optional<std::string> file = file_to_edit()) edit_and_say(editor, *file);
}

}  // namespace orv
