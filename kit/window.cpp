// Windows on the kit's Screen: opening and closing with save and restore, borders, titles,
// border messages, shadows, and output with control codes. Positions are window-relative,
// from 0, inside the border; the WindowSpec a window opens with is in screen coordinates.
#include "kit/window.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace kit {

namespace {

struct BoxChars {
  uint8_t tl, tr, bl, br, h, v;
};
constexpr BoxChars kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr BoxChars kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

std::string format_error(const char* fmt, int a, int b, int c, int d) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

}  // namespace

// Lives on the heap behind the Window handle, so its address stays the same when the handle is
// moved; the session's window stack holds that address.
class WindowImpl {
 public:
  WindowImpl(Session& s, const WindowSpec& spec) : session(&s), spec(spec) {
    border = spec.border == Border::None ? 0 : 1;
    // A bordered window on rows 2 to 6 has top 3 and 6 - 2 + 1 - 2 = 3 interior rows.
    top = spec.srow + border;
    left = spec.scol + border;
    rows = spec.erow - spec.srow + 1 - 2 * border;
    cols = spec.ecol - spec.scol + 1 - 2 * border;
    attr = spec.wattr;
  }

  Session* session;  // null once the session has ended
  WindowSpec spec;
  // The handle that now holds this object; each move of a Window must update it, since
  // active_window() returns it.
  Window* owner = nullptr;
  int border = 0;
  int top = 0, left = 0, rows = 0, cols = 0;  // interior, screen coordinates of its corner
  int row = 0, col = 0;  // cursor; row == rows means "wrapped past the bottom, not scrolled yet"
  uint8_t attr = 0x07;
  bool shadowed = false;
  // Cells covered, in the order they were saved.
  std::vector<std::pair<int, Cell>> saved;
  // Control code parser.
  enum class Esc { None, Command, Arg1, Arg2 } esc = Esc::None;
  // The parser state is kept between calls, so an escape sequence may be split over several putc
  // or puts calls.
  uint8_t esc_cmd = 0, esc_arg1 = 0;

  Screen& screen() { return session->screen(); }

  // Cells off the screen are skipped, which lets a shadow hang over the edge. The position is
  // packed as r * kCols + c, and close() unpacks it with / and %.
  void save_cell(int r, int c) {
    if (r < 0 || r >= kRows || c < 0 || c >= kCols) return;
    saved.emplace_back(r * kCols + c, screen().get(r, c));
  }

  void draw_top_border() {
    if (!border) return;
    const BoxChars& b = spec.border == Border::Double ? kDouble : kSingle;
    screen().put(spec.srow, spec.scol, b.tl, spec.battr);
    for (int c = spec.scol + 1; c < spec.ecol; ++c) screen().put(spec.srow, c, b.h, spec.battr);
    screen().put(spec.srow, spec.ecol, b.tr, spec.battr);
  }

  void draw_bottom_border() {
    if (!border) return;
    const BoxChars& b = spec.border == Border::Double ? kDouble : kSingle;
    screen().put(spec.erow, spec.scol, b.bl, spec.battr);
    for (int c = spec.scol + 1; c < spec.ecol; ++c) screen().put(spec.erow, c, b.h, spec.battr);
    screen().put(spec.erow, spec.ecol, b.br, spec.battr);
  }

  void draw() {
    screen().fill(top, left, top + rows - 1, left + cols - 1, ' ', spec.wattr);
    if (!border) return;
    const BoxChars& b = spec.border == Border::Double ? kDouble : kSingle;
    draw_top_border();
    draw_bottom_border();
    for (int r = spec.srow + 1; r < spec.erow; ++r) {
      screen().put(r, spec.scol, b.v, spec.battr);
      screen().put(r, spec.ecol, b.v, spec.battr);
    }
  }

  // Text in a border row, clipped so that the corners stay.
  void border_text(int srow, std::string_view text, int offset, uint8_t a) {
    // The offset counts from the window's left edge, border included. c advances for clipped
    // characters too, so the visible part keeps its place: with a border on columns 10 and 20,
    // only columns 11 to 19 are written.
    int c = spec.scol + offset;
    const int first = spec.scol + border, last = spec.ecol - border;
    for (unsigned char ch : text) {
      if (c >= first && c <= last) screen().put(srow, c, ch, a);
      ++c;
    }
  }

