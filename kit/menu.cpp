// Menus: drawing items with their selection letters, the bar and pull-down key loops, mouse
// clicks. Item positions are window-relative; mouse positions are screen cells.
#include "kit/menu.h"

#include <algorithm>

#include "dos/ascii.h"
#include "kit/input.h"
#include "kit/keys.h"
#include "kit/session.h"

namespace kit {

namespace {

// An explicit row wins. Without one, bar items share row 0 and vertical items take their index, so
// the third item lands on row 2. The result is never negative, which item_at relies on to reject
// clicks on the border.
int item_row(const Menu& m, int i) {
  const MenuItem& it = m.items[static_cast<size_t>(i)];
  if (it.row >= 0) return it.row;
  return m.kind == Menu::Kind::Bar ? 0 : i;
}

int item_col(const Menu& m, int i) {
  const MenuItem& it = m.items[static_cast<size_t>(i)];
  return it.col >= 0 ? it.col : 1;
}

// Drawing and mouse hit-testing both take their width from here, so the clickable cells of an item
// are exactly the painted ones.
int item_width(const Menu& m, int i) {
  return m.bar_width > 0 ? m.bar_width
                         : static_cast<int>(m.items[static_cast<size_t>(i)].label.size());
}

// Paints the full width: a label shorter than the bar is padded with blanks, a longer one is cut
// off. Painting every cell also lets a call with selected false wipe out the old bar.
void draw_item(Window& w, const Menu& m, int i, bool selected) {
  const MenuItem& it = m.items[static_cast<size_t>(i)];
  const int width = item_width(m, i);
  // May be npos, which no column equals, so an item without a letter in its label gets no
  // highlight.
  const size_t letter = letter_position(it);
  const int row = item_row(m, i), col = item_col(m, i);
  for (int c = 0; c < width; ++c) {
    const size_t k = static_cast<size_t>(c);
    const uint8_t ch = k < it.label.size() ? static_cast<uint8_t>(it.label[k]) : ' ';
    uint8_t attr = m.colours.text;
    // The bar colour takes precedence, so the letter is not highlighted on the selected item.
    if (selected) {
      attr = m.colours.bar;
    } else if (k == letter) {
      attr = m.colours.letter;
    }
    w.put_cell(row, col + c, ch, attr);
  }
}

// The item of `m` (shown in `w`) under a screen cell, or -1.
int item_at(const Window& w, const Menu& m, int srow, int scol) {
  const WindowSpec& spec = w.spec();
  // Item positions count from inside the border. With a bordered window at row 5, column 10, a
  // click on screen cell 7, 12 becomes row 1, column 1.
  const int inset = spec.border == Border::None ? 0 : 1;
  const int row = srow - spec.srow - inset, col = scol - spec.scol - inset;
  for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
    if (row == item_row(m, i) && col >= item_col(m, i) && col < item_col(m, i) + item_width(m, i))
      return i;
  }
  return -1;
}

// Must run before the loops work out their selection: with no items, the clamp to n - 1 would have
// its upper bound below its lower one, and the wrapping would divide by zero.
bool fail_empty(const Menu& m) {
  if (!m.items.empty()) return false;
  Session::current().set_error(Error::KitFailure, "Menu has no items");
  return true;
}

// What the user did, as the loops see it.
struct Action {
  enum Kind {
    None,
    Esc,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Enter,
    Letter,
    Click,
    BarClick
  } kind = None;
  int index = -1;  // Letter, Click, BarClick: the item
};

// Waits for one event and translates it. The bar arguments are null unless a pull-down is running
// under a bar; then a click that misses the pull-down is tried against the bar. Anything without a
// meaning here, such as a resize, comes back as None and the caller simply loops.
Action next_action(const Window& w, const Menu& m, const Window* bar_w, const Menu* bar) {
  // Shows whatever the caller has drawn since the last event, before waiting for the next one.
  Session::current().refresh();
  const std::optional<InputEvent> ev = get_event();
  if (!ev) return {};
  if (ev->kind == InputEvent::Kind::Mouse) {
    const MouseEvent& me = ev->mouse;
    if (me.right_released) return {Action::Esc};
    // Clicks count on release; presses and movement do nothing.
    if (!me.left_released) return {};
    const int i = item_at(w, m, me.row, me.col);
    if (i >= 0) return {Action::Click, i};
    if (bar != nullptr && bar_w != nullptr) {
      const int b = item_at(*bar_w, *bar, me.row, me.col);
      if (b >= 0) return {Action::BarClick, b};
    }
    return {};
  }
  if (ev->kind != InputEvent::Kind::Key) return {};
  switch (ev->key) {
    case keys::Esc:
      return {Action::Esc};
    case keys::Left:
      return {Action::Left};
    case keys::Right:
      return {Action::Right};
    case keys::Up:
      return {Action::Up};
    case keys::Down:
      return {Action::Down};
    case keys::Home:
      return {Action::Home};
    case keys::End:
      return {Action::End};
    case keys::Enter:
      return {Action::Enter};
    default:
      break;
  }
  const uint8_t ch = key_char(ev->key);
  // Control codes and extended keys stop here, since the latter have character 0: Alt-X is 0x2D00,
  // while n is 0x316E and goes on as 0x6E.
  if (ch >= 0x20) {
    const int i = item_for_letter(m, ch);
    if (i >= 0) return {Action::Letter, i};
  }
  return {};
}

// How a pull-down or vertical menu ended.
struct Outcome {
  enum Kind { Esc, Left, Right, Chosen, Failure, BarClick } kind = Esc;
  // For Chosen the item's value, for BarClick the index of the bar item; otherwise 0.
  int value = 0;
};

// The entry's category stays in force while its command runs, until the command pushes or
// sets one of its own (Session::push_category sets it aside).
void run_command(const MenuItem& item) {
  // Work from copies: once the command has run, the item may no longer exist, so it is not touched
  // again.
  Session& s = Session::current();
  const std::function<void()> command = item.command;  // the command may rebuild the tree
  const int category = s.item_category;
  command();
  s.item_category = category;
}

// Runs one vertical menu until something ends it. With a bar, Left, Right and bar clicks end it
// too, and run_bar acts on them.
Outcome run_vertical(Menu& m, const Window* bar_w, const Menu* bar) {
  if (fail_empty(m)) return {Outcome::Failure};
  Window w = Window::open(m.window, m.open_hook);
  if (!w) return {Outcome::Failure};
  Session& s = Session::current();
  const int n = static_cast<int>(m.items.size());
  // An index beyond the items is pulled into range: a start of 9 in a menu of 4 selects item 3.
  int sel = std::clamp(m.remember && m.current >= 0 ? m.current : m.start, 0, n - 1);
  for (int i = 0; i < n; ++i) draw_item(w, m, i, i == sel);
  for (;;) {
    // Set on every pass because a nested menu leaves its own entry's category behind when it
    // returns.
    s.item_category = m.items[static_cast<size_t>(sel)].help;
    const Action a = next_action(w, m, bar_w, bar);
    int moved = sel;
    bool choose = false;
    switch (a.kind) {
      case Action::None:
        break;
      case Action::Esc:
        return {Outcome::Esc};
      case Action::Left:
      case Action::Right:
        if (bar != nullptr) return {a.kind == Action::Left ? Outcome::Left : Outcome::Right};
        break;
      case Action::BarClick:
        return {Outcome::BarClick, a.index};
      case Action::Up:
        // Adding n keeps the remainder from going negative: with 4 items, going up from 0 gives 3.
        moved = (sel + n - 1) % n;
        break;
      case Action::Down:
        moved = (sel + 1) % n;
        break;
      case Action::Home:
        moved = 0;
        break;
      case Action::End:
        moved = n - 1;
        break;
      case Action::Enter:
        choose = true;
        break;
      case Action::Letter:
      case Action::Click:
        moved = a.index;
        choose = true;
        break;
    }
    if (moved != sel) {
      draw_item(w, m, sel, false);
      sel = moved;
      draw_item(w, m, sel, true);
      // A letter or a click chooses at once: its entry's category is the one in force.
      s.item_category = m.items[static_cast<size_t>(sel)].help;
    }
    if (!choose) continue;
    // Recorded before the command or nested menu runs, so the choice is remembered however that
    // ends.
    m.current = sel;
    MenuItem& item = m.items[static_cast<size_t>(sel)];
    if (item.command) {
      run_command(item);
    } else if (item.pulldown) {
      const Outcome o = run_vertical(*item.pulldown, nullptr, nullptr);
      // A choice or failure in a nested menu ends this one as well; Esc only closes the nested
      // menu and the loop carries on here.
      if (o.kind == Outcome::Chosen || o.kind == Outcome::Failure) return o;
    } else {
      return {Outcome::Chosen, item.value};
    }
  }
}

// Alternates between two states: with open set, a pass deals with the selected item without
// waiting for input; otherwise it waits for a bar key or click.
MenuResult run_bar(Menu& bar) {
  if (fail_empty(bar)) return {MenuEnd::Failure};
  Window w = Window::open(bar.window, bar.open_hook);
  if (!w) return {MenuEnd::Failure};
  Session& s = Session::current();
  const int n = static_cast<int>(bar.items.size());
  int sel = std::clamp(bar.current >= 0 ? bar.current : bar.start, 0, n - 1);
  for (int i = 0; i < n; ++i) draw_item(w, bar, i, i == sel);
  auto move_to = [&](int i) {
    if (i == sel) return;
    draw_item(w, bar, sel, false);
    sel = i;
    draw_item(w, bar, sel, true);
  };
  bool open = false;      // the pull-down of `sel` is to be shown
  bool by_arrow = false;  // opened by Left/Right from a neighbour: never runs a bar command
  for (;;) {
    s.item_category = bar.items[static_cast<size_t>(sel)].help;
    if (open) {
      MenuItem& item = bar.items[static_cast<size_t>(sel)];
      // Cleared first, so that after Esc in the pull-down the next pass waits on the bar. The
      // cases below set it again to open another item.
      open = false;
      if (item.pulldown) {
        const Outcome o = run_vertical(*item.pulldown, &w, &bar);
        switch (o.kind) {
          case Outcome::Esc:
            break;
          case Outcome::Left:
            move_to((sel + n - 1) % n);
            open = by_arrow = true;
            break;
          case Outcome::Right:
            move_to((sel + 1) % n);
            open = by_arrow = true;
            break;
          case Outcome::BarClick:
            // The value is a bar index here. Clicking the item whose pull-down was open leaves the
            // selection alone and opens it again.
            move_to(o.value);
            open = true;
            by_arrow = false;
            break;
          case Outcome::Chosen:
            return {MenuEnd::Chosen, o.value};
          case Outcome::Failure:
            return {MenuEnd::Failure};
        }
      } else if (!by_arrow) {
        // Reached only by a deliberate choice; arriving by arrow from a neighbour's pull-down just
        // rests the bar on this item.
        if (item.command) {
          run_command(item);
        } else {
          return {MenuEnd::Chosen, item.value};
        }
      }
      continue;
    }
    // No second bar is passed, so clicks on bar items arrive as Click, not BarClick.
    const Action a = next_action(w, bar, nullptr, nullptr);
    by_arrow = false;
    switch (a.kind) {
      case Action::Esc:
        return {MenuEnd::Esc};
      case Action::Left:
        move_to((sel + n - 1) % n);
        break;
      case Action::Right:
        move_to((sel + 1) % n);
        break;
      case Action::Home:
        move_to(0);
        break;
      case Action::End:
        move_to(n - 1);
        break;
      case Action::Enter:
      case Action::Down:
        open = true;
        break;
      case Action::Letter:
      case Action::Click:
        move_to(a.index);
        open = true;
        break;
      default:
        break;
    }
  }
}

}  // namespace

