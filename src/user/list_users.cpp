// Users/List: USER.CTL as a list, one line a record, sorted by any column (F3 to F9, the
// same key again reverses it), type-to-find on the sorted column, Enter into the editor,
// Del to set or clear the deleted flag, F2 for the filter (flags, access level, callers
// inactive for more than N days) and F10 to mark the inactive callers shown deleted.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dos/ascii.h"
#include "dos/backup.h"
#include "dos/board_lock.h"
#include "dos/clock.h"
#include "dos/host_date.h"
#include "dos/number.h"
#include "dos/path.h"
#include "help/categories.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/dialog_form.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/paths.h"
#include "user/user_file.h"
#include "user/user_layout.h"
#include "user/user_list.h"
#include "user/user_menu.h"
#include "user/user_scan.h"

namespace orv {

namespace {

// Keeps one ListView, which holds the records, their order and filter, the cursor and the search
// text, and runs it through the loop in list_users: clamp the cursor, draw, wait for a key, change
// the view. The file is read whole once at the start; later, single records are read again after a
// command has dealt with them. Commands that write go to the file first and then reread the
// record, so its line follows the file and not the request. Sorting and filtering move the rows,
// so the cursor is carried across them by record number.
constexpr int kListRows = 16;  // record lines in the window
// Rows inside the border. The window spans screen rows 2 to 22, which leaves 19 rows, 0 to 18: the
// header, records on 1 to 16, then the status and the keys. Changing kListRows means moving the
// last two and the window's bottom as well.
constexpr int kHeaderRow = 0, kFirstRow = 1, kStatusRow = 17, kKeysRow = 18;
constexpr unsigned char kCurrent = 0x71;  // the line the cursor is on

// One table row serves three users: line_of and draw take the place from it, and the key loop in
// list_users takes the sort key.
struct ColumnPlace {
  UserColumn column;
  int col, width;
  bool right;  // numbers stand right-aligned
  const char* title;
  kit::Key key;
};

// Each column starts one blank after the end of the one before (0 + 6, so Name is at 7), and the
// last ends at 74 + 2 = 76, the width inside the border.
constexpr ColumnPlace kColumns[kUserColumns] = {
    {UserColumn::Number, 0, 6, true, "No.", kit::keys::F3},
    {UserColumn::Name, 7, 25, false, "Name", kit::keys::F4},
    {UserColumn::From, 33, 23, false, "From", kit::keys::F5},
    {UserColumn::LastCall, 57, 8, false, "Last on", kit::keys::F6},
    {UserColumn::TimesCalled, 66, 5, true, "Calls", kit::keys::F7},
    {UserColumn::Access, 72, 1, false, "A", kit::keys::F8},
    {UserColumn::Flags, 74, 2, false, "DB", kit::keys::F9},
};

// Indexed by the enum's numeric value, so the names must stay in the order of UserColumn's values.
const char* column_name(UserColumn c) {
  static const char* names[kUserColumns] = {"number",       "name",         "from", "last call",
                                            "times called", "access level", "flags"};
  return names[static_cast<int>(c)];
}

// The result is exactly `width` characters: longer text loses its end, shorter text is padded.
// "42" at width 6, right-aligned, becomes four blanks and "42".
std::string fitted(std::string text, int width, bool right) {
  const std::size_t w = static_cast<std::size_t>(width);
  if (text.size() > w) text.resize(w);
  if (right) return std::string(w - text.size(), ' ') + text;
  return text + std::string(w - text.size(), ' ');
}

std::string line_of(const UserEntry& e) {
  std::string line(76, ' ');
  // fitted() returns as many characters as replace() takes out, so no column pushes the later ones
  // aside.
  for (const ColumnPlace& p : kColumns)
    line.replace(static_cast<std::size_t>(p.col), static_cast<std::size_t>(p.width),
                 fitted(column_text(e, p.column), p.width, p.right));
  return line;
}

// `cursor` and `top` are positions in the sorted, filtered list, not record numbers; they lose
// their meaning when the order or the filter changes, and follow() sets them anew.
struct ListView {
  ListView(std::string p, UserList l) : path(std::move(p)), list(std::move(l)) {}
  std::string path;
  UserList list;
  std::size_t cursor = 0, top = 0;
  std::string find;    // what has been typed to find
  std::string status;  // what the last command did, until the next key

