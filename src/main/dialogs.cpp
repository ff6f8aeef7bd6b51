// Message window, Y/N question, error box, do_nothing, shadow hook, data-entry frame.
#include "main/dialogs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/fileops.h"
#include "help/categories.h"
#include "kit/input.h"
#include "kit/session.h"
#include "main/exit.h"

namespace orv {
namespace {

// printf into a 256-byte buffer, as every formatted dialog text is.
std::string format256(const char* fmt, va_list ap) {
  char buf[256];
  // Longer text is cut to 255 characters and the closing zero.
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  return buf;
}

// The lines a text takes: one more than its line ends.
int text_lines(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

kit::Window open_or_die(const kit::WindowSpec& place) {
  kit::Window w = kit::Window::open(place, add_shadow);
  if (!w) error_exit(exit_code::Kit);
  return w;
}

}  // namespace

void add_shadow(kit::Window& w) { w.shadow(); }

kit::Window orvMessage(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = format256(fmt, ap);
  va_end(ap);
  // A text of more lines than its three rows makes the window taller, up to the screen.
  const int inner = std::clamp(text_lines(text), 3, kit::kRows - 4);
  kit::Window w = open_or_die({2, 10, 2 + inner + 1, 60, kit::Border::Single, 0x3F, 0x3F});
  w.puts(text);
  kit::Session::current().refresh();
  return w;
}

void orvMessageC(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = format256(fmt, ap);
  va_end(ap);
  // Without an open window the text is dropped.
  if (kit::Window* w = kit::active_window()) {
    w->puts(text);
    kit::Session::current().refresh();
  }
}

char read_answer(kit::Window& w, std::string_view letters, char on_enter) {
  kit::Session& s = kit::Session::current();
  bool was_visible = s.cursor_visible();
  // A key typed before the question was on screen must not answer it.
  kit::clear_typeahead();
  char answer = 0;
  for (;;) {
    w.place_cursor();
    s.show_cursor(true);
    s.refresh();
    kit::Key k = kit::get_key();
    if (k == kit::keys::Esc) break;
    if (k == kit::keys::Enter) {
      answer = on_enter;
      break;
    }
    uint8_t c = kit::key_char(k);
    // Letters match in their exact case, so a caller that accepts both cases lists both, as
    // close_yes_no does.
    if (c != 0 && letters.find(static_cast<char>(c)) != std::string_view::npos) {
      w.putc(c);
      s.refresh();
      answer = static_cast<char>(c);
      break;
    }
  }
  s.show_cursor(was_visible);
  return answer;
}

kit::Window open_question(const kit::WindowSpec& place) { return open_or_die(place); }

char close_yes_no(kit::Window& w, std::string_view prompt, char on_enter, bool esc_answers) {
  w.puts(prompt);
  // The answer field: the default in 0x3E, the cursor back on it.
  const char field[] = {'?', ' ', '\x1b', 'A', '>', on_enter, '\x08', '\0'};
  // ESC, 'A' and '>' set the attribute and take no column; the backspace returns to the default
  // letter, so the echo of read_answer overwrites it.
  w.puts(field);
  char answer = 0;
  // Esc comes back as 0; a question that insists on an answer then waits again in the same field.
  do {
    answer = read_answer(w, "YyNn", on_enter);
  } while (answer == 0 && !esc_answers);
  w.close();
  kit::Session::current().refresh();
  return answer == 'y' ? 'Y' : answer == 'n' ? 'N' : answer;
}

char ask(std::string_view question) {
  // The length includes the leading line break and blank. For 29 characters left is 23 and right
  // 56: 32 columns inside for 28 visible characters, "? " and the answer letter. At 75 characters
  // the box spans columns 0 to 79, the whole screen width.
  int len = static_cast<int>(question.size());
  int left = (80 - len) / 2 - 2;
  int right = left + len + 4;
  kit::Window w = open_or_die({2, left, 6, right, kit::Border::Single, 0x3F, 0x3F});
  return close_yes_no(w, question, 'N');
}

bool write_changes_wanted(size_t files) {
  return ask("\n Write these changes (" + std::to_string(files) + " file" +
             (files == 1 ? ")" : "s)")) == 'Y';
}

std::string path_for_question(std::string_view path, size_t room) {
  if (path.size() <= room) return std::string(path);
  // No path character fits beside the dots here, and the subtraction below must not go under zero.
  if (room <= 3) return std::string(room, '.');
  // With a room of 10, a longer path shows as the dots and its last 7 characters.
  return "..." + std::string(path.substr(path.size() - (room - 3)));
}

// The outer loop takes one line of the text at a time, the inner one cuts pieces off it until the
// rest fits. With width 10, "aaaa bbbb cccc" becomes "aaaa bbbb" and " cccc". The width must be at
// least 2, as the blank that starts a continued line takes a column.
std::string wrap_words(std::string_view text, int width) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    for (;;) {
      // Find where the line runs past `width` visible characters.
      int shown = 0;
      size_t i = 0, last_blank = std::string::npos;
      for (; i < line.size(); ++i) {
        if (line[i] == '\x1b') {
          // Together with the loop's own step this passes ESC and its two bytes.
          i += 2;
          continue;
        }
        if (line[i] == '\x07') continue;
        // A blank at the very start is no place to cut: it would leave an empty piece and the same
        // rest again, without end. The test comes before the width check, so a blank just past the
        // last column counts and a word ending exactly at the width stays whole.
        if (line[i] == ' ' && shown > 0) last_blank = i;
        if (shown == width) break;
        ++shown;
      }
      if (i >= line.size()) break;
      const size_t cut = last_blank != std::string::npos && last_blank > 0 ? last_blank : i;
      out.append(line, 0, cut);
      out += '\n';
      size_t rest = cut;
      while (rest < line.size() && line[rest] == ' ') ++rest;
      line = " " + line.substr(rest);
    }
    out += line;
    // A text that ends in a line break gets one more pass with an empty line, which keeps that
    // break.
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

namespace {

// The error box's interior is 54 columns; a full row would move the cursor to the next.
constexpr int kErrorBoxText = 53;
// Its usual place: rows 6-12, five rows of text.
constexpr int kErrorBoxTop = 6, kErrorBoxRows = 5;

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// Shows lines [top, top + rows) of a box too long for the screen, and in its bottom border
// which lines these are and the keys that move them.
void draw_scrolled(kit::Window& w, const std::vector<std::string>& lines, int top) {
  w.clear();
  for (int r = 0; r < w.rows() && top + r < static_cast<int>(lines.size()); ++r) {
    w.gotoxy(r, 0);
    w.set_attr(0x4F);
    w.puts(lines[top + r]);
  }
  const int last = std::min<int>(top + w.rows(), static_cast<int>(lines.size()));
  w.message(" \x18\x19 PgUp PgDn: lines " + std::to_string(top + 1) + "-" + std::to_string(last) +
                " of " + std::to_string(lines.size()) + " ",
            3, 0x4F);
  kit::Session::current().refresh();
}

// Scrolls a box too long for the screen until a key other than the moving ones; it does
// not go away by itself, since part of its text has not been seen.
void scroll_box(kit::Window& w, const std::vector<std::string>& lines) {
  const int most = static_cast<int>(lines.size()) - w.rows();
  int top = 0;
  for (;;) {
    draw_scrolled(w, lines, top);
    const kit::Key k = kit::get_key();
    if (k == kit::keys::None) continue;  // a hot key ran
    if (k == kit::keys::Up) {
      top = std::max(0, top - 1);
    } else if (k == kit::keys::Down) {
      top = std::min(most, top + 1);
    } else if (k == kit::keys::PgUp) {
      top = std::max(0, top - (w.rows() - 1));
    } else if (k == kit::keys::PgDn) {
      top = std::min(most, top + (w.rows() - 1));
    } else if (k == kit::keys::Home) {
      top = 0;
    } else if (k == kit::keys::End) {
      top = most;
    } else {
      return;
    }
  }
}

void show_error_box(const std::string& text) {
  // The box grows downwards, then upwards, to hold every line with the prompt; a text
  // longer than the screen scrolls, its first line shown first.
  std::vector<std::string> lines =
      split_lines(wrap_words(text, kErrorBoxText) + "\n Any key to continue ...");
  const int count = static_cast<int>(lines.size());
  // The screen's last row is never drawn on (a terminal of 24 rows is enough): the box ends
  // by the row above it.
  constexpr int kLastBoxRow = kit::kRows - 2;
  const int inner = std::clamp(count, kErrorBoxRows, kLastBoxRow - 1);
  const int srow = std::min(kErrorBoxTop, kLastBoxRow - 1 - inner);
  kit::Window w = open_or_die({srow, 22, srow + inner + 1, 77, kit::Border::Single, 0x4F, 0x4F});
  w.title("[ Error ]", kit::TitlePos::Left, 0x4F);
  // Keys typed before the box shows are dropped; one pressed once it shows closes it.
  kit::clear_typeahead();
  if (count > inner) {
    // The bell once, not at every redraw of the lines.
    for (std::string& l : lines) std::erase(l, '\x07');
    kit::beep();
    scroll_box(w, lines);
  } else {
    std::string all;
    for (const std::string& l : lines) all += (&l == &lines.front() ? "" : "\n") + l;
    w.puts(all + "\x07");
    kit::Session::current().refresh();
    kit::wait_key(182);
  }
  w.close();
  kit::Session::current().refresh();
}

// printf without a length limit, for the error box.
std::string format_all(const char* fmt, va_list ap) {
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
  va_end(again);
  return out;
}

}  // namespace

void verror_msg(const char* fmt, va_list ap) { show_error_box(format_all(fmt, ap)); }

void sys_error_msg(int err, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = format_all(fmt, ap);
  va_end(ap);
  show_error_box(text + "\n " + dos::file_error_text(err));
}

bool show_failed_change(const dos::ChangeOutcome& o) {
  if (o.ok()) return false;
  std::string state = o.state_text();
  if (!state.empty())
    state[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(state[0])));
  error_msg("\n %s\n %s", o.error.c_str(), state.c_str());
  return true;
}

void error_msg(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  verror_msg(fmt, ap);
  va_end(ap);
}

void file_notice(std::string_view text) {
  // Three rows at rows 10-12, more when the text needs them (up to the row above the last,
  // which is never drawn on).
  const std::string wrapped = wrap_words(text, 58);
  const int inner = std::clamp(text_lines(wrapped), 3, kit::kRows - 3);
  const int srow = std::min(9, kit::kRows - 3 - inner);
  kit::Window w = open_or_die({srow, 10, srow + inner + 1, 70, kit::Border::Single, 0x3F, 0x3F});
  w.puts(wrapped);
  kit::Session::current().refresh();
  kit::wait_key(91);
  w.close();
  kit::Session::current().refresh();
}

void missing_file(std::string_view path) {
  file_notice("\n File <" + std::string(path) + ">\n does not exist ... \x07");
}

void say_done(std::string_view line) {
  const std::string text(line.substr(0, kit::kCols - 6));
  const int width = static_cast<int>(text.size()) + 2;
  const int left = (kit::kCols - width) / 2 - 1;
  kit::Window w = open_or_die({20, left, 22, left + width + 1, kit::Border::Single, 0x3F, 0x3F});
  w.print_at(0, 1, 0x3F, text);
  kit::Session::current().refresh();
  kit::await_key(73);
  w.close();
  kit::Session::current().refresh();
}

void do_nothing() { error_msg("\n Sorry - Function not implemented yet!"); }

DataDialog::DataDialog(int srow, int scol, int erow, int ecol, std::string_view title,
                       int quit_offset)
    : window_(open_or_die(
          {srow, scol, erow, ecol, kit::Border::Double, dialog_attr::Frame, dialog_attr::Frame})) {
  window_.title(title, kit::TitlePos::Left, dialog_attr::Frame);
  window_.message(" [Esc]=Quit ", quit_offset, dialog_attr::Frame);
  // Paired with the pop in close().
  kit::Session::current().push_category(help::DataEntry);
  open_ = true;
}

DataDialog::~DataDialog() { close(); }

void DataDialog::close() {
  // The destructor calls this again after an explicit close; the flag keeps it from popping a
  // category that belongs to someone else.
  if (!open_) return;
  open_ = false;
  kit::Session& s = kit::Session::current();
  s.pop_category();
  s.show_cursor(false);
  window_.close();
  s.refresh();
}

// Esc gives 0 and so counts as no.
bool info_correct() { return ask("\n Is this information correct") == 'Y'; }

}  // namespace orv
