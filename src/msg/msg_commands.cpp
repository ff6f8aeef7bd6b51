// The Messages menu: the forms of Delete and Renumber, the area choice, one DELREN run per
// chosen area under a progress window, and the MMR tool.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "areas/chosen_areas.h"
#include "areas/sel_file_area.h"
#include "child/shell.h"
#include "dos/ascii.h"
#include "help/categories.h"
#include "kit/form.h"
#include "kit/session.h"
#include "main/dialog_form.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"
#include "main/settings.h"
#include "main/validators.h"
#include "msg/delren.h"
#include "msg/msg_menu.h"

namespace orv {

namespace {

struct MsgField {
  int row;
  const char* label;
  std::string* value;
  const char* templ;
  kit::Conversion conversion;
  int help;
  bool numeric;
};

// A number field: not blank, and one number, so that DELREN gets the value shown.
int number_fld(const std::string& text) {
  if (int r = blank_fld(text)) return r;
  if (whole_number(text)) return 0;
  error_msg("\n Digits only, please: no blank or other sign\n between the digits of a number");
  return 1;
}

// The form of a message command in its dialog, with the confirmation; false after Esc.
// The values are the command's own copies: the settings do not change. The caller keeps the
// dialog open under the area choice and the progress window and closes it last.
bool read_msg_form(DataDialog& dialog, const std::vector<MsgField>& fields) {
  DialogForm form;
  form.field_attr = dialog_attr::GreyField;
  for (const MsgField& f : fields) {
    form.texts.push_back(DialogText::Label(f.row, 3, f.label));
    kit::FieldSpec spec{.row = f.row,
                        .col = 37,
                        .buffer = f.value,
                        .templ = f.templ,
                        .conversion = f.conversion,
                        .mode = 2,
                        .help = f.help};
    // A blank number would reach DELREN as 0 (keep no messages, or none older than a day),
    // or give it no starting number at all.
    if (f.numeric) spec.validator = number_fld;
    form.fields.push_back(std::move(spec));
  }
  return read_dialog_form(dialog, form) == kit::FormResult::Accepted;
}

// Lets the sysop choose one message area or all of them, then runs DELREN once for each,
// in the order of GTMDIR.BBS, announcing each in the progress window.
void run_per_area(const char* doing,
                  const std::function<std::vector<std::string>(const std::string&)>& command) {
  std::vector<std::string> dirs;
  if (sel_file_area(save_dir_list_item(dirs), kAreaMessages | kAreaAll) != -1) {
    kit::Window w = kit::Window::open({9, 10, 13, 70, kit::Border::Single, 0x3F, 0x3F}, add_shadow);
    if (!w) error_exit(exit_code::Kit);
    const ChildOutput output =
        std::getenv("ORVSHDOS") ? ChildOutput::Shown : ChildOutput::Discarded;
    for (const std::string& dir : dirs) {
      w.printf("\n %s Messages in <%s>", doing, dir.c_str());
      kit::Session::current().refresh();
      // DELREN needs no keyboard: a DOS one runs without the emulator's window.
      shell_words(command(dir), host_paths().GTPath, output, {}, ChildWindow::Headless);
    }
    w.close();
    kit::Session::current().refresh();
  }
}

}  // namespace

void del_msgs() {
  const Settings& set = settings();
  std::string retain = set.MaxMsgs, age = set.MaxAge, received = set.DelRx;
  DataDialog dialog(5, 8, 10, 55, "[ Delete Message Data ]");
  if (!read_msg_form(dialog, {{0, "No of Messages to Retain:", &retain, "%%%%%",
                               kit::Conversion::None, help::MaxMsgs, true},
                              {1, "Maximum Age of Retained Messages:", &age, "%%%%%",
                               kit::Conversion::None, help::MaxAge, true},
                              {2, "Delete Recieved Messages:", &received, "Y",
                               kit::Conversion::Upper, help::DelRx, false}}))
    return;
  const std::string program = delren_program(host_paths().GTPath, "delren.exe");
  run_per_area("Deleting", [&](const std::string& dir) {
    return delete_command(program, dir, retain, age, received);
  });
}

void ren_msgs() {
  std::string start = settings().MsgStart;
  DataDialog dialog(5, 8, 7, 55, "[ Renumber Message Data ]");
  if (!read_msg_form(dialog, {{0, "New Starting Message Number:", &start, "%%%%%",
                               kit::Conversion::None, help::RenumberStart, true}}))
    return;
  const std::string program = delren_program(host_paths().GTPath, "DELREN");
  run_per_area("Renumbering",
               [&](const std::string& dir) { return renumber_command(program, dir, start); });
}

void exec_mmr() {
  const std::string command = std::string(dos::trim(settings().MMRPath));
  if (command.empty()) {
    error_msg("\n MMR Path not set. Run Configure!");
    return;
  }
  shell(command);
}

}  // namespace orv