  // Null when the list shows nothing. The pointer leads into the list, so the commands copy the
  // number out of the entry before they update the list.
  const UserEntry* current() const { return list.size() ? &list.row(cursor) : nullptr; }
  // Brings the cursor back into the list, then moves the page as little as possible. With top 0
  // and the cursor on 20, top becomes 20 - 16 + 1 = 5 and the cursor stands on the bottom line.
  void keep_cursor_shown() {
    if (list.size() == 0) {
      cursor = top = 0;
      return;
    }
    if (cursor >= list.size()) cursor = list.size() - 1;
    if (cursor < top) top = cursor;
    if (cursor >= top + kListRows) top = cursor - kListRows + 1;
  }
  // Back to record `number` after a new order or filter (the top when it is not shown).
  void follow(int number) {
    cursor = list.row_of(number).value_or(0);
    // Puts the record on the ninth line, with eight before it, where the list allows. Of 100 rows,
    // row 50 gives top 42; row 95 would give 87, which the limit below lowers to 84 so that the
    // page stays full.
    top = cursor >= kListRows / 2 ? cursor - kListRows / 2 : 0;
    // A full page where the list has one.
    if (list.size() >= kListRows) top = std::min(top, list.size() - kListRows);
    keep_cursor_shown();
  }
};

void draw(kit::Window& w, const ListView& v) {
  std::string header(76, ' ');
  for (const ColumnPlace& p : kColumns) {
    std::string title = p.title;
    // The sorted column's title carries the direction mark: 0x18 for ascending, 0x19 for reversed.
    if (p.column == v.list.column()) title += v.list.descending() ? '\x19' : '\x18';
    header.replace(static_cast<std::size_t>(p.col), title.size(), title);
  }
  w.print_at(kHeaderRow, 0, user_attr::Title, header);
  // All 16 lines are painted, blank ones past the end, so that records of a longer list do not
  // linger after a filter shortens it.
  for (int r = 0; r < kListRows; ++r) {
    const std::size_t i = v.top + static_cast<std::size_t>(r);
    if (i < v.list.size())
      w.print_at(kFirstRow + r, 0, i == v.cursor ? kCurrent : user_attr::Value,
                 line_of(v.list.row(i)));
    else
      w.print_at(kFirstRow + r, 0, user_attr::Value, std::string(76, ' '));
  }
  // A command's message takes the place of the summary for one drawing; list_users clears it once
  // the next key has come.
  std::string status = v.status;
  if (status.empty()) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%zu of %zu shown, by %s%s", v.list.size(), v.list.total(),
                  column_name(v.list.column()), v.list.descending() ? " (reversed)" : "");
    status = buf;
    const UserFilter& f = v.list.current_filter();
    if (f.inactive_days) status += ", inactive " + std::to_string(*f.inactive_days) + "+ days";
    if (!v.find.empty()) status += "   Find: " + v.find;
  }
  w.print_at(kStatusRow, 0, user_attr::Label, fitted(status, 76, false));
  w.print_at(kKeysRow, 0, user_attr::Label,
             fitted("Sort: F3 No. F4 Name F5 From F6 Last on F7 Calls F8 A F9 DB (again: "
                    "reverse)",
                    76, false));
}

// Reduces a field to "Y", "N" or nothing; any other letter counts as blank, which flag_of turns
// into no restriction.
std::string flag_text(const std::string& text) {
  const std::string t = dos::ascii_upper(dos::trim(text));
  return t == "Y" || t == "N" ? t : "";
}

UserFilter::Flag flag_of(const std::string& text) {
  const std::string t = flag_text(text);
  return t == "Y"   ? UserFilter::Flag::Set
         : t == "N" ? UserFilter::Flag::Clear
                    : UserFilter::Flag::Any;
}