  bool is_active() { return session->active_window() == this; }

  // The cursor as shown: after a wrap past the bottom it stays on the last cell.
  int shown_row() const { return std::min(row, rows - 1); }
  // During a pending wrap the real cursor is at row == rows, column 0, which lies outside the
  // interior; the last column is reported instead, to go with the last row from shown_row().
  int shown_col() const { return row >= rows ? cols - 1 : col; }

  // Output to a window that is not innermost leaves the session's cursor alone.
  void follow_cursor() {
    if (is_active()) session->set_cursor(top + shown_row(), left + shown_col());
  }

  // Scrolls the pending wrap past the bottom into view.
  void settle() {
    // With 5 rows and row 5, this scrolls up by 1 and sets row to 4. Putting the scroll off until
    // more output arrives lets text fill the last cell without losing the top line.
    if (row >= rows) {
      scroll(row - rows + 1, true);
      row = rows - 1;
    }
  }

  // Settling first guarantees that row is inside the window when the cell is put. The wrap
  // afterwards may leave row equal to rows, which the next write settles.
  void write_char(uint8_t ch) {
    settle();
    screen().put(top + row, left + col, ch, attr);
    if (++col >= cols) {
      col = 0;
      ++row;
    }
  }

  void scroll(int count, bool up) {
    // A count of rows or more blanks the whole interior, as neither copy loop then has a row to
    // move; zero or a negative count does nothing.
    count = std::min(count, rows);
    if (count <= 0) return;
    Screen& s = screen();
    if (up) {
      // Going from the top down reads each source row before it is overwritten.
      for (int r = 0; r < rows - count; ++r)
        for (int c = 0; c < cols; ++c) {
          Cell cell = s.get(top + r + count, left + c);
          s.put(top + r, left + c, cell.ch, cell.attr);
        }
      s.fill(top + rows - count, left, top + rows - 1, left + cols - 1, ' ', attr);
    } else {
      // Scrolling down copies from the bottom up for the same reason; the other order would repeat
      // the top rows down the window.
      for (int r = rows - 1; r >= count; --r)
        for (int c = 0; c < cols; ++c) {
          Cell cell = s.get(top + r - count, left + c);
          s.put(top + r, left + c, cell.ch, cell.attr);
        }
      s.fill(top, left, top + count - 1, left + cols - 1, ' ', attr);
    }
  }

  void clear_eol() {
    // A pending wrap is scrolled in first, so the line cleared is the new blank one and not a row
    // below the window.
    settle();
    screen().fill(top + row, left + col, top + row, left + cols - 1, ' ', attr);
  }

  void clear_eos() {
    settle();
    clear_eol();
    if (row + 1 < rows)
      screen().fill(top + row + 1, left, top + rows - 1, left + cols - 1, ' ', attr);
  }

  void clear() {
    screen().fill(top, left, top + rows - 1, left + cols - 1, ' ', attr);
    row = col = 0;
  }

