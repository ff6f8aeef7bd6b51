// main_menu: the bar, its pull-downs, and the loop that rebuilds them after Esc on the bar.
#include "app/main_menu.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/board_check_command.h"
#include "app/exec_menu.h"
#include "bull/bull_menu.h"
#include "files/files_menu.h"
#include "genrl/general_menu.h"
#include "help/categories.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "main/settings.h"
#include "msg/msg_menu.h"
#include "net/net_menu.h"
#include "scrn/scrn_commands.h"
#include "user/user_menu.h"

namespace orv {
namespace {

// The rightmost column of a pull-down: its shadow takes the two columns right of it.
constexpr int kLastColumn = 77;

// Adds the bar item `label` at `col`, whose pull-down, with the look every pull-down shares,
// holds `entries` under a selection bar `bar_width` wide, or as wide as the longest entry, so
// that none is cut. Its window follows from them: from row 1, one row for each entry (at
// least `rows_held`, for entries that may be missing), starting under the bar item, moved
// left as far as it must to end by kLastColumn.
kit::Menu& add_pulldown(kit::Menu& bar, const char* label, int col, char letter, int help,
                        int bar_width, const std::vector<kit::MenuEntry>& entries,
                        int rows_held = 0) {
  const int rows = std::max(static_cast<int>(entries.size()), rows_held);
  for (const kit::MenuEntry& e : entries)
    bar_width = std::max(bar_width, static_cast<int>(e.label.size()));
  kit::WindowSpec place = kit::menu_window(1, col, rows, bar_width);
  if (const int over = place.ecol - kLastColumn; over > 0) {
    place.scol -= over;
    place.ecol -= over;
  }
  place.border = kit::Border::Double;
  place.battr = 0x17;
  place.wattr = 0x10;
  kit::MenuItem item;
  item.label = label;
  item.letter = letter;
  item.help = help;
  item.col = col;
  item.pulldown = std::make_shared<kit::Menu>(
      kit::vertical_menu(place, {0x1E, 0x1B, 0x71}, bar_width, entries, add_shadow));
  return *bar.add(std::move(item)).pulldown;
}

}  // namespace

kit::Menu build_main_menu() {
  kit::Menu bar;
  bar.kind = kit::Menu::Kind::Bar;
  bar.window = {0, 0, 0, 79, kit::Border::None, 0x13, 0x13};
  bar.colours = {0x1E, 0x1F, 0x71};
  bar.bar_width = 0;

  // Users keeps the row of Sysop when it is missing.
  add_pulldown(bar, "Users", 1, 'U', help::BarUsers, 5, users_menu(), 3);
  if (messageMenu) add_pulldown(bar, "Messages", 7, 'M', help::BarMessages, 8, messages_menu());
  add_pulldown(bar, "Files", 16, 'F', help::BarFiles, 14, files_menu());
  add_pulldown(bar, "Netmail", 22, 'N', help::BarNetmail, 12, netmail_menu());
  add_pulldown(bar, "Bulletins", 30, 'B', help::BarBulletins, 15, bulletins_menu());
  add_pulldown(bar, "Screens", 40, 'S', help::BarScreens, 10, screens_menu());
  // The board check reads what every module keeps, so it joins the General pull-down here.
  std::vector<kit::MenuEntry> general = general_menu();
  general.push_back({"Check Board", 'B', help::GenCheckBoard, check_board_entry});
  add_pulldown(bar, "General", 48, 'G', help::BarGeneral, 15, general);

  std::vector<kit::MenuEntry> exec = execute_menu();
  if (!exec.empty()) {
    // The bar is as wide as the entries' name field (the buffer less its terminator).
    constexpr int kNameWidth = static_cast<int>(size::ExecName) - 1;
    kit::Menu& m = add_pulldown(bar, "Execute", 56, 'E', help::Execute, kNameWidth, exec);
    // Opens on record 0's entry when it is in use, else on the first: the top entry.
    m.remember = false;
    m.start = 0;
  }

  add_pulldown(bar, "Exit", 75, 'x', help::MainMenu, 7,
               {{"Confirm", 'C', help::ExitConfirm, [] { normal_exit(); }}});
  bar.start = static_cast<int>(bar.items.size()) - 1;
  return bar;
}

void main_menu() {
  kit::Session& s = kit::Session::current();
  s.push_category(help::MainMenu);
  s.show_cursor(false);
  for (;;) {
    kit::Menu menu = build_main_menu();
    kit::MenuResult r = run_menu(menu);
    if (r.end == kit::MenuEnd::Failure) error_exit(exit_code::Kit);
  }
}

}  // namespace orv