// The filter dialog; false after Esc.
bool ask_filter(UserFilter& f) {
  // The inverse of flag_of, so a filter opened and accepted unchanged keeps its flags.
  auto text_of = [](UserFilter::Flag flag) {
    return flag == UserFilter::Flag::Set ? "Y" : flag == UserFilter::Flag::Clear ? "N" : " ";
  };
  std::string deleted = text_of(f.deleted), banned = text_of(f.banned);
  std::string access = f.access ? std::string(1, f.access) : " ";
  std::string days = f.inactive_days ? std::to_string(*f.inactive_days) : "";
  // Padded to the five places of the field's template.
  days.resize(5, ' ');
  DialogForm form{{7, 14, 14, 66, "[ Filter Users ]", 20}};
  // The fields stand in one column, so that Up and Down land on their first place.
  constexpr int kCol = 40;
  form.texts = {DialogText::Label(0, 2, "Deleted (Y, N, blank for all):"),
                DialogText::Label(1, 2, "Banned (Y, N, blank for all):"),
                DialogText::Label(2, 2, "Access level (blank for all):"),
                DialogText::Label(3, 2, "Last call more than N days ago, N:"),
                DialogText::Label(4, 2, "(blank: any; F10 marks those shown deleted)")};
  form.fields = {
      {.row = 0,
       .col = kCol,
       .buffer = &deleted,
       .templ = "*",
       .conversion = kit::Conversion::Upper},
      {.row = 1,
       .col = kCol,
       .buffer = &banned,
       .templ = "*",
       .conversion = kit::Conversion::Upper},
      {.row = 2, .col = kCol, .buffer = &access, .templ = "*"},
      {.row = 3, .col = kCol, .buffer = &days, .templ = "*****"},
  };
  form.confirm = [] { return true; };
  // The fields edit local strings, so leaving with Esc has not touched `f`.
  if (run_dialog_form(form) != kit::FormResult::Accepted) return false;
  f.deleted = flag_of(deleted);
  f.banned = flag_of(banned);
  f.access = access.empty() || access[0] == ' ' ? 0 : access[0];
  const std::string_view d = dos::trim(days);
  const dos::NumberRead n = dos::read_number(d, {0, 1000000, dos::Beyond::Clamp, false});
  // The digits must make up the whole trimmed text: "30x" has two digits in three characters and
  // removes the limit instead of being read as 30.
  if (n.ok() && n.digits == d.size())
    f.inactive_days = static_cast<int>(n.value);
  else
    f.inactive_days.reset();
  // The day is taken when the filter is accepted and stays in it until F2 is accepted again, even
  // past midnight.
  f.today = dos::local_days(dos::now());
  return true;
}

// Reads record `number` again into the list; false (told) when it cannot be read.
bool reread(ListView& v, int number) {
  UserRecord r{};
  // If the read fails, the list keeps the entry it had.
  if (UserIo io = read_record(r, number, v.path); !io.ok()) {
    error_msg("\n %.200s", io.error.c_str());
    return false;
  }
  v.list.update(number, r);
  return true;
}

void edit_current(ListView& v) {
  const UserEntry* e = v.current();
  if (!e) return;
  const int number = e->number;
  // Asked before the editor opens, so that the sysop does not type an edit into a file that cannot
  // be opened for writing.
  if (const std::string why = user_write_refusal(v.path); !why.empty()) {
    error_msg("\n %s\n The record cannot be edited.", why.c_str());
    return;
  }
  UserScan scan{v.path, 0};
  if (UserIo io = count_users(v.path, scan.max_user); !io.ok()) {
    error_msg("\n %.200s", io.error.c_str());
    return;
  }
  // The editor starts from the record as the file holds it now, with the scan's merge.
  UserRecord record{};
  if (UserIo io = read_record(record, number, v.path); !io.ok()) {
    error_msg("\n %.200s", io.error.c_str());
    return;
  }
  UserForm opened;
  map(opened, record);
  std::optional<UserForm> typed;
  // Esc ends the loop, as do Written and Dropped. Only Refused goes round again, with the typed
  // values put back into the fields; `opened` stays the same, so the next save still merges
  // against the record the edit began from.
  while (std::optional<UserForm> edited = edit_user(opened, typed ? &*typed : nullptr)) {
    const SaveResult r = save_user_edit(scan, number, opened, *edited);
    if (r == SaveResult::Written) v.status = "Record " + std::to_string(number) + " written";
    if (r != SaveResult::Refused) break;
    typed = std::move(edited);
  }
  // Done after Esc and after a dropped edit too, because the host may have changed the record
  // while the editor was open.
  reread(v, number);
}

