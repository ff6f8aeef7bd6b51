// The configuration menu: a vertical menu of the six dialogs and "Save Data". Leaving it
// reloads ORV.CNF; without a settings file the menu is shown again, so a first run cannot
// go on before the settings are saved (or the program is quit).
#include "genrl/configure.h"

#include "genrl/config.h"
#include "kit/menu.h"
#include "main/dialogs.h"
#include "main/exit.h"
#include "main/paths.h"

namespace orv {
namespace {

kit::Menu configure_menu() {
  kit::Menu m;
  m.kind = kit::Menu::Kind::Vertical;
  m.window = {3, 53, 11, 69, kit::Border::Double, 0x1F, 0x10};
  m.colours = {0x1E, 0x1F, 0x71};
  m.bar_width = 13;
  m.open_hook = add_shadow;
  m.start = 0;
  struct Entry {
    const char* label;
    char letter;
    int help;
    void (*command)();
  };
  static const Entry entries[] = {
      {"File Paths", 'F', 61, conf_fpath},      {"Colourisation", 'C', 82, conf_colour},
      {"Message Base", 'M', 83, conf_msgs},     {"Execute Menu", 'E', 84, conf_exec},
      {"Board Address", 'B', 85, conf_netnode}, {"Other options", 'O', 94, conf_options},
      {"Save Data", 'S', 86, conf_save},
  };
  for (const Entry& e : entries) {
    kit::MenuItem item;
    item.label = e.label;
    item.letter = e.letter;
    item.help = e.help;
    item.command = e.command;
    m.add(std::move(item));
  }
  return m;
}

}  // namespace

void configure() {
  for (;;) {
    // Built afresh each time, so that the bar starts on "File Paths" again.
    kit::Menu menu = configure_menu();
    if (kit::run_menu(menu).end == kit::MenuEnd::Failure) error_exit(exit_code::Kit);
    // Left with Esc: reload. Settings the file does not hold keep their values in memory.
    if (read_settings(config_file())) {
      getPaths();
      return;
    }
  }
}

}  // namespace orv
