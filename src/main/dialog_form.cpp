// Drawing and reading a data-entry dialog from its table.
#include "main/dialog_form.h"

#include "main/exit.h"

namespace orv {

// Draws a dialog's texts from its table, then adds the fields in table order and reads them until
// confirm accepts or Esc ends the form.
kit::FormResult read_dialog_form(DataDialog& dialog, const DialogForm& form) {
  kit::Window& w = dialog.window();
  for (const DialogText& t : form.texts)
    w.print_at(t.row, t.col, t.heading ? dialog_attr::Heading : dialog_attr::Label, t.text);
  kit::Form f(w, form.field_attr, form.edit_attr);
  for (const kit::FieldSpec& spec : form.fields) f.add(spec);
  kit::FormResult r = f.read_confirmed(form.confirm);
  if (r == kit::FormResult::Failure) error_exit(exit_code::Kit);
  return r;
}

kit::FormResult run_dialog_form(const DialogForm& form) {
  // Destroyed on return, which pops the help category and closes the window.
  DataDialog dialog(form.frame);
  return read_dialog_form(dialog, form);
}

}  // namespace orv
