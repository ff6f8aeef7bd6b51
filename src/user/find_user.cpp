// The name search window and the search over USER.CTL.
#include "dos/ascii.h"
#include "help/categories.h"
#include "kit/form.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "user/user_file.h"
#include "user/user_scan.h"

namespace orv {

namespace {

// Asks for the search text in the "[ Find User ]" window; false after Esc.
bool ask_username() {
  kit::Session& s = kit::Session::current();
  kit::Window w = kit::Window::open({6, 20, 8, 70, kit::Border::Double, 0x7E, 0x7F}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  w.title("[ Find User ]", kit::TitlePos::Left, 0x7B);
  w.message(" [Esc]=Quit ", 37, 0x7B);
  s.push_category(help::DataEntry);
  w.print_at(0, 5, 0x7F, "User Name:");
  kit::FormResult r;
  {
    // The inner block ends the form's life before the window it draws in is closed.
    kit::Form form(w, 0x7E, 0x2F);
    form.add(
        {.row = 0, .col = 16, .buffer = &username(), .templ = std::string(30, '*'), .mode = 1});
    r = form.read();
  }
  s.pop_category();
  s.show_cursor(false);
  w.close();
  s.refresh();
  // Checked only after the category is popped and the window closed, so every outcome leaves
  // through the same cleanup.
  if (r == kit::FormResult::Failure) error_exit(exit_code::Kit);
  return r == kit::FormResult::Accepted;
}

}  // namespace

// Flag 0 asks for the text first; any other value searches again with the text already in
// username(). Esc, a read error and no match all give -1, so the caller can keep its place on any
// result that is not positive.
int findUser(const UserScan& scan, int start, int flag) {
  if (flag == 0 && !ask_username()) return -1;
  // Trimmed in the shared string itself, so a repeated search uses the same text.
  username() = std::string(dos::trim(username()));
  int found = -1;
  UserIo io = find_user_record(scan.path, start, scan.max_user, username(), found);
  if (!io.ok()) {
    error_msg("\n %.200s", io.error.c_str());
    return -1;
  }
  if (found < 0) error_msg("\n User not found");
  return found;
}

}  // namespace orv