// Sets or clears the deleted flag of the current record, under the board lock.
void toggle_deleted(ListView& v) {
  const UserEntry* e = v.current();
  if (!e) return;
  const int number = e->number;
  const std::string name(e->name());
  // The new state is the opposite of what the list shows, which is what the sysop saw when
  // pressing Del.
  const bool deleted = !e->deleted();
  // Held until the function returns, so the write and the reread both happen under the lock.
  dos::BoardChange change;
  if (!change) {
    error_msg("\n %s\n The flag was not changed.", change.error().c_str());
    return;
  }
  UserBackup backup;
  bool changed = false;
  if (UserIo io = write_deleted_flag(number, deleted, name, v.path, backup, changed); !io.ok()) {
    error_msg("\n %.200s", io.error.c_str());
    reread(v, number);
    return;
  }
  reread(v, number);
  v.status = "Record " + std::to_string(number) + " " + name +
             (deleted ? ": marked deleted" : ": no longer deleted");
}

// Marks every inactive caller shown deleted, after the sysop's Y, with one backup copy.
void mark_shown(ListView& v) {
  // Without a limit in days the command stops here, so F10 cannot mark a list that was not
  // narrowed to inactive callers.
  if (!v.list.current_filter().inactive_days) {
    v.status = "F10 marks the inactive callers: set the days in the filter (F2) first";
    return;
  }
  // Numbers and names are copied out first: the loop below updates the list as it goes and must
  // not depend on row positions meanwhile.
  std::vector<std::pair<int, std::string>> which;
  for (std::size_t i = 0; i < v.list.size(); ++i)
    if (!v.list.row(i).deleted())
      which.emplace_back(v.list.row(i).number, std::string(v.list.row(i).name()));
  if (which.empty()) {
    v.status = "No caller shown to mark";
    return;
  }
  const std::string question =
      "\n Mark the " + std::to_string(which.size()) + " callers shown deleted";
  // Asked before the lock is taken, so the board is not held while the sysop thinks.
  if (ask(question) != 'Y') return;
  dos::BoardChange change;
  if (!change) {
    error_msg("\n %s\n No flag was changed.", change.error().c_str());
    return;
  }
  // The copy of the file as it was comes first: without it nothing is written.
  if (dos::BackupResult b = dos::back_up_dos(v.path); !b.ok()) {
    error_msg("\n %.200s\n was not changed: %.200s", v.path.c_str(), b.error.c_str());
    return;
  }
  // Starts as true because the copy was made just above; the same object then goes through every
  // write.
  UserBackup backup{true};
  int marked = 0;
  for (const auto& [number, name] : which) {
    bool changed = false;
    UserIo io = write_deleted_flag(number, true, name, v.path, backup, changed);
    // A failure is reported and the loop goes on with the next caller; the final count includes
    // only records whose write reported a change.
    if (!io.ok()) error_msg("\n %.200s", io.error.c_str());
    marked += changed ? 1 : 0;
    UserRecord r{};
    if (read_record(r, number, v.path).ok()) v.list.update(number, r);
  }
  v.status = std::to_string(marked) + " caller" + (marked == 1 ? "" : "s") + " marked deleted";
}

}  // namespace

