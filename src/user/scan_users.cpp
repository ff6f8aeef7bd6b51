// Users/Scan: the scan window over USER.CTL and its keys.
#include <string>

#include "dos/path.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/paths.h"
#include "user/user_file.h"
#include "user/user_layout.h"
#include "user/user_menu.h"
#include "user/user_scan.h"

namespace orv {

namespace {

// The letters of the scan's keys, compared as whole key codes.
constexpr kit::Key kKeyN = 0x314E, kKeyn = 0x316E, kKeyFind = 0x353F;

// Counts the records; false (after telling the sysop) when there is nothing to scan.
bool count_or_tell(UserScan& scan) {
  UserIo io = count_users(scan.path, scan.max_user);
  if (!io.ok()) {
    error_msg("\n %.200s", io.error.c_str());
    return false;
  }
  // Records are numbered from 1, so a count below 1 leaves the scan no valid position.
  if (scan.max_user < 1) {
    error_msg("\n %.200s\n holds no user record", scan.path.c_str());
    return false;
  }
  return true;
}

}  // namespace

// One string shared by the find window, which edits it, and the repeat key, which reuses it;
// scan_users clears it at the start.
std::string& username() {
  static std::string text;
  return text;
}

void display_record(kit::Window& w, const UserRecord& record) {
  UserForm form;
  map(form, record);
  draw_user_labels(w, form);
  for (const UserValue& v : user_values())
    w.print_at(v.row, placed_col(v.row, v.col, form), user_attr::Value, shown_value(v, form));
}

void scan_users() {
  UserScan scan;
  scan.path = dos::join(host_paths().GTPath, "user.ctl");
  int current = 1;
  username().clear();
  if (!count_or_tell(scan)) return;

  kit::Session& s = kit::Session::current();
  kit::Window w =
      open_user_window("[ Scan User Data ]", " [F2]=Edit [?]=Find [N]=Next Up Dn [Esc]=Quit ", 2);

  for (;;) {
    UserRecord record{};
    UserIo io = read_record(record, current, scan.path);
    if (!io.ok()) {
      // The file shrank under the scan: count again and stay within it.
      if (!count_or_tell(scan)) break;
      if (current > scan.max_user) {
        current = scan.max_user;
        continue;
      }
      error_msg("\n %.200s", io.error.c_str());
      break;
    }
    display_record(w, record);
    s.refresh();
    const kit::Key key = kit::get_key();
    if (key == kit::keys::Esc) break;
    switch (key) {
      case kKeyN:
      case kKeyn:
      case kKeyFind:
        if (int found = findUser(scan, current, key == kKeyFind ? 0 : 1); found > 0)
          current = found;
        break;
      case kit::keys::F2: {
        if (const std::string why = user_write_refusal(scan.path); !why.empty()) {
          error_msg("\n %s\n The record cannot be edited.", why.c_str());
          break;
        }
        UserForm opened;
        map(opened, record);
        // An edit refused after all comes back as typed, until it is written or left.
        std::optional<UserForm> typed;
        while (std::optional<UserForm> edited = edit_user(opened, typed ? &*typed : nullptr)) {
          if (save_user_edit(scan, current, opened, *edited) != SaveResult::Refused) break;
          typed = std::move(edited);
        }
        break;
      }
      case kit::keys::Home:
        current = 1;
        break;
      case kit::keys::End:
        current = scan.max_user;
        break;
      case kit::keys::Up:
      case kit::keys::PgUp:
      case kit::keys::Left:
        current = current <= 1 ? scan.max_user : current - 1;
        break;
      case kit::keys::Down:
      case kit::keys::PgDn:
      case kit::keys::Right:
        current = current >= scan.max_user ? 1 : current + 1;
        break;
      default:
        break;
    }
  }
  s.pop_category();
  w.close();
  s.refresh();
}

}  // namespace orv