  // Takes one byte at a time: a byte that belongs to an open escape sequence is used up by the
  // first switch, and the second sees only bytes outside one. An argument byte is therefore never
  // taken for a control code, whatever its value.
  void control(uint8_t ch) {
    switch (esc) {
      case Esc::Command:
        esc_cmd = ch;
        // The sequence ends here unless a command that takes an argument reopens it below.
        esc = Esc::None;
        switch (ch) {
          case 'A':
          case 'B':
          case 'F':
          case 'C':
          case 'R':
          case 'D':
          case 'E':
            esc = Esc::Arg1;
            break;
          case '+':
            // This is plain byte arithmetic on the whole attribute, so a step from 0x0F carries
            // into the background bits and gives 0x10.
            ++attr;
            break;
          case '-':
            --attr;
            break;
          case 'I':
            attr ^= 0x08;
            break;
          case 'L':
            attr ^= 0x80;
            break;
          case 'X':
            // Bits 0x08 and 0x80 stay where they are while the two 3-bit colours change places:
            // 0x1E becomes 0x69.
            attr =
                static_cast<uint8_t>((attr & 0x88) | ((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
            break;
          default:
            break;  // an unknown code is dropped
        }
        return;
      case Esc::Arg1:
        esc = Esc::None;
        switch (esc_cmd) {
          case 'A':
            attr = ch;
            break;
          case 'B':
            // Keeps the blink bit, intensity and foreground: 0x1E with argument 0x40 becomes 0x4E.
            attr = static_cast<uint8_t>((attr & 0x8F) | (ch & 0x70));
            break;
          case 'F':
            attr = static_cast<uint8_t>((attr & 0xF8) | (ch & 0x07));
            break;
          case 'C':
            // The argument is the byte's value, not a digit character, and one past the edge stops
            // at the last column.
            col = std::clamp<int>(ch, 0, cols - 1);
            break;
          case 'R':
            // Clamping to rows - 1 also cancels a pending wrap.
            row = std::clamp<int>(ch, 0, rows - 1);
            break;
          case 'D':
            esc_arg1 = ch;
            esc = Esc::Arg2;
            break;
          case 'E':
            if (ch == 'L')
              clear_eol();
            else if (ch == 'S')
              clear_eos();
            else if (ch == 'W')
              clear();
            break;
        }
        return;
      case Esc::Arg2:
        esc = Esc::None;
        // The character goes straight to write_char, so even a control code is drawn as a cell
        // here. A count of 0 draws nothing.
        for (int i = 0; i < ch; ++i) write_char(esc_arg1);
        return;
      case Esc::None:
        break;
    }
    switch (ch) {
      case 0x1B:
        esc = Esc::Command;
        break;
      case 0x07:
        session->terminal().beep();
        break;
      case 0x08:
        // Moves without erasing and stays put at 0,0. After a pending wrap it goes from row ==
        // rows, column 0 back to the last cell, so nothing scrolls.
        if (col > 0) {
          --col;
        } else if (row > 0) {
          --row;
          col = cols - 1;
        }
        break;
      case 0x09:
        settle();
        // Column 3 goes to 8 and column 8 to 16. The cells passed over keep their contents, and a
        // stop beyond the right edge becomes the start of the next line.
        col = (col / 8 + 1) * 8;
        if (col >= cols) {
          col = 0;
          ++row;
        }
        break;
      case 0x0A:
        // Settling before the step keeps row from ever exceeding rows; a new line on the last row
        // only leaves a wrap pending.
        settle();
        col = 0;
        ++row;
        break;
      case 0x0D:
        col = 0;
        break;
      default:
        write_char(ch);
        break;
    }
  }
};

Window::Window() = default;
Window::~Window() { close(); }

// The session's stack needs no change, because it points to the WindowImpl and not to the handle.
Window::Window(Window&& other) noexcept : impl_(std::move(other.impl_)) {
  if (impl_) impl_->owner = this;
}

Window& Window::operator=(Window&& other) noexcept {
  if (this != &other) {
    std::unique_ptr<WindowImpl> incoming = std::move(other.impl_);
    // The window this handle held until now is closed and gives back its cells before the handle
    // takes over the other one.
    close();
    impl_ = std::move(incoming);
    if (impl_) impl_->owner = this;
  }
  return *this;
}

Window Window::open(const WindowSpec& spec, const OpenHook& hook) {
  Window w;
  Session* s = Session::find_current();
  if (s == nullptr) return w;
  const bool bordered = spec.border != Border::None;
  // The minimum leaves at least one interior cell, which the clamps to rows - 1 and cols - 1 rely
  // on. A reversed range is refused by the same test: rows 5 to 3 give a size of -1.
  const int min_size = bordered ? 3 : 1;
  if (spec.srow < 0 || spec.scol < 0 || spec.erow >= kRows || spec.ecol >= kCols ||
      spec.erow - spec.srow + 1 < min_size || spec.ecol - spec.scol + 1 < min_size) {
    s->set_error(Error::BadPosition,
                 format_error("Invalid window position: rows %d to %d, columns %d to %d", spec.srow,
                              spec.erow, spec.scol, spec.ecol));
    return w;
  }
  w.impl_ = std::make_unique<WindowImpl>(*s, spec);
  WindowImpl& impl = *w.impl_;
  impl.owner = &w;
  // The cells must be saved before draw(), or closing would put back the window's own contents.
  for (int r = spec.srow; r <= spec.erow; ++r)
    for (int c = spec.scol; c <= spec.ecol; ++c) impl.save_cell(r, c);
  impl.draw();
  // follow_cursor() acts only for the innermost window, so the push has to come first. The hook
  // runs last and gets a window that is drawn, active and ready for output.
  s->windows().push_back(&impl);
  impl.follow_cursor();
  if (hook) hook(w);
  return w;
}

// Closing an empty handle does nothing, so the destructor may follow an explicit close().
void Window::close() {
  if (!impl_) return;
  if (impl_->session == nullptr) {  // the session ended first: nothing to give back to
    impl_.reset();
    return;
  }
  Session& s = *impl_->session;
  auto& stack = s.windows();
  auto self = std::find(stack.begin(), stack.end(), impl_.get());
  if (self != stack.end()) {
    // What this window covered goes back to the screen, except where a window opened later
    // lies over it: there it becomes what that window gives back when it closes.
    for (const auto& [pos, cell] : impl_->saved) {
      Cell* under = nullptr;
      // The search starts with the window next above. If A is closed while B covers part of it,
      // B's saved cells there hold A's contents; they are replaced by what A had covered, so B
      // later restores the right background.
      for (auto above = self + 1; above != stack.end() && under == nullptr; ++above)
        for (auto& [apos, acell] : (*above)->saved)
          if (apos == pos) {
            under = &acell;
            break;
          }
      if (under != nullptr)
        *under = cell;
      else
        s.screen().put(pos / kCols, pos % kCols, cell.ch, cell.attr);
    }
    impl_->saved.clear();
    stack.erase(self);
  }
  // The stack entry is already erased, so the session does not keep a pointer to the freed object.
  // The window that is now innermost then takes the cursor back.
  impl_.reset();
  if (WindowImpl* now = s.active_window()) now->follow_cursor();
}

void Window::title(std::string_view text, TitlePos pos, uint8_t attr) {
  if (!impl_) return;
  const int width = impl_->spec.ecol - impl_->spec.scol + 1;
  const int len = static_cast<int>(text.size());
  int offset = 1;
  // In a window 20 wide, a 6-character title starts at offset 7 when centred and at 13 on the
  // right, just before the corner. One that is too long starts at 1 and is clipped.
  if (pos == TitlePos::Centre) offset = std::max((width - len) / 2, 1);
  if (pos == TitlePos::Right) offset = std::max(width - len - 1, 1);
  title_at(text, offset, attr);
}

void Window::title_at(std::string_view text, int offset, uint8_t attr) {
  if (!impl_) return;
  // Redrawing the line first removes an earlier title that a shorter one would not cover.
  impl_->draw_top_border();
  impl_->border_text(impl_->spec.srow, text, offset, attr);
}

void Window::message(std::string_view text, int offset, uint8_t attr) {
  if (!impl_) return;
  impl_->draw_bottom_border();
  impl_->border_text(impl_->spec.erow, text, offset, attr);
}

void Window::shadow() {
  // A second pass would save cells that are already shaded, and closing would then put those back
  // over the originals.
  if (!impl_ || impl_->shadowed) return;
  WindowImpl& w = *impl_;
  w.shadowed = true;
  const WindowSpec& sp = w.spec;
  Screen& s = w.screen();
  auto shade = [&](int r, int c) {
    if (r < 0 || r >= kRows || c < 0 || c >= kCols) return;
    w.save_cell(r, c);
    s.put_attr(r, c, 0x07);
  };
  // For a window on rows 2 to 6 and columns 10 to 20, this shades columns 21 and 22 on rows 3 to
  // 7; the loop after it adds row 7, columns 12 to 20.
  for (int r = sp.srow + 1; r <= sp.erow + 1; ++r) {
    shade(r, sp.ecol + 1);
    shade(r, sp.ecol + 2);
  }
  for (int c = sp.scol + 2; c <= sp.ecol; ++c) shade(sp.erow + 1, c);
}

int Window::rows() const { return impl_ ? impl_->rows : 0; }
int Window::cols() const { return impl_ ? impl_->cols : 0; }

const WindowSpec& Window::spec() const {
  // The function returns a reference, so an empty handle needs a default spec that outlives the
  // call.
  static const WindowSpec none{};
  return impl_ ? impl_->spec : none;
}

void Window::puts(std::string_view text) {
  if (!impl_) return;
  for (unsigned char ch : text) impl_->control(ch);
  impl_->follow_cursor();
}

void Window::putc(uint8_t ch) {
  if (!impl_) return;
  impl_->control(ch);
  impl_->follow_cursor();
}

void Window::printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  vprintf(fmt, ap);
  va_end(ap);
}

void Window::vprintf(const char* fmt, va_list ap) {
  char buf[256] = "";  // stays empty if the format fails
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  // The buffer is read up to its first zero byte, so a sequence with a zero argument, such as ESC
  // 'C' 0, has to go through putc or a puts with an explicit length. Other control codes in the
  // formatted text take effect.
  puts(buf);
}

void Window::print_at(int row, int col, uint8_t attr, std::string_view text) {
  if (!impl_ || row < 0 || row >= impl_->rows) return;
  for (unsigned char ch : text) {
    if (col >= impl_->cols) break;
    // Columns left of the window are skipped but counted: "abcd" at column -2 shows "cd" from
    // column 0. The window's cursor does not move.
    if (col >= 0) impl_->screen().put(impl_->top + row, impl_->left + col, ch, attr);
    ++col;
  }
}

void Window::put_cell(int row, int col, uint8_t ch, uint8_t attr) {
  if (!impl_ || row < 0 || row >= impl_->rows || col < 0 || col >= impl_->cols) return;
  impl_->screen().put(impl_->top + row, impl_->left + col, ch, attr);
}

Cell Window::get_cell(int row, int col) const {
  if (!impl_ || row < 0 || row >= impl_->rows || col < 0 || col >= impl_->cols) return Cell{};
  return impl_->session->screen().get(impl_->top + row, impl_->left + col);
}

void Window::gotoxy(int row, int col) {
  if (!impl_) return;
  // Clamping also drops a pending wrap, so the next character overwrites a cell without scrolling.
  impl_->row = std::clamp(row, 0, impl_->rows - 1);
  impl_->col = std::clamp(col, 0, impl_->cols - 1);
  impl_->follow_cursor();
}

int Window::row() const { return impl_ ? impl_->shown_row() : 0; }
int Window::col() const { return impl_ ? impl_->shown_col() : 0; }
void Window::set_attr(uint8_t attr) {
  if (impl_) impl_->attr = attr;
}
uint8_t Window::attr() const { return impl_ ? impl_->attr : 0; }

void Window::clear() {
  if (!impl_) return;
  impl_->clear();
  impl_->follow_cursor();
}

void Window::clear_eol() {
  if (impl_) impl_->clear_eol();
}

void Window::clear_eos() {
  if (impl_) impl_->clear_eos();
}

void Window::clear_line(int row) {
  if (!impl_ || row < 0 || row >= impl_->rows) return;
  impl_->screen().fill(impl_->top + row, impl_->left, impl_->top + row,
                       impl_->left + impl_->cols - 1, ' ', impl_->attr);
}

void Window::scroll_up(int count) {
  if (impl_) impl_->scroll(count, true);
}

void Window::scroll_down(int count) {
  if (impl_) impl_->scroll(count, false);
}

void Window::place_cursor() {
  if (!impl_) return;
  // Unlike follow_cursor(), this sets the session's cursor even when the window is not the
  // innermost.
  impl_->session->set_cursor(impl_->top + impl_->shown_row(), impl_->left + impl_->shown_col());
}

void detach_windows(Session& session) {
  // Windows may outlive the session; the null pointer tells their close() to free its memory
  // without touching the screen or the stack.
  for (WindowImpl* w : session.windows()) w->session = nullptr;
  session.windows().clear();
}

Window* active_window() {
  Session* s = Session::find_current();
  if (s == nullptr || s->active_window() == nullptr) return nullptr;
  return s->active_window()->owner;
}

void print_screen(int row, int col, uint8_t attr, std::string_view text) {
  Session* s = Session::find_current();
  if (s == nullptr) return;
  // Each byte is drawn as a cell, control codes included, and nothing is saved for restoring
  // later.
  for (unsigned char ch : text) s->screen().put(row, col++, ch, attr);
}

}  // namespace kit
