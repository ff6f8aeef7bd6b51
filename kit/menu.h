// Menus: a bar menu on one row whose entries open pull-down menus, and a vertical menu in
// its own window. Positions are window-relative (from 0, inside the border).
//
// Contract
// - A menu is plain data (Menu, MenuItem) built by the caller and run by run_menu(). Building
//   one allocates only the items, so a caller may rebuild its tree every pass (the main menu
//   does so after Esc on the bar).
// - Each item has a label, a selection letter (highlighted at its first case-sensitive
//   occurrence in the label; typed in either case; when several items of one menu share a
//   letter, typing it picks the one lowest in the menu), a help category (made the session's
//   item category while the selection bar is on it, and while its command runs, however it
//   was chosen), and either a pull-down (bar items), a command or a value.
// - Choosing an item with a command runs the command with the menu still open; when it
//   returns the menu carries on with the selection bar on the same item. Choosing an item
//   with neither command nor pull-down ends run_menu() with MenuEnd::Chosen and its value.
// - Bar keys: Left/Right move (wrapping); Enter, Down or a bar item's letter opens its
//   pull-down; Esc ends the run (MenuEnd::Esc). Pull-down keys: Up/Down move (wrapping),
//   Home/End to the first/last item, Enter or a letter chooses, Left/Right close it and open
//   the neighbouring bar item's pull-down, Esc closes it and returns to the bar. A vertical
//   menu run on its own takes the pull-down keys; Esc ends its run, Left/Right do nothing.
// - A pull-down opens on the item last chosen in it during this run of the tree (Menu::current,
//   which starts at Menu::start), or always on Menu::start when Menu::remember is false; the
//   bar starts on its Menu::start item. Items may leave rows empty (explicit MenuItem::row);
//   Up and Down go from item to item.
// - Mouse: a left click on an item chooses it (on a bar item: opens its pull-down); a right
//   click is Esc.
// - A window that cannot be opened, or a menu without items, ends the run with
//   MenuEnd::Failure; the session's error says why.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/window.h"

namespace kit {

struct Menu;

struct MenuItem {
  std::string label{};
  char letter = 0;                   // selection letter; 0: none
  int help = 0;                      // help category
  int row = -1;                      // window row; -1: bar row 0, else the item's index
  int col = -1;                      // window column; -1: column 1 (bar items give theirs)
  std::function<void()> command{};   // run when chosen; the menu carries on
  int value = 0;                     // returned when chosen and there is no command
  std::shared_ptr<Menu> pulldown{};  // bar items: the menu this item opens
};

struct MenuColours {
  uint8_t text = 0x1E;    // item text
  uint8_t letter = 0x1F;  // selection letter
  uint8_t bar = 0x71;     // selection bar
};

struct Menu {
  enum class Kind { Bar, Vertical };
  Kind kind = Kind::Vertical;
  WindowSpec window{};  // where the menu's window goes, border, attributes
  MenuColours colours{};
  int bar_width = 0;             // width of the selection bar; 0: as wide as the label
  Window::OpenHook open_hook{};  // run when the menu's window has opened (add_shadow)
  std::vector<MenuItem> items{};
  int start = 0;         // item the bar starts on
  int current = -1;      // item last chosen (-1: none yet, use start)
  bool remember = true;  // opens on the item last chosen; false: always on start

  // Appends an item and returns it for further settings.
  MenuItem& add(MenuItem item) {
    items.push_back(std::move(item));
    return items.back();
  }
};

// One row of a table of menu entries: what vertical_menu makes an item of.
struct MenuEntry {
  std::string label{};
  char letter = 0;
  int help = 0;
  std::function<void()> command{};  // none: choosing the entry ends the run with `value`
  int value = 0;
};

// The window of a vertical menu from `srow`, `scol` (border included) holding `rows` entries
// under a selection bar `bar_width` wide: a border round them, the bar from column 1 with one
// blank column after it. Border and attributes are the WindowSpec's defaults.
WindowSpec menu_window(int srow, int scol, int rows, int bar_width);

// A vertical menu in `window`, its entries one to a row from the top, in table order.
Menu vertical_menu(const WindowSpec& window, const MenuColours& colours, int bar_width,
                   const std::vector<MenuEntry>& entries, Window::OpenHook open_hook = {});

enum class MenuEnd {
  Chosen,   // an item without command was chosen; MenuResult::value holds its value
  Esc,      // Esc on the bar, or in a vertical menu run on its own
  Failure,  // the kit failed (window not opened, empty menu); see Session::error()
};

struct MenuResult {
  MenuEnd end = MenuEnd::Esc;
  int value = 0;
};

// Runs a bar menu (with its pull-downs) or a vertical menu until it ends.
MenuResult run_menu(Menu& menu);

// The label position of the selection letter: its first case-sensitive occurrence, or
// std::string::npos when the label does not hold it.
size_t letter_position(const MenuItem& item);

// The item of `menu` that typing `ch` selects (either case; the lowest in the menu wins),
// or -1.
int item_for_letter(const Menu& menu, uint8_t ch);

}  // namespace kit
