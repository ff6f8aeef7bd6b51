// The kit's state for one run and the monochrome attribute mapping.
#include "kit/session.h"

#include <cstdio>
#include <cstdlib>

#include "kit/input_state.h"

namespace kit {

namespace {
Session* g_current = nullptr;
constexpr size_t kMaxCategories = 20;
}  // namespace

Session::Session(Terminal& terminal, Clock& clock)
    : terminal_(terminal), clock_(clock), input_(std::make_unique<InputState>()) {
  previous_ = g_current;
  g_current = this;
  monochrome_ = !terminal_.has_colour();
  terminal_.set_monochrome(monochrome_);
}

// Windows still open when their session ends forget it (window.cpp).
void detach_windows(Session& session);

Session::~Session() {
  detach_windows(*this);
  if (g_current == this) g_current = previous_;
}

Session& Session::current() {
  if (g_current == nullptr) {
    std::fputs("kit: no current session\n", stderr);
    std::abort();
  }
  return *g_current;
}

Session* Session::find_current() { return g_current; }

void Session::refresh() {
  if (monochrome_) {
    Screen shown;
    const Screen::Cells& cells = screen_.cells();
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const Cell& cell = cells[r * kCols + c];
        shown.put(r, c, cell.ch, shown_attr(cell.attr));
      }
    terminal_.present(shown);
  } else {
    terminal_.present(screen_);
  }
  terminal_.set_cursor(cursor_row_, cursor_col_, cursor_visible_);
}

void Session::suspend() {
  refresh();
  terminal_.suspend();
}

void Session::resume() {
  terminal_.resume();
  refresh();
}

void Session::set_monochrome(bool on) {
  monochrome_ = on || !terminal_.has_colour();
  terminal_.set_monochrome(monochrome_);
}

// Monochrome: a light grey background is reverse video; bright white and bright cyan are
// bright; black on black stays invisible; blue on black is underline; everything else is
// normal. So a selection bar (0x71, 0x74, 0x7F) stands out as reverse, a label in 0x1F from
// a field in 0x1E and a pull-down's selection letter in 0x1B from its entry text in 0x1E as
// bright against normal. Blink is kept.
uint8_t Session::shown_attr(uint8_t attr) const {
  if (!monochrome_) return attr;
  const uint8_t blink = attr & 0x80;
  const uint8_t fg = attr & 0x0F;
  const uint8_t bg = (attr >> 4) & 0x07;
  if (bg == 7) return blink | 0x70;
  if (fg == 0) return blink | (bg == 0 ? 0x00 : 0x07);
  if (fg == 0x0F || fg == 0x0B) return blink | 0x0F;
  if (bg == 0 && (fg & 0x07) == 1) return blink | (fg & 0x08) | 0x01;
  return blink | 0x07;
}

void Session::set_cursor(int row, int col) {
  cursor_row_ = row;
  cursor_col_ = col;
}

void Session::show_cursor(bool visible) { cursor_visible_ = visible; }

void Session::set_error(Error e, std::string text) {
  error_ = e;
  error_text_ = std::move(text);
}

// A push beyond the limit is ignored, and so is the pop that matches it, so that the
// entries below stay paired with their own pops. The last set wins: a push takes over from
// the item and screen categories set before it (the menu entry whose command pushed 26, the
// title window's 1), and its pop gives them back.
void Session::push_category(int cat) {
  if (category_stack.size() < kMaxCategories) {
    category_stack.push_back(cat);
    set_aside_.push_back({item_category, screen_category});
    item_category = 0;
    screen_category = 0;
  } else {
    ++category_overflow_;
  }
}

void Session::pop_category() {
  if (category_overflow_ > 0) {
    --category_overflow_;
  } else if (!category_stack.empty()) {
    category_stack.pop_back();
    if (!set_aside_.empty()) {
      item_category = set_aside_.back().item;
      screen_category = set_aside_.back().screen;
      set_aside_.pop_back();
    }
  }
}

int Session::category_in_force() const {
  if (item_category != 0) return item_category;
  if (screen_category != 0) return screen_category;
  return category_stack.empty() ? 0 : category_stack.back();
}

}  // namespace kit
