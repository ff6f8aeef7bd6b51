// main_menu: the bar, its pull-downs, and the loop that rebuilds them after Esc on the bar.
#include "app/main_menu.h"

#include <memory>
#include <string>

#include "app/exec_menu.h"
#include "bull/bull_menu.h"
#include "files/files_menu.h"
#include "genrl/general_menu.h"
#include "help/categories.h"
#include "kit/session.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/glob.h"
#include "msg/msg_menu.h"
#include "net/net_menu.h"
#include "scrn/scrn_commands.h"
#include "user/user_menu.h"

namespace orv {
namespace {

// Adds the bar item `label` at `col`, whose pull-down at rows 1..erow, columns scol..ecol,
// with the look every pull-down shares, holds `entries`.
kit::Menu& add_pulldown(kit::Menu& bar, const char* label, int col, char letter, int help, int erow,
                        int scol, int ecol, int bar_width,
                        const std::vector<kit::MenuEntry>& entries) {
  kit::MenuItem item;
  item.label = label;
  item.letter = letter;
  item.help = help;
  item.col = col;
  item.pulldown = std::make_shared<kit::Menu>(
      kit::vertical_menu({1, scol, erow, ecol, kit::Border::Double, 0x17, 0x10}, {0x1E, 0x1B, 0x71},
                         bar_width, entries, add_shadow));
  return *bar.add(std::move(item)).pulldown;
}

}  // namespace

kit::Menu build_main_menu() {
  kit::Menu bar;
  bar.kind = kit::Menu::Kind::Bar;
  bar.window = {0, 0, 0, 79, kit::Border::None, 0x13, 0x13};
  bar.colours = {0x1E, 0x1F, 0x71};
  bar.bar_width = 0;

  add_pulldown(bar, "Users", 1, 'U', help::BarUsers, 4, 1, 9, 5, users_menu());
  if (messageMenu)
    add_pulldown(bar, "Messages", 7, 'M', help::BarMessages, 5, 7, 18, 8, messages_menu());
  add_pulldown(bar, "Files", 16, 'F', help::BarFiles, 6, 16, 33, 14, files_menu());
  add_pulldown(bar, "Netmail", 22, 'N', help::BarNetmail, 7, 22, 37, 12, netmail_menu());
  add_pulldown(bar, "Bulletins", 30, 'B', help::BarBulletins, 8, 30, 48, 15, bulletins_menu());
  add_pulldown(bar, "Screens", 40, 'S', help::BarScreens, 6, 40, 53, 10, screens_menu());
  add_pulldown(bar, "General", 48, 'G', help::BarGeneral, 12, 48, 66, 15, general_menu());

  std::vector<kit::MenuEntry> exec = execute_menu();
  if (!exec.empty()) {
    kit::Menu& m = add_pulldown(bar, "Execute", 56, 'E', help::Execute,
                                static_cast<int>(exec.size()) + 2, 56, 68, 9, exec);
    // Opens on record 0's entry when it is in use, else on the first: the top entry.
    m.remember = false;
    m.start = 0;
  }

  add_pulldown(bar, "Exit", 75, 'x', help::MainMenu, 3, 67, 77, 7,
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
