// Message window, Y/N question, error box, do_nothing, shadow hook, data-entry frame.
#include "main/dialogs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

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
  kit::Window w = open_or_die({2, 10, 6, 60, kit::Border::Single, 0x3F, 0x3F});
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

void show_error_box(const std::string& text) {
  kit::Window w = open_or_die({6, 22, 12, 77, kit::Border::Single, 0x4F, 0x4F});
  w.title("[ Error ]", kit::TitlePos::Left, 0x4F);
  w.puts(wrap_words(text, kErrorBoxText));
  w.puts("\n Any key to continue ...\x07");
  // Keys typed before the box shows are dropped; one pressed once it shows closes it.
  kit::clear_typeahead();
  kit::Session::current().refresh();
  kit::wait_key(182);
  w.close();
  kit::Session::current().refresh();
}

}  // namespace

void verror_msg(const char* fmt, va_list ap) { show_error_box(format256(fmt, ap)); }

void sys_error_msg(int err, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string text = format256(fmt, ap);
  va_end(ap);
  // Added after formatting, so the 255-character limit does not cut the reason and a percent sign
  // in it is not taken as a format.
  show_error_box(text + "\n " + dos::file_error_text(err));
}

void error_msg(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  verror_msg(fmt, ap);
  va_end(ap);
}

void file_notice(std::string_view text) {
  kit::Window w = open_or_die({9, 10, 13, 70, kit::Border::Single, 0x3F, 0x3F});
  // One less than the 59 columns inside, so a full row does not move the cursor on, as in the
  // error box.
  w.puts(wrap_words(text, 58));
  kit::Session::current().refresh();
  kit::wait_key(91);
  w.close();
  kit::Session::current().refresh();
}

void missing_file(std::string_view path) {
  file_notice("\n File <" + std::string(path) + ">\n does not exist ... \x07");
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
