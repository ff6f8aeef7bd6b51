// The text-line picker: set-up, the reading loop and the key table. The picker object keeps
// its record and window between calls, so a persistent list resumes where it was left.
#include "pktxt/orvpicktxt.h"

#include <algorithm>
#include <string_view>

#include "dos/ascii.h"
#include "kit/input.h"
#include "kit/session.h"
#include "pktxt/pickdraw.h"
#include "pktxt/pickmouse.h"

namespace orv {
namespace {

kit::Border border_for(int btype) {
  switch (btype) {
    case kPickNoBorder:
      return kit::Border::None;
    case kPickDoubleLine:
      return kit::Border::Double;
    default:
      return kit::Border::Single;
  }
}

// The scroll arrows and the two border texts, in screen coordinates on the border.
void decorate(int srow, int scol, int erow, int ecol, uint8_t battr) {
  kit::print_screen(srow + 1, ecol, battr, std::string(1, '\x18'));
  kit::print_screen(erow - 1, ecol, battr, std::string(1, '\x19'));
  // Each only where it fits inside the border, the second only right of the first's place.
  const uint8_t bright = static_cast<uint8_t>(battr | 0x0F);
  if (scol + 2 + 8 <= ecol) kit::print_screen(srow, scol + 2, bright, "[Select]");
  if (ecol - 14 >= scol + 10) kit::print_screen(erow, ecol - 14, bright, " [Esc]=Quit ");
}

}  // namespace

// Opens the window and makes the layout; kPickOk or the error code.
int TextPicker::set_up(int srow, int scol, int erow, int ecol, int btype, uint8_t battr,
                       uint8_t wattr, uint8_t sattr, const std::vector<std::string>& items,
                       const PickOpenHook& open) {
  window_.close();  // a new layout loses the previous one (its window closes)
  PickState s;
  s.count = static_cast<int>(items.size());
  for (const std::string& item : items) s.width = std::max(s.width, static_cast<int>(item.size()));
  const int border = btype == kPickNoBorder ? 0 : 1;
  if (ecol == -1) ecol = scol + s.width + 2 * border - 1;
  s.rows = erow - srow + 1 - 2 * border;
  s.inner_width = ecol - scol + 1 - 2 * border;
  // A window without an interior row is refused by the kit when it is opened, below.
  if (s.inner_width < s.width) return kPickTooWide;
  s.item_attr = wattr;
  s.current_attr = sattr;

  if (mouse_) kit::mouse_show(false);
  kit::Window win = kit::Window::open({srow, scol, erow, ecol, border_for(btype), battr, wattr});
  if (!win) {
    if (mouse_) kit::mouse_show(true);
    return kPickNoWindow;
  }
  if (mouse_ && btype != kPickNoBorder && srow + 2 < erow) {
    decorate(srow, scol, erow, ecol, battr);
    s.arrows = 1;
  }
  if (mouse_) kit::mouse_show(true);
  if (open) open(win);
  if (mouse_) kit::mouse_show(true);

  make_layout(s);
  state_ = s;
  window_ = std::move(win);
  return kPickOk;
}

namespace {

// Moves the bar to item `found`, the page scrolled to it when it is off the page.
void jump_to(PickRun& r, int found) {
  PickState& s = r.s;
  if (on_page(s, found)) {
    draw_current(r, false);
    s.current = found;
    draw_current(r, true);
    return;
  }
  s.lastshown = page_end(s, row_start(s, found));
  s.first = page_start(s, s.lastshown);
  s.current = found;
  draw_page(r);
}

// The letter jump: the next item after current (wrapping round to the start) whose first
// character matches `ch`, without regard to case; the current item never matches. False
// when no item matches.
bool letter_jump(PickRun& r, int ch) {
  PickState& s = r.s;
  auto matches = [&](int i) {
    const std::string& item = r.items[static_cast<size_t>(i)];
    return !item.empty() && dos::ascii_upper(static_cast<unsigned char>(item[0])) == ch;
  };
  int found = -1;
  for (int i = s.current + 1; i <= s.last && found < 0; ++i)
    if (matches(i)) found = i;
  for (int i = 0; i < s.current && found < 0; ++i)
    if (matches(i)) found = i;
  if (found >= 0) jump_to(r, found);
  return found >= 0;
}

// The first item whose text, after a leading mark (blanks, "*"), starts with `typed`, without
// regard to case; -1 when none does.
int first_starting_with(const PickRun& r, std::string_view typed) {
  for (size_t i = 0; i < r.items.size() && static_cast<int>(i) <= r.s.last; ++i) {
    std::string_view t = r.items[i];
    t.remove_prefix(std::min(t.size(), t.find_first_not_of(" *")));
    if (t.size() >= typed.size() && dos::iequal(t.substr(0, typed.size()), typed))
      return static_cast<int>(i);
  }
  return -1;
}

// Type-to-find: the letters typed one after another move the bar to the first item that
// starts with them ("E01/0" in an echo list of thousands, past the marks). A first letter,
// or a letter that makes the text start no item, is the letter jump (so a letter pressed
// again goes round the items it starts); failing that, the first item that starts with it
// after its mark.
void type_to_find(PickRun& r, kit::Key key) {
  const int ch = dos::ascii_upper(kit::key_char(key));
  if (ch == 0) {
    r.typed.clear();
    return;
  }
  r.typed += static_cast<char>(ch);
  if (r.typed.size() > 1) {
    if (int found = first_starting_with(r, r.typed); found >= 0) {
      if (found != r.s.current) jump_to(r, found);
      return;
    }
    r.typed.assign(1, static_cast<char>(ch));
  }
  if (letter_jump(r, ch)) return;
  if (int found = first_starting_with(r, r.typed); found >= 0 && found != r.s.current)
    jump_to(r, found);
}

void move_highlight(PickRun& r, int to) {
  draw_current(r, false);
  r.s.current = to;
  draw_current(r, true);
}

// Acts on one key other than Enter and Esc.
void act(PickRun& r, kit::Key key) {
  PickState& s = r.s;
  if (s.count == 0) return;                      // an empty list has nothing to move to
  if (kit::key_char(key) == 0) r.typed.clear();  // a move ends what was typed
  switch (key) {
    case kit::keys::Left:
      if (s.current == 0) return;
      draw_current(r, false);
      if (s.current == s.first) scroll_up(r, 0);
      --s.current;
      draw_current(r, true);
      return;
    case kit::keys::Right:
      if (s.current == s.last) return;
      draw_current(r, false);
      if (s.current == s.lastshown) scroll_down(r, 0);
      ++s.current;
      draw_current(r, true);
      return;
    case kit::keys::Up:
      if (s.current - s.cols < s.first)
        scroll_up(r, 2);
      else
        move_highlight(r, s.current - s.cols);
      return;
    case kit::keys::Down:
      if (s.current + s.cols > s.lastshown) {
        scroll_down(r, s.current + s.cols > s.last ? 0 : 2);
        // A one-row page that moved on leaves the current item above it, where Up and PgUp
        // would carry it before item 0: take the last item instead, as PgDn does.
        if (s.current < s.first) move_highlight(r, s.last);
      } else
        move_highlight(r, s.current + s.cols);
      return;
    case kit::keys::PgUp: {
      if (s.first == 0) return;
      const int offset = s.current - s.first;
      s.first = page_start(s, s.first - 1);
      s.lastshown = page_end(s, s.first);
      s.current = s.first + offset;
      draw_page(r);
      return;
    }
    case kit::keys::PgDn: {
      if (s.lastshown == s.last) return;
      const int offset = s.current - s.first;
      s.lastshown = page_end(s, s.lastshown + 1);
      s.first = page_start(s, s.lastshown);
      s.current = s.first + offset;
      if (s.current > s.last) s.current -= s.cols;
      // In a one-row window that leaves the page: take the last item instead.
      if (s.current < s.first) s.current = s.last;
      draw_page(r);
      return;
    }
    case kit::keys::Home:
      if (s.current == 0) return;
      if (s.first == 0) {
        move_highlight(r, 0);
        return;
      }
      s.current = s.first = 0;
      s.lastshown = page_end(s, 0);
      draw_page(r);
      return;
    case kit::keys::End:
      if (s.current == s.last) return;
      if (s.lastshown == s.last) {
        move_highlight(r, s.last);
        return;
      }
      s.current = s.lastshown = s.last;
      s.first = page_start(s, s.last);
      draw_page(r);
      return;
    default:
      type_to_find(r, key);
      return;
  }
}

}  // namespace

void TextPicker::set_error(int code) {
  error_ = code;
  kit::Session* session = kit::Session::find_current();
  if (!session) return;
  switch (code) {
    case kPickOk:
      session->set_error(kit::Error::None, "");
      break;
    case kPickEsc:
      session->set_error(kit::Error::Esc, "Esc");
      break;
    case kPickTooWide:
      session->set_error(kit::Error::BadPosition, "list item wider than its window");
      break;
    default:
      break;  // the window's own reason stays
  }
}

int TextPicker::finish(int& flags, int result, int code) {
  if (mouse_) kit::mouse_show(false);
  if (flags & kPickCloseOnEnd) {
    window_.close();
    flags &= ~kPickIsOpen;  // a reused flags word then starts afresh
  }
  set_error(code);
  return result;
}

int TextPicker::orvpicktxt(int srow, int scol, int erow, int ecol, int btype, uint8_t battr,
                           uint8_t wattr, uint8_t sattr, const std::vector<std::string>& items,
                           const PickOpenHook& open, int& flags) {
  const bool resume =
      (flags & kPickIsOpen) && window_.is_open() && state_.count == static_cast<int>(items.size());
  if (!resume) {
    flags &= ~kPickIsOpen;
    const int code = set_up(srow, scol, erow, ecol, btype, battr, wattr, sattr, items, open);
    if (code != kPickOk) {
      set_error(code);
      return -1;
    }
    flags |= kPickIsOpen;
  }

  PickRun run{state_, window_, items, mouse_};
  draw_page(run);
  for (;;) {
    const kit::Key key = mouse_ ? watch_mouse(run) : kit::get_key();
    if (key == kit::keys::Enter) {
      // An empty list offers nothing to choose: Enter leaves it as Esc does.
      if (state_.count == 0) return finish(flags, -1, kPickEsc);
      return finish(flags, state_.current, kPickOk);
    }
    if (key == kit::keys::Esc) return finish(flags, -1, kPickEsc);
    act(run, key);
  }
}

void TextPicker::close(int& flags) {
  window_.close();
  flags &= ~kPickIsOpen;
}

}  // namespace orv
