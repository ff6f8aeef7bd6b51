// The layout of a user record on the screen.
#include "user/user_layout.h"

#include <algorithm>

#include "help/categories.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"

namespace orv {

// Holds the screen layout of a user record as two fixed tables, one of labels and one of values,
// and works out how wide a text is and where it goes. The table columns suit a caller number that
// fits its field; shown_cells measures the actual number and placed_col moves what stands to its
// right. Value positions on that row need the same shift as the labels, or "Banned:" and its value
// drift apart. draw_user_labels clears the window first, so values are drawn after it.
const std::vector<UserLabel>& user_labels() {
  static const std::vector<UserLabel> labels = {
      {0, 5, "User Name:"},      {1, 10, "From:"},
      {2, 6, "Phone No:"},       {3, 5, "Caller No:"},
      {3, 25, "Banned:"},        {4, 6, "Password:"},
      {5, 6, "First on:"},       {5, 25, "at:"},
      {6, 7, "Last on:"},        {6, 25, "at:"},
      {7, 2, "Mail Credits:"},   {8, 2, "Mail Charges:"},
      {9, 2, "Times Called:"},   {10, 3, "Expert Mode:"},
      {10, 25, "Access Level:"}, {11, 3, "Total Calls:"},
      {12, 4, "Total Time:"},    {12, 25, "mins"},
      {13, 6, "Protocol:"},      {14, 1, "Screen Length:"},
      {15, 2, "Total U/Load:"},  {15, 25, "K in"},
      {15, 36, "files"},         {16, 2, "Total D/Load:"},
      {16, 25, "K in"},          {16, 36, "files"},
  };
  return labels;
}

// The name must stay first, since user_value falls back on the first entry. `shown` differs from
// `width` only for numbers: "-32768" needs 6 cells in a field of 5.
const std::vector<UserValue>& user_values() {
  using F = UserForm;
  // Times called, total calls and the screen length have room to their right for a
  // 16-bit number whole, and the two file counts up to the "files" label; the caller number
  // takes a 32-bit number whole, "Banned:" and its value moving right for it (placed_col);
  // the others end at the next label.
  static const std::vector<UserValue> values = {
      {0, 16, &F::name, 30, 30, "User Name"},
      {1, 16, &F::from, 30, 30, "From"},
      {2, 16, &F::phone, 10, 10, "Phone No"},
      {3, 16, &F::caller_no, 8, 11, "Caller No"},
      {3, 33, &F::banned, 1, 1, "Banned"},
      {4, 16, &F::password, 20, 20, "Password"},
      {5, 16, &F::first_date, 8, 8, "First on"},
      {5, 29, &F::first_time, 5, 5, "First on at"},
      {6, 16, &F::last_date, 8, 8, "Last on"},
      {6, 29, &F::last_time, 5, 5, "Last on at"},
      {7, 16, &F::credits, 5, 5, "Mail Credits"},
      {8, 16, &F::charges, 5, 5, "Mail Charges"},
      {9, 16, &F::times_called, 5, 6, "Times Called"},
      {10, 16, &F::expert, 1, 1, "Expert Mode"},
      {10, 39, &F::access, 1, 1, "Access Level"},
      {11, 16, &F::total_calls, 5, 6, "Total Calls"},
      {12, 16, &F::total_time, 8, 8, "Total Time"},
      {13, 16, &F::protocol, 1, 1, "Protocol"},
      {14, 16, &F::screen_length, 3, 6, "Screen Length"},
      {15, 16, &F::upload_kb, 8, 8, "Total U/Load"},
      {15, 30, &F::upload_files, 5, 6, "U/Load files"},
      {16, 16, &F::download_kb, 8, 8, "Total D/Load"},
      {16, 30, &F::download_files, 5, 6, "D/Load files"},
  };
  return values;
}

// Searches the table by member pointer. A member without an entry, such as `deleted`, gives the
// name's entry instead of an error.
const UserValue& user_value(std::string UserForm::*member) {
  for (const UserValue& v : user_values())
    if (v.member == member) return v;
  return user_values().front();
}

kit::Window open_user_window(const char* title, const char* message, int offset) {
  kit::Window w = kit::Window::open(
      {3, 10, 21, 60, kit::Border::Double, user_attr::Border, user_attr::Inside}, add_shadow);
  // Tested before the title and message are set on `w` and before the help category is pushed.
  if (!w) error_exit(exit_code::Kit);
  w.title(title, kit::TitlePos::Left, user_attr::Title);
  w.message(message, offset, user_attr::Title);
  kit::Session& s = kit::Session::current();
  s.push_category(help::DataEntry);
  s.show_cursor(false);
  return w;
}

// With the caller number "-2147483648" (11 cells in a field of 8) the shift is 3: "Banned:" goes
// from column 25 to 28 and its value from 33 to 36.
int placed_col(int row, int col, const UserForm& form) {
  const UserValue& caller = user_value(&UserForm::caller_no);
  if (row != caller.row || col <= caller.col) return col;
  // shown_cells never returns less than the field width, so the shift is never to the left.
  return col + shown_cells(caller, form) - caller.width;
}

void draw_user_labels(kit::Window& w, const UserForm& form) {
  // The record shown before may have had wider values and "Banned:" moved right.
  w.clear();
  for (const UserLabel& l : user_labels())
    w.print_at(l.row, placed_col(l.row, l.col, form), user_attr::Label, l.text);
  // Both branches write the same 12 cells, columns 30 to 41, so the marker's attribute is set
  // either way.
  if (form.deleted == "Y")
    w.print_at(2, 30, user_attr::Deleted, "DELETED USER");
  else
    w.print_at(2, 30, user_attr::NotDeleted, std::string(12, ' '));
}

// Clamps the text's length between `width` and `shown`: for the screen length (3 and 6), "24 "
// takes 3 cells and "-32768" takes 6.
int shown_cells(const UserValue& v, const UserForm& form) {
  int len = static_cast<int>((form.*v.member).size());
  return std::max(v.width, std::min(len, v.shown));
}

std::string shown_value(const UserValue& v, const UserForm& form) {
  const std::size_t cells = static_cast<std::size_t>(shown_cells(v, form));
  // The password entry has equal `width` and `shown`, so there are 20 blanks whatever its length,
  // and the length does not show either.
  if (v.member == &UserForm::password) return std::string(cells, ' ');
  std::string text = form.*v.member;
  text.resize(cells, ' ');
  return text;
}

}  // namespace orv