// The end row and column are inclusive. For row 5, column 10, 3 rows and a bar of 20 they are 9
// and 33: items on rows 6 to 8, bar on columns 12 to 31, a blank on either side.
WindowSpec menu_window(int srow, int scol, int rows, int bar_width) {
  return {.srow = srow, .scol = scol, .erow = srow + rows + 1, .ecol = scol + bar_width + 3};
}

Menu vertical_menu(const WindowSpec& window, const MenuColours& colours, int bar_width,
                   const std::vector<MenuEntry>& entries, Window::OpenHook open_hook) {
  Menu m;
  m.kind = Menu::Kind::Vertical;
  m.window = window;
  m.colours = colours;
  m.bar_width = bar_width;
  m.open_hook = std::move(open_hook);
  for (const MenuEntry& e : entries)
    m.add({.label = e.label,
           .letter = e.letter,
           .help = e.help,
           .row = static_cast<int>(m.items.size()),
           .command = e.command,
           .value = e.value});
  return m;
}

size_t letter_position(const MenuItem& item) {
  if (item.letter == 0) return std::string::npos;
  return item.label.find(item.letter);
}

// Runs through all items and keeps the last match: if items 0 and 2 both have S, typing s gives 2.
int item_for_letter(const Menu& menu, uint8_t ch) {
  const uint8_t want = dos::ascii_upper(ch);
  int found = -1;
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
    const char letter = menu.items[static_cast<size_t>(i)].letter;
    if (letter != 0 && dos::ascii_upper(static_cast<uint8_t>(letter)) == want) found = i;
  }
  return found;
}

// The loops overwrite the session's item category as the bar moves, so the caller's is saved here
// and put back on every ending.
MenuResult run_menu(Menu& menu) {
  Session& s = Session::current();
  const int category = s.item_category;
  MenuResult result;
  if (menu.kind == Menu::Kind::Bar) {
    result = run_bar(menu);
  } else {
    const Outcome o = run_vertical(menu, nullptr, nullptr);
    // Without a bar, the only outcome left besides Chosen and Failure is Esc.
    result.end = o.kind == Outcome::Chosen
                     ? MenuEnd::Chosen
                     : (o.kind == Outcome::Failure ? MenuEnd::Failure : MenuEnd::Esc);
    result.value = o.value;
  }
  s.item_category = category;
  return result;
}

}  // namespace kit