void list_users() {
  // The list starts empty and is filled in the block below, whose end frees the raw records. Both
  // early returns come before the window opens and the help category is pushed, so they have
  // nothing to undo.
  ListView v{dos::join(host_paths().GTPath, "user.ctl"), UserList({})};
  {
    auto records = read_user_records(v.path);
    if (!records) {
      error_msg("\n %.200s", records.error().c_str());
      return;
    }
    if (records->empty()) {
      error_msg("\n %.200s\n holds no user record", v.path.c_str());
      return;
    }
    v.list = UserList::of_records(*records);
  }
  kit::Session& s = kit::Session::current();
  kit::Window w = kit::Window::open(
      {2, 1, 22, 78, kit::Border::Double, user_attr::Border, user_attr::Inside}, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  w.title("[ User List ]", kit::TitlePos::Left, user_attr::Title);
  w.message(" [Enter]=Edit [Del]=Deleted [F2]=Filter [F10]=Mark inactive [Esc]=Quit ", 3,
            user_attr::Title);
  s.push_category(help::UsersList);
  s.show_cursor(false);

  for (;;) {
    v.keep_cursor_shown();
    draw(w, v);
    s.refresh();
    const kit::Key key = kit::get_key();
    v.status.clear();
    if (key == kit::keys::Esc) break;
    const std::size_t page = kListRows;
    bool moved = true;
    switch (key) {
      case kit::keys::Up:
        if (v.cursor > 0) --v.cursor;
        break;
      case kit::keys::Down:
        // Down and PgDn may run past the end; keep_cursor_shown pulls the cursor back at the top
        // of the next pass, before anything uses it.
        ++v.cursor;
        break;
      case kit::keys::PgUp:
        v.cursor = v.cursor > page ? v.cursor - page : 0;
        break;
      case kit::keys::PgDn:
        v.cursor += page;
        break;
      case kit::keys::Home:
        v.cursor = 0;
        break;
      case kit::keys::End:
        v.cursor = v.list.size() ? v.list.size() - 1 : 0;
        break;
      default:
        moved = false;
    }
    if (moved) {
      // Moving by hand ends the search, so the next letter starts a new one.
      v.find.clear();
      continue;
    }
    const ColumnPlace* sort = nullptr;
    for (const ColumnPlace& p : kColumns)
      if (p.key == key) sort = &p;
    if (sort) {
      const int number = v.current() ? v.current()->number : 0;
      const bool again = v.list.column() == sort->column;
      // A newly chosen column starts ascending; the same key again flips the direction, and a
      // third press flips it back.
      v.list.sort(sort->column, again && !v.list.descending());
      v.find.clear();
      v.follow(number);
      continue;
    }
    switch (key) {
      case kit::keys::Enter:
        edit_current(v);
        break;
      case kit::keys::Delete:
        toggle_deleted(v);
        break;
      case kit::keys::F2: {
        UserFilter f = v.list.current_filter();
        if (ask_filter(f)) {
          // Taken before the filter is applied, while the cursor still points at the record to
          // follow.
          const int number = v.current() ? v.current()->number : 0;
          v.list.filter(f);
          v.find.clear();
          v.follow(number);
        }
        break;
      }
      case kit::keys::F10:
        mark_shown(v);
        break;
      case kit::keys::Backspace:
        if (!v.find.empty()) {
          v.find.pop_back();
          if (std::optional<std::size_t> row = v.list.find(v.find); row) v.cursor = *row;
        }
        break;
      default: {
        const uint8_t c = kit::key_char(key);
        if (c < 0x20 || c == 0x7F) break;
        // The longer text is tried before it is kept. With "sm" found and "x" typed, a miss on
        // "smx" leaves both the search text and the cursor as they were.
        const std::string wanted = v.find + static_cast<char>(c);
        if (std::optional<std::size_t> row = v.list.find(wanted); row) {
          v.find = wanted;
          v.cursor = *row;
        } else {
          v.status =
              "No " + std::string(column_name(v.list.column())) + " begins with \"" + wanted + "\"";
        }
      }
    }
  }
  // Matches the push before the loop; Esc is the loop's only way out, so the two stay paired.
  s.pop_category();
  w.close();
  s.refresh();
}

}  // namespace orv
