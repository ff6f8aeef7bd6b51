// Where the scan window and the editor put a record's labels and values: rows and columns
// inside the window (from 0), and the widths the values are shown in. A number wider than
// its field is shown whole where the row leaves room for it.
#pragma once
#include <string>
#include <vector>

#include "kit/window.h"
#include "user/user_record.h"

namespace orv {

struct UserLabel {
  int row, col;
  const char* text;
};

// One value: where it stands, its field width, the width it may take on the screen, and
// its label for messages about it.
struct UserValue {
  int row, col;
  std::string UserForm::*member;
  int width;  // the field's width
  int shown;  // the cells it may take (at least `width`)
  const char* label;
};

// Labels of both windows.
const std::vector<UserLabel>& user_labels();
// The values in the editor's field order, the name first (it is shown, never edited).
const std::vector<UserValue>& user_values();
// The value entry of a form member.
const UserValue& user_value(std::string UserForm::*member);

// Attributes of the scan window and the editor.
namespace user_attr {
constexpr unsigned char Border = 0x1E;
constexpr unsigned char Inside = 0x1F;
constexpr unsigned char Title = 0x1B;
constexpr unsigned char Label = 0x1F;
constexpr unsigned char Value = 0x1E;
constexpr unsigned char Deleted = 0x92;
constexpr unsigned char NotDeleted = 0x12;
}  // namespace user_attr

// Opens the scan or edit window (rows 3-21, columns 10-60, double line, with shadow) with
// its title and bottom-border message, pushes help category 26 and hides the cursor. The
// caller pops the category when it closes the window.
kit::Window open_user_window(const char* title, const char* message, int offset);
// The column of a label or value at `row`, `col` for `form`: right of the caller number it
// moves by the cells a caller number wider than its field takes, so that one blank always
// stands before "Banned:".
int placed_col(int row, int col, const UserForm& form);
// Clears the window, then draws every label and the deleted marker ("DELETED USER" in 0x92, else 12
// blanks in 0x12).
void draw_user_labels(kit::Window& w, const UserForm& form);
// The cells a value takes: its field width, or more for a number wider than its field,
// as far as the room beside it allows.
int shown_cells(const UserValue& v, const UserForm& form);
// A value's text as shown: cut or blank-padded to the cells it may take; the password
// always as blanks.
std::string shown_value(const UserValue& v, const UserForm& form);

}  // namespace orv
