// A data-entry dialog described as a table: its frame, its headings and labels, its fields
// and their colours, and the closing question. One routine draws and reads every such
// dialog, so a dialog is written as data, not as a run of print_at calls.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/form.h"
#include "main/dialogs.h"

namespace orv {

// A heading (dialog_attr::Heading) or a label (dialog_attr::Label) at a window position.
struct DialogText {
  int row = 0, col = 0;
  std::string text;
  bool heading = false;

  static DialogText Heading(int row, int col, std::string text) {
    return {row, col, std::move(text), true};
  }
  static DialogText Label(int row, int col, std::string text) {
    return {row, col, std::move(text), false};
  }
};

struct DialogForm {
  DialogFrame frame{};
  std::vector<DialogText> texts{};
  std::vector<kit::FieldSpec> fields{};  // in reading order
  unsigned char field_attr = dialog_attr::Field;
  unsigned char edit_attr = dialog_attr::Edit;
  std::function<bool()> confirm = info_correct;  // asked after acceptance; false reads again
};

// Draws the texts of `form` in the open `dialog`, defines its fields and reads them with the
// confirmation. Gives Accepted once confirmed, or Esc; a form the kit cannot read ends the
// program (error_exit(1)). The dialog stays open for what follows the form.
kit::FormResult read_dialog_form(DataDialog& dialog, const DialogForm& form);

// The same in a dialog of its own frame, closed when the form ends.
kit::FormResult run_dialog_form(const DialogForm& form);

}  // namespace orv
