// The user editor and the write of a confirmed edit, merged with what the host changed
// in the record meanwhile.
#include <fcntl.h>

#include <cerrno>
#include <vector>

#include "dos/ascii.h"
#include "dos/board_lock.h"
#include "dos/fileops.h"
#include "dos/path.h"
#include "kit/form.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "user/user_file.h"
#include "user/user_layout.h"
#include "user/user_merge.h"
#include "user/user_scan.h"

namespace orv {

namespace {

bool is_flag(std::string UserForm::*member) {
  return member == &UserForm::banned || member == &UserForm::expert;
}

// Asks which value of a field both sides changed to keep; true keeps the sysop's.
bool keep_mine(const UserValue& v, const std::string& mine, const std::string& theirs) {
  kit::Window w = open_question({8, 12, 15, 68, kit::Border::Single, 0x3F, 0x3F});
  const bool secret = v.member == &UserForm::password;
  w.printf("\n %s was changed on another line\n while you edited it.", v.label);
  w.printf("\n Yours: %.30s\n Now:   %.30s",
           secret ? "(not shown)" : std::string(dos::trim(mine)).c_str(),
           secret ? "(not shown)" : std::string(dos::trim(theirs)).c_str());
  return close_yes_no(w, "\n Keep yours", 'Y') == 'Y';
}

}  // namespace

std::optional<UserForm> edit_user(const UserForm& opened, const UserForm* typed) {
  kit::Session& s = kit::Session::current();
  kit::Window w = open_user_window("[ Edit User Data ]", " [Esc]=Quit ", 37);
  draw_user_labels(w, opened);

  const std::vector<UserValue>& values = user_values();
  // The texts the fields open with (each at its shown width) and the buffers they edit.
  std::vector<std::string> start(values.size()), buffers(values.size());
  kit::FormResult r;
  {
    kit::Form form(w, user_attr::Value, dialog_attr::Edit);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const UserValue& v = values[i];
      start[i] = shown_value(v, opened);
      if (v.member == &UserForm::name) {
        w.print_at(v.row, v.col, user_attr::Value, start[i]);
        continue;
      }
      if (v.member == &UserForm::password) start[i] = opened.password;
      buffers[i] = start[i];
      kit::FieldSpec f{
          .row = v.row, .col = placed_col(v.row, v.col, opened), .buffer = &buffers[i], .mode = 1};
      if (is_flag(v.member)) {
        f.templ = "Y";
        f.conversion = kit::Conversion::Upper;
      } else {
        f.templ = std::string(start[i].size(), '*');
      }
      if (v.member == &UserForm::password) {
        // Its places show blanks, so the first character typed starts a new password:
        // typed over in place, the hidden rest of the old one would be stored behind it.
        f.conversion = kit::Conversion::Upper;
        f.password = true;
        f.mode = 2;
      }
      const int row = f.row, col = f.col;
      form.add(std::move(f));
      start[i] = buffers[i];  // as the field holds it: cut or padded to its width
      // An edit that was not written comes back as it was typed.
      if (typed)
        form.set_text_at(
            row, col, v.member == &UserForm::password ? typed->password : shown_value(v, *typed));
    }
    r = form.read_confirmed(info_correct);
  }
  s.pop_category();
  s.show_cursor(false);
  w.close();
  s.refresh();
  if (r == kit::FormResult::Failure) error_exit(exit_code::Kit);
  if (r != kit::FormResult::Accepted) return std::nullopt;

  UserForm edited = opened;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].member == &UserForm::name) continue;
    if (buffers[i] != start[i]) edited.*values[i].member = buffers[i];
  }
  return edited;
}

std::string user_write_refusal(const std::string& path) {
  std::optional<std::string> linux_path = dos::resolve(path);
  if (!linux_path) return path + ": its drive is not mapped (ORVDRIVES)";
  if (dos::open_regular(*linux_path, O_RDWR)) return {};
  const int e = errno;
  return dos::full_path(path) + ": " +
         (e == EACCES ? std::string("the file is read-only") : dos::file_error_text(e));
}

SaveResult save_user_edit(const UserScan& scan, int n, const UserForm& opened,
                          const UserForm& edited) {
  // The record is read, merged and written under the board lock (browsing takes none): an
  // edit is not written while another ORV keeps the board past the wait.
  dos::BoardChange change;
  if (!change) {
    error_msg("\n %s\n The edit was not written; it comes back to be tried again.",
              change.error().c_str());
    return SaveResult::Refused;
  }
  UserRecord now{};
  if (UserIo io = read_record(now, n, scan.path); !io.ok()) {
    // Nothing to lay the edit onto (the host shrank the file meanwhile).
    error_msg("\n %s\n The edit was not written.", io.error.c_str());
    return SaveResult::Dropped;
  }
  MergedEdit merged = merge_edit(opened, edited, now);
  if (merged.now.name != opened.name) {
    // The host gave the record to another caller meanwhile: the edit is not theirs.
    error_msg("\n Record %d now holds %.30s\n The edit was not written.", n,
              std::string(dos::trim(merged.now.name)).c_str());
    return SaveResult::Dropped;
  }
  for (int field : merged.conflicts) {
    const UserValue& v = user_value(user_fields()[static_cast<std::size_t>(field)].member);
    if (!keep_mine(v, merged.form.*v.member, merged.now.*v.member)) keep_theirs(merged, field);
  }
  unmap(merged.form, now);
  if (UserIo io = write_record(now, n, scan.path); !io.ok()) {
    error_msg("\n %s\n The edit was not written; it comes back to be tried again.",
              io.error.c_str());
    return SaveResult::Refused;
  }
  return SaveResult::Written;
}

}  // namespace orv
