// The pieces of the user scan: the scan window's drawing, the name search window, the
// editor and the write of an edit, over the scan's state.
#pragma once
#include <optional>
#include <string>

#include "kit/window.h"
#include "user/user_record.h"

namespace orv {

// What the scan works on: the file's path and its last record number.
struct UserScan {
  std::string path;
  int max_user = 0;
};

// The search text, kept for the whole run (the scan empties it at each start).
std::string& username();

// Draws a record into the open scan (or edit) window.
void display_record(kit::Window& w, const UserRecord& record);

// The name search from the record after `start`: with `flag` zero it first asks for the
// search text. Returns the record found, or -1 after Esc or "User not found".
int findUser(const UserScan& scan, int start, int flag);

// The editor over the record's form as it was read: the form the sysop confirmed (a field
// left unchanged holds exactly its `opened` text), or nullopt after Esc. With `typed` (an
// edit of the same form that was not written), the fields open with its values.
std::optional<UserForm> edit_user(const UserForm& opened, const UserForm* typed = nullptr);
// Why USER.CTL at `path` cannot be written (read-only, not a file...), or empty; looked at
// before the editor opens, so that nothing is typed for nothing.
std::string user_write_refusal(const std::string& path);
// What became of an edit: written; refused (the board lock, a write that failed), so that
// the sysop may try again with what was typed; or dropped (the record is gone or another's).
enum class SaveResult { Written, Refused, Dropped };

// Writes the sysop's edit of record n: the record is read again, the edited fields are laid
// onto it as it is now (a field the host changed too is asked about), and it is written
// back. A record that is gone, or now holds another user's name, is not written, and the
// sysop is told.
SaveResult save_user_edit(const UserScan& scan, int n, const UserForm& opened,
                          const UserForm& edited);

}  // namespace orv
