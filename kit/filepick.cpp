// The file picker: lists one directory (directories, files matching the wildcard, drives)
// in columns inside its window and walks the directory tree until a file is chosen.
// Window-relative rows and columns inside the border, from 0.
#include "kit/filepick.h"

#include <algorithm>
#include <vector>

#include "dos/ascii.h"
#include "dos/find.h"
#include "dos/path.h"
#include "kit/input.h"
#include "kit/session.h"

namespace kit {
namespace {

// Splits a file mask into directory and wildcard, shows the matches in a window and returns the
// chosen path, or nothing when the user leaves or the window cannot open. pick_file prepares the
// directory and opens the window before it builds FilePicker, whose run() alternates drawing with
// one input event. Whenever the directory changes, load() rebuilds the entries and their layout
// together and resets the selection. current_ and first_ are indexes into that list, and first_
// stays a multiple of the column count so that pages begin on a whole row.
struct Entry {
  enum class Kind { Parent, Dir, File, Drive } kind;
  std::string name;   // file or directory name, "C:" for a drive
  std::string label;  // as shown
};

bool linux_form(const std::string& dir) { return !dir.empty() && dir[0] == '/'; }
char sep_of(const std::string& dir) { return linux_form(dir) ? '/' : '\\'; }

// A drive root needs its backslash: "C:\" is a root, "C:" is not.
bool is_root(const std::string& dir) {
  return dir == "/" || (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\');
}

// Adds a separator only where one is missing: "C:\" and "A.TXT" give "C:\A.TXT", and "/home" and
// "a" give "/home/a".
std::string child(const std::string& dir, const std::string& name) {
  std::string out = dir;
  if (out.empty() || (out.back() != '\\' && out.back() != '/')) out += sep_of(dir);
  return out + name;
}

// Expects no trailing separator, since it cuts at the last one; pick_file strips it beforehand.
// "C:\GAMES" is cut to "C:" and gets its backslash back, while "/home" is cut to nothing and
// becomes "/". A root, or a text without a separator, comes back unchanged.
std::string parent(const std::string& dir) {
  if (is_root(dir)) return dir;
  const size_t cut = dir.find_last_of("\\/");
  if (cut == std::string::npos) return dir;
  std::string up = dir.substr(0, cut);
  if (linux_form(dir) && up.empty()) return "/";
  if (!linux_form(dir) && up.size() == 2) up += '\\';  // back to "C:\"
  return up;
}

// DOS paths are shown and returned in upper case, as directory search gives the names.
std::string dos_case(std::string dir) {
  if (!linux_form(dir)) dir = dos::ascii_upper(dir);
  return dir;
}

// The directory a drive's listing starts in: its current directory.
std::string drive_dir(int drive) {
  std::string d(1, static_cast<char>('A' + drive));
  d += ':';
  return dos::full_path(d);
}

// Searches twice so that the wildcard filters files only, while subdirectories are found with
// "*.*" and stay reachable under any mask. Directories and files are sorted separately, then
// joined in the order parent, directories, files, drives.
std::vector<Entry> list_entries(const std::string& dir, const std::string& pattern) {
  std::vector<Entry> dirs, files, drives;
  const std::string any = child(dir, "*.*");
  for (const dos::FindEntry& e : dos::find_files(any, dos::attr::Directory).entries)
    if (e.attrib & dos::attr::Directory) dirs.push_back({Entry::Kind::Dir, e.name, e.name + "\\"});
  const unsigned plain = dos::attr::ReadOnly | dos::attr::Archive;
  for (const dos::FindEntry& e : dos::find_files(child(dir, pattern), plain).entries)
    if (!(e.attrib & dos::attr::Directory)) files.push_back({Entry::Kind::File, e.name, e.name});
  auto by_name = [](const Entry& a, const Entry& b) { return a.name < b.name; };
  std::sort(dirs.begin(), dirs.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  for (int d = 0; d < dos::drive_count(); ++d) {
    if (!dos::drive_mapped(d)) continue;
    std::string name(1, static_cast<char>('A' + d));
    name += ':';
    drives.push_back({Entry::Kind::Drive, name, "[" + name + "]"});
  }
  std::vector<Entry> out;
  if (!is_root(dir)) out.push_back({Entry::Kind::Parent, "..", "..\\"});
  for (auto* part : {&dirs, &files, &drives}) out.insert(out.end(), part->begin(), part->end());
  return out;
}

// Columns of equal cells with even gaps, as the text-line picker lays them out.
struct Layout {
  int rows = 1, cols = 1, width = 1, gap = 0, margin = 0;
  int perpage() const { return rows * cols; }
  int col_of(int k) const { return margin + gap + k * (width + gap); }
};

// Takes the widest label as the cell width and spreads the spare columns between the cells. With
// 62 columns and labels up to 12 wide: (62 - 2) / 14 gives 4 columns, 14 are spare, the gap is 14
// / 5 = 2 and the margin is 4 / 2 = 2, so the cells start at 4, 18, 32 and 46. Width and column
// count are at least 1, even for an empty list, so the divisions here and in move() never meet a
// zero.
Layout layout_for(const std::vector<Entry>& entries, int rows, int inner) {
  Layout l;
  l.rows = std::max(1, rows);
  for (const Entry& e : entries) l.width = std::max(l.width, static_cast<int>(e.label.size()));
  l.width = std::min(l.width, std::max(1, inner));
  l.cols = std::max(1, (inner - 2) / (l.width + 2));
  const int spare = std::max(0, inner - l.cols * l.width);
  l.gap = spare / (l.cols + 1);
  l.margin = (spare % (l.cols + 1)) / 2;
  return l;
}

class FilePicker {
 public:
  FilePicker(const FilePickWindow& place, Window& win, std::string dir, std::string pattern)
      : place_(place), win_(win), dir_(dos_case(std::move(dir))), pattern_(std::move(pattern)) {
    // Copies the border from the screen, so the window must already be open and no title drawn
    // yet.
    const Screen& screen = Session::current().screen();
    for (int c = place_.scol; c <= place_.ecol; ++c)
      top_border_.push_back(screen.get(place_.srow, c));
  }

  std::optional<std::string> run() {
    load();
    for (;;) {
      draw();
      std::optional<InputEvent> ev = get_event();
      // No event does not end the picker: the list is drawn again and the wait goes on.
      if (!ev) continue;
      if (ev->kind == InputEvent::Kind::Mouse) {
        const MouseEvent& m = ev->mouse;
        // Releasing the right button leaves like Esc, wherever the pointer is.
        if (m.right_released) return leave();
        const int i = entry_at(m.row, m.col);
        if (m.left_released && i >= 0) {
          current_ = i;
          // An empty result means a directory or drive was entered, so the loop goes on with the
          // new list.
          if (auto path = choose()) return path;
        }
        continue;
      }
      const Key key = ev->key;
      if (key == keys::Esc) return leave();
      if (key == keys::Enter) {
        if (auto path = choose()) return path;
        continue;
      }
      move(key);
    }
  }

 private:
  void load() {
    entries_ = list_entries(dir_, pattern_);
    layout_ = layout_for(entries_, win_.rows(), win_.cols());
    current_ = 0;
    first_ = 0;
  }

  std::optional<std::string> leave() {
    Session::current().set_error(Error::Esc, "Esc");
    return std::nullopt;
  }

  // Enter on the current entry: a file is the result; a directory or drive is entered.
  std::optional<std::string> choose() {
    if (entries_.empty()) return std::nullopt;
    // This reference dies when go_to() reloads entries_. The new path is built as a separate
    // string before the call, and e must not be used after it.
    const Entry& e = entries_[static_cast<size_t>(current_)];
    switch (e.kind) {
      case Entry::Kind::File:
        Session::current().set_error(Error::None, "");
        return child(dir_, e.name);
      case Entry::Kind::Parent:
        go_to(parent(dir_));
        break;
      case Entry::Kind::Dir:
        go_to(child(dir_, e.name));
        break;
      case Entry::Kind::Drive:
        go_to(drive_dir(e.name[0] - 'A'));
        break;
    }
    return std::nullopt;
  }

  void go_to(std::string dir) {
    dir_ = dos_case(std::move(dir));
    load();
  }

  void move(Key key) {
    const int last = static_cast<int>(entries_.size()) - 1;
    // Handled before the check for an empty list, so it does not depend on there being entries.
    // The reload has already reset the selection, hence the direct return.
    if (key == keys::Backspace) {
      if (!is_root(dir_)) go_to(parent(dir_));
      return;
    }
    if (last < 0) return;
    const int cols = layout_.cols;
    int to = current_;
    switch (key) {
      case keys::Left:
        to = current_ - 1;
        break;
      case keys::Right:
        to = current_ + 1;
        break;
      case keys::Up:
        to = current_ - cols;
        break;
      case keys::Down:
        to = current_ + cols;
        break;
      case keys::PgUp:
        to = current_ - layout_.perpage();
        break;
      case keys::PgDn:
        to = current_ + layout_.perpage();
        break;
      case keys::Home:
        to = 0;
        break;
      case keys::End:
        to = last;
        break;
      default:
        to = letter(key);
        break;
    }
    // Up and Down keep the column or do nothing, while the other moves are clamped to the ends.
    // With 10 entries in 4 columns, Down from entry 7 would reach 11, so the bar stays put; PgDn
    // from there goes to the last entry, 9.
    if (key == keys::Up || key == keys::Down) {
      if (to < 0 || to > last) return;  // no row there
    }
    current_ = std::clamp(to, 0, last);
    // Keep the bar on the page: the page moves by whole rows.
    const int row = current_ / cols;
    if (row < first_ / cols) first_ = row * cols;
    // Scrolls just far enough to make the bar's row the last one shown. With 4 columns and 10 rows
    // from entry 0, moving to entry 41 means row 10, so first_ becomes (10 - 10 + 1) * 4 = 4.
    if (row >= first_ / cols + layout_.rows) first_ = (row - layout_.rows + 1) * cols;
  }

  // The next entry after the current one (wrapping) whose name starts with the key's letter.
  int letter(Key key) const {
    const int ch = dos::ascii_upper(key_char(key));
    if (ch == 0) return current_;
    const int n = static_cast<int>(entries_.size());
    // Starts behind the current entry and stops before coming back to it, so repeated presses step
    // through the matches. It compares name, not label, which lets C find the drive shown as
    // "[C:]".
    for (int step = 1; step < n; ++step) {
      const int i = (current_ + step) % n;
      const Entry& e = entries_[static_cast<size_t>(i)];
      if (e.kind != Entry::Kind::Parent &&
          dos::ascii_upper(static_cast<unsigned char>(e.name[0])) == ch)
        return i;
    }
    return current_;
  }

  // Turns a screen position into an entry index, or -1 for the border, a gap or an empty cell. It
  // reverses Layout::col_of() and must change with it. With margin 2, gap 2 and width 12, window
  // column 20 leaves 16 after both are taken off, which is offset 2 in column 1; window column 17
  // leaves 13, which falls in the gap after column 0.
  int entry_at(int row, int col) const {
    const int b = place_.border == Border::None ? 0 : 1;
    const int wr = row - (place_.srow + b), wc = col - (place_.scol + b);
    if (wr < 0 || wr >= layout_.rows || wc < 0 || wc >= win_.cols()) return -1;
    const int from = wc - layout_.margin - layout_.gap;
    // Needed before the division, which rounds towards zero: a small negative value would
    // otherwise count as column 0.
    if (from < 0) return -1;
    const int k = from / (layout_.width + layout_.gap);
    if (k >= layout_.cols || from - k * (layout_.width + layout_.gap) >= layout_.width) return -1;
    const int i = first_ + wr * layout_.cols + k;
    return i < static_cast<int>(entries_.size()) ? i : -1;
  }

  void draw() {
    mouse_show(false);
    win_.clear();
    const int n = static_cast<int>(entries_.size());
    for (int r = 0; r < layout_.rows; ++r) {
      for (int k = 0; k < layout_.cols; ++k) {
        const int i = first_ + r * layout_.cols + k;
        if (i >= n) break;
        std::string text = entries_[static_cast<size_t>(i)].label;
        // Pads short labels so that the bar fills the cell, and cuts those wider than the window
        // allows.
        text.resize(static_cast<size_t>(layout_.width), ' ');
        win_.print_at(r, layout_.col_of(k), i == current_ ? place_.sattr : place_.wattr, text);
      }
    }
    if (n == 0) win_.print_at(0, 1, place_.wattr, "No files");
    decorate();
    mouse_show(true);
  }

  // The directory and wildcard in the top border, the key hint in the bottom one.
  void decorate() {
    if (place_.border == Border::None) return;
    const int room = place_.ecol - place_.scol - 3;
    // A title that is too long loses its beginning, which keeps the wildcard and the innermost
    // directory in view.
    std::string title = " " + child(dir_, pattern_) + " ";
    if (static_cast<int>(title.size()) > room && room > 0)
      title = title.substr(title.size() - static_cast<size_t>(room));
    // The previous title goes: the top border as the window opened with it comes back.
    Screen& screen = Session::current().screen();
    for (size_t i = 0; i < top_border_.size(); ++i)
      screen.put(place_.srow, place_.scol + static_cast<int>(i), top_border_[i].ch,
                 top_border_[i].attr);
    if (room > 0) print_screen(place_.srow, place_.scol + 2, place_.battr, title);
    if (place_.ecol - place_.scol + 2 > 14)
      print_screen(place_.erow, place_.ecol - 14, place_.battr, " [Esc]=Quit ");
  }

  // Both are references, so the caller's place and window must outlive the picker.
  const FilePickWindow& place_;
  Window& win_;
  std::string dir_, pattern_;
  std::vector<Entry> entries_;
  Layout layout_;
  std::vector<Cell> top_border_;  // as the window opened
  int current_ = 0, first_ = 0;
};

}  // namespace

std::optional<std::string> pick_file(std::string_view mask, const FilePickWindow& place) {
  const dos::PathParts parts = dos::split_path(mask);
  std::string pattern = parts.name + parts.ext;
  if (pattern.empty()) pattern = "*.*";
  std::string dir = dos::full_path(parts.drive + parts.dir);
  // Without the backslash, is_root() would not recognise the drive's root, and the list would
  // offer a parent entry there.
  if (dir.size() == 2 && dir[1] == ':') dir += '\\';
  // Trailing separators go because parent() would otherwise cut only the separator and stay in the
  // same directory. Roots keep theirs.
  while (dir.size() > 1 && !is_root(dir) && (dir.back() == '\\' || dir.back() == '/'))
    dir.pop_back();
  Window win = Window::open(
      {place.srow, place.scol, place.erow, place.ecol, place.border, place.battr, place.wattr},
      place.open);
  if (!win) return std::nullopt;
  FilePicker picker(place, win, dir, pattern);
  auto result = picker.run();
  // draw() leaves the mouse pointer shown, so it is hidden once the loop is over.
  mouse_show(false);
  return result;
}

}  // namespace kit
